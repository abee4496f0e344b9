// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "run_keys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include "translated_text.h"

namespace kerf {

RunKeys::RunKeys(QWidget* window, Actions actions)
    : QObject(window), window_(window), actions_(std::move(actions)) {
    qApp->installEventFilter(this);
}

RunKeys::~RunKeys() {
    if (qApp) qApp->removeEventFilter(this);
}

bool RunKeys::is_next_stage_key(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space ||
           key == Qt::Key_PageDown;
}

void RunKeys::waiting_for_cut() { settle_.waiting_for_cut(now_()); }

void RunKeys::not_waiting() { settle_.not_waiting(); }

void RunKeys::choice_waiting() {
    choice_settle_.set_settle_time(settle_.settle_time());
    choice_settle_.waiting_for_cut(now_());
}

void RunKeys::no_choice_waiting() { choice_settle_.not_waiting(); }

bool RunKeys::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // The key of a widget of this window; a dialog over it takes its own keys.
    if (!widget || widget->window() != window_ || QApplication::activeModalWidget()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier) return false;

    if (type == QEvent::KeyRelease) {
        if (is_next_stage_key(key->key())) {
            settle_.release(key->key(), key->isAutoRepeat());
            choice_settle_.release(key->key(), key->isAutoRepeat());
        }
        if (key->key() != swallowed_release_) return false;
        if (!key->isAutoRepeat()) swallowed_release_ = 0;
        return true;
    }
    const bool run_key = is_next_stage_key(key->key());
    const bool next = run_key && actions_.awaiting_cut();
    // A job waits for a choice: no run key reaches a button (Start would replace the job).
    // Typing into a field stays the operator's: a length is typed with spaces ("1 3/8"), and
    // Return there only moves on or takes the typed length.
    // Escape does not end a failed run there: the panel's choices are the ways on.
    if (key->key() == Qt::Key_Escape && actions_.choice_due()) {
        if (type == QEvent::ShortcutOverride) event->accept();
        return true;
    }
    if (run_key && !next && actions_.choice_due()) {
        QWidget* focus = QApplication::focusWidget();
        const bool typing = focus && (qobject_cast<QLineEdit*>(focus) ||
                                      qobject_cast<QAbstractSpinBox*>(focus));
        if (typing && key->key() != Qt::Key_PageDown) return false;
        if (type == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        swallowed_release_ = key->key();
        if (type != QEvent::KeyPress) return true;
        switch (choice_settle_.press(key->key(), key->isAutoRepeat(), now_())) {
            case RunKeySettle::Verdict::perform:
                // Armed again: the next press must come after the settle time too.
                choice_settle_.waiting_for_cut(now_());
                actions_.default_choice();
                break;
            case RunKeySettle::Verdict::too_soon:
                if (actions_.refused) actions_.refused(translated(choice_settle_.refusal()));
                break;
            case RunKeySettle::Verdict::held:
            case RunKeySettle::Verdict::not_waiting:
                break;
        }
        return true;
    }
    const bool running = actions_.run_in_progress();
    const bool escape = key->key() == Qt::Key_Escape && running;
    // While the carriage moves, a run key (a foot switch pressed early) is the job's all the
    // same: it must not reach the control that has the focus, which would open a dialog or
    // type into a field in the middle of a move. It does nothing.
    if (run_key && running && !next) {
        if (type == QEvent::ShortcutOverride)
            event->accept();
        else
            swallowed_release_ = key->key();
        return true;
    }
    if (!next && !escape && key->key() == Qt::Key_PageDown && type == QEvent::KeyPress &&
        actions_.page_down) {
        if (key->isAutoRepeat()) return false;
        if (!actions_.page_down()) return false;
        swallowed_release_ = key->key();
        return true;
    }
    if (!next && !escape) return false;
    if (type == QEvent::ShortcutOverride) {
        // The key is the window's: no shortcut of a control takes it first.
        event->accept();
        return true;
    }
    swallowed_release_ = key->key();
    if (escape && !next) {
        if (!key->isAutoRepeat()) actions_.stop();
        return true;
    }
    switch (settle_.press(key->key(), key->isAutoRepeat(), now_())) {
        case RunKeySettle::Verdict::perform:
            actions_.next_stage();
            break;
        case RunKeySettle::Verdict::too_soon:
            if (actions_.refused) actions_.refused(translated(settle_.refusal()));
            break;
        // A key held, or one that came after the press that was acted on and before the
        // job said what comes next: it does nothing.
        case RunKeySettle::Verdict::held:
        case RunKeySettle::Verdict::not_waiting:
            break;
    }
    return true;
}

}  // namespace kerf
