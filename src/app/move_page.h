// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The Move page: a manual move of the carriage by a distance, its run and Stop buttons and
// its progress. The frame puts the event log below them (add_widget).

#include "scroll_page.h"

class QFrame;
class QLabel;
class QProgressBar;
class TFrame1;

namespace kerf {

class ImageButton;

class MovePage : public ScrollPage {
    Q_OBJECT
  public:
    explicit MovePage(QWidget* parent = nullptr);

    // Shows the run as the engine has it: moving (the run button pressed, Stop shown) or not.
    void show_run(bool manual_run);
    void show_progress(int value, int maximum);
    // The distance field set to the way back to a finished job's origin, with the note that
    // the direction switch must be turned first.
    void offer_way_back(const QString& distance, const QString& note);
    // The note goes once the operator moves.
    void clear_note();
    void focus_run_button();
    // Enter outside an edit: the focus goes to the run button.
    void enter_key();
    // Page Down: presses or focuses the run button; false when it was not the page's key.
    bool page_down_key();

  Q_SIGNALS:
    void move_requested();
    void stop_requested();

  private:
    TFrame1* distance_ = nullptr;
    QFrame* move_panel_ = nullptr;
    ImageButton* move_button_ = nullptr;
    ImageButton* stop_button_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* note_ = nullptr;
};

}  // namespace kerf
