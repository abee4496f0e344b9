// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// A page of the window's tabs: its contents in one column inside a scroll box that fills
// the page and scrolls only vertically. Pages add their controls to the column; the frame
// and other features may add a widget of their own (add_widget) below the page's own.

#include <QWidget>

class QFrame;
class QScrollArea;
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

// Sets the object name by which tests and style sheets find the control.
template <class T>
T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
// A vertical layout without spacing on widget, margin on every side.
QVBoxLayout* column_layout(QWidget* widget, int margin = 0);
// The panel that holds a run button on the left and its Stop button filling the rest.
QFrame* run_panel(const char* name, QWidget* parent, ImageButton*& run, const char* run_name,
                  ImageButton*& stop, const char* stop_name);
// A run button on a page in front: pressed when it has the focus, else given the focus
// when an entry field has it (the Page Down of foot switches). False when it is not the
// key's.
bool page_down_on(ImageButton* run);
// Gives the button the focus where it can take it.
void focus_if_usable(QWidget* control);

}  // namespace kerf
