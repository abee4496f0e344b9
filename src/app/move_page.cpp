// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers

#include "move_page.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "frameUnit.h"
#include "image_button.h"
#include "image_list.h"
#include "job_form.h"

// The page has, from top to bottom, the distance field, a hidden note, the run panel and a
// progress bar. Stop stays hidden until show_run(true).
kerf::MovePage::MovePage(QWidget* parent) : ScrollPage("TabItem3", "VertScrollBox3", parent) {
    column()->addSpacing(5);
    distance_ = kerf::make_field(kerf::form_field("distance"), content());
    add_widget(distance_);
    note_ = named(new QLabel(content()), "move_note");
    note_->setWordWrap(true);
    note_->hide();
    add_widget(note_);
    // run_panel fills move_button_ and stop_button_, which the rest of the page uses.
    move_panel_ = run_panel("Panel3", content(), move_button_, "homebutton", stop_button_, "Homequit");
    move_button_->setHint(tr("Use direction switch to switch direction"));
    add_widget(move_panel_);
    progress_ = named(new QProgressBar(content()), "ProgressBar2");
    progress_->setFixedHeight(20);
    progress_->setTextVisible(false);
    progress_->setValue(0);
    add_widget(progress_);
    stop_button_->hide();

    connect(move_button_, &QPushButton::clicked, this, [this] { Q_EMIT move_requested(); });
    connect(stop_button_, &QPushButton::clicked, this, [this] { Q_EMIT stop_requested(); });
}

// During a manual run the run button is disabled and shows its pressed image, and Stop is visible.
// Otherwise the button is enabled again with its Start image and text.
void kerf::MovePage::show_run(bool manual_run) {
    if (manual_run) {
        move_button_->setEnabled(false);
        move_button_->setImageIndex(kerf::kImageStartPressed);
    } else {
        move_button_->setImageIndex(kerf::kImageStart);
        move_button_->setText(tr("Start"));
        move_button_->setEnabled(true);
    }
    stop_button_->setVisible(manual_run);
}

// The note stays shown until clear_note is called.
void kerf::MovePage::offer_way_back(const QString& distance, const QString& note) {
    distance_->setText(distance);
    note_->setText(note);
    note_->show();
}

void kerf::MovePage::clear_note() {
    note_->clear();
    note_->hide();
}

// The maximum is set before the value because QProgressBar ignores a value outside its current
// range. Example: with an old maximum of 100, a value of 150 set first would be lost even though
// the new maximum is 200.
void kerf::MovePage::show_progress(int value, int maximum) {
    progress_->setMaximum(maximum);
    progress_->setValue(value);
}

void kerf::MovePage::focus_run_button() { kerf::focus_if_usable(move_button_); }

void kerf::MovePage::enter_key() { kerf::focus_if_usable(move_button_); }

// The result comes straight from page_down_on.
bool kerf::MovePage::page_down_key() { return kerf::page_down_on(move_button_); }
