// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// A column of rows of one height: every row gets the height the tallest of them needs at
// the column's width (a caption that wraps to two lines makes every row two lines high), so
// that the rows of a form are evenly spaced at every width and viewing scale.

#include <QLayout>
#include <QList>

namespace kerf {

class EvenRowsLayout : public QLayout {
    Q_OBJECT
  public:
    explicit EvenRowsLayout(QWidget* parent = nullptr);
    ~EvenRowsLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    Qt::Orientations expandingDirections() const override;
    // Forgets what the rows asked for (their widgets cache their heights for widths).
    void invalidate() override;

    // The height of every row at the layout's width (margins included in width).
    int row_height(int width) const;

  private:
    int shown_rows() const;
    QList<QLayoutItem*> items_;
};

}  // namespace kerf
