// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The exit checks of the entry fields. A failed check records its warning and arms the
// field warning timer; the warning is shown from the timer's tick, never from the exit handler.

#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include "main_window.h"
#include "frameUnit.h"
#include "message_dialog.h"

namespace {

// The entry frame that holds the edit that lost the focus.
TFrame1* frame_of(QObject* sender) {
    for (QObject* object = sender; object; object = object->parent())
        if (auto* frame = qobject_cast<TFrame1*>(object)) return frame;
    return nullptr;
}

}  // namespace

void kerf::MainWindow::check_field(QObject* sender_edit, bool whole) {
    TFrame1* frame = frame_of(sender_edit);
    if (!frame) return;
    if (whole ? frame->is_integer() : frame->is_float()) return;
    field_warning_ = whole ? frame->integer_value().message : frame->float_value().message;
    if (!field_warning_timer_->isActive()) field_warning_timer_->start();
}

void kerf::MainWindow::show_field_warning() {
    field_warning_timer_->stop();
    // One dialog per mistake: a refusal of Start or Save that names it is open already.
    if (message_open(field_warning_)) return;
    warned_ = field_warning_;
    kerf::show_message(this, QMessageBox::Warning, field_warning_, QMessageBox::Ok);
}

bool kerf::MainWindow::message_open(const QString& text) const {
    for (QMessageBox* box : findChildren<QMessageBox*>())
        if (box->isVisible() && box->text() == text) return true;
    return false;
}
