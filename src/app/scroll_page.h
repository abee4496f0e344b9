// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// A page of the window's tabs: its contents in one column inside a scroll box that fills
// the page and scrolls only vertically. Pages add their controls to the column; the frame
// and other features may add a widget of their own (add_widget) below the page's own.
// Everything is laid out by Qt's layouts: nothing in a page may need more width than the
// window gives it, and sizes follow from the window's size and the viewing scale alone.

#include <QList>
#include <QScrollArea>
#include <QWidget>

class QFrame;
class QVBoxLayout;

namespace kerf {

class ImageButton;
class Magnifier;

class ScrollPage : public QWidget {
    Q_OBJECT
  public:
    // page_name: the page's object name; box_name: its scroll box's.
    ScrollPage(const char* page_name, const char* box_name, QWidget* parent = nullptr);

    // Puts widget at the end of the page's column (stretch as QBoxLayout::addWidget's).
    void add_widget(QWidget* widget, int stretch = 0);
    // The magnifier shows the page's contents at the viewing scale from now on.
    void magnify_with(Magnifier& magnifier);
    // The page's contents are laid out (shown or not, as a page in front would be).
    bool contents_visible() const;

  protected:
    // The widget inside the scroll box that holds the column.
    QWidget* content() const { return content_; }
    QVBoxLayout* column() const { return column_; }

  private:
    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    QVBoxLayout* column_ = nullptr;
};

// A scroll box inside a page for the entry rows above the page's run buttons: it asks for
// the rows' whole height at its width, and where the page is too low for that it shrinks
// (to one row at least) and scrolls, so that the run buttons below it stay in view.
class RowsBox : public QScrollArea {
    Q_OBJECT
  public:
    RowsBox(QWidget* rows, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    int width_for_rows() const;
};

// Sets the object name by which tests and style sheets find the control.
template <class T>
T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
// A vertical layout without spacing on widget, margin on every side.
QVBoxLayout* column_layout(QWidget* widget, int margin = 0);
// A widget that holds the rows one below the other, each as high as the highest needs.
QWidget* even_rows(const QList<QWidget*>& rows, QWidget* parent);
// The panel that holds a run button on the left half and its Stop button on the right. It
// is 150 high where the page has room and gives way down to 60 where it has not.
QFrame* run_panel(const char* name, QWidget* parent, ImageButton*& run, const char* run_name,
                  ImageButton*& stop, const char* stop_name);
// A run button on a page in front: pressed when it has the focus, else given the focus
// when an entry field has it (the Page Down of foot switches). False when it is not the
// key's.
bool page_down_on(ImageButton* run);
// Gives the button the focus where it can take it.
void focus_if_usable(QWidget* control);

}  // namespace kerf
