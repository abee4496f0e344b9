// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The exit checks of the entry fields. A failed check records its warning and arms the
// showerror timer; the warning is shown from the timer's tick, never from the exit handler.

#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include "TabbedTemplate.h"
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

void Tjoint_form::check_if_float(QObject* Sender) {
    TFrame1* frame = frame_of(Sender);
    if (!frame || frame->is_float()) return;
    error_control = frame->float_value().message;
    if (!showerror->isActive()) showerror->start();
}

void Tjoint_form::check_if_integer(QObject* Sender) {
    TFrame1* frame = frame_of(Sender);
    if (!frame || frame->is_integer()) return;
    error_control = frame->integer_value().message;
    if (!showerror->isActive()) showerror->start();
}

void Tjoint_form::showerrorTimer() {
    showerror->stop();
    // One dialog per mistake: a refusal of Start or Save that names it is open already.
    if (message_open(error_control)) return;
    warned_ = error_control;
    kerf::show_message(this, QMessageBox::Warning, error_control, QMessageBox::Ok);
}

bool Tjoint_form::message_open(const QString& text) const {
    for (QMessageBox* box : findChildren<QMessageBox*>())
        if (box->isVisible() && box->text() == text) return true;
    return false;
}
