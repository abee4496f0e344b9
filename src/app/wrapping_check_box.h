// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// A check box whose text wraps at word boundaries where its line does not fit: it is never
// wider than its longest word needs, and as high as its text at its width.

#include <QCheckBox>

namespace kerf {

class WrappingCheckBox : public QCheckBox {
    Q_OBJECT
  public:
    explicit WrappingCheckBox(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

  private:
    // The indicator's width with the gap to the text.
    int indicator_room() const;
    // The text's rectangle for a check box of the width.
    QRect text_rect(int width, int height) const;
};

}  // namespace kerf
