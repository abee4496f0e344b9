// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "push_button.h"

#include <QKeyEvent>

namespace kerf {
namespace {

// The keypad's Enter carries KeypadModifier; masking it lets that key count as unmodified.
bool plain(const QKeyEvent* event) {
    return (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool is_enter(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

}  // namespace

PushButton::PushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
}

void PushButton::keyPressEvent(QKeyEvent* event) {
    if (is_enter(event) || event->key() == Qt::Key_Space) {
        if (!plain(event)) {
            event->ignore();
            return;
        }
        if (is_enter(event)) {
            // Enter clicks on the press and skips auto-repeats, so holding it clicks once; space
            // goes on to QPushButton's own press-and-release handling.
            if (!event->isAutoRepeat()) click();
            event->accept();
            return;
        }
    }
    QPushButton::keyPressEvent(event);
}

// Enter's release is swallowed too, because its press already clicked.
void PushButton::keyReleaseEvent(QKeyEvent* event) {
    if (is_enter(event)) {
        event->accept();
        return;
    }
    QPushButton::keyReleaseEvent(event);
}

}  // namespace kerf
