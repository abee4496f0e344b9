// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The keys of a job at the saw: while the job waits for the operator's cut, Enter, Space
// and Page Down (what foot switches and presentation clickers send) perform the next
// stage wherever the focus is in the window; Escape asks to stop a run. One press is one
// stage: a key held down (auto-repeat) performs nothing more, and a key is not acted on
// while a dialog is open over the window. While the carriage moves, the run keys do nothing
// and reach no control. A key within the settle time after the carriage
// arrived does nothing (RunKeySettle): the window is told, and the key must be released and
// pressed again.

#include <QObject>
#include <functional>

#include "run_key_settle.h"

class QWidget;

namespace kerf {

class RunKeys : public QObject {
    Q_OBJECT
  public:
    struct Actions {
        std::function<bool()> awaiting_cut;  // the next stage is the operator's to start
        std::function<void()> next_stage;
        std::function<bool()> run_in_progress;
        std::function<void()> stop;  // asks first where Stop asks first
        // Page Down at any other time: true when the window used it (a field's Page Down
        // would otherwise scroll the tab).
        std::function<bool()> page_down;
        // A run key came within the settle time and did nothing: text says so.
        std::function<void(const QString& text)> refused;
        // A kept or failed job waits for the operator's choice on its panel: a run key acts
        // on the panel's default, the safe choice, and on nothing else.
        std::function<bool()> choice_due = [] { return false; };
        std::function<void()> default_choice = [] {};
    };

    // Watches the key presses of window (installed on the application).
    RunKeys(QWidget* window, Actions actions);
    ~RunKeys() override;

    // A key that performs the next stage.
    static bool is_next_stage_key(int key);

    // The job waits for the operator's cut from now on (the banner turned green), or no
    // longer does.
    void waiting_for_cut();
    void not_waiting();
    // The job waits for a choice on its panel from now on (the settle time runs from now),
    // or no longer does.
    void choice_waiting();
    void no_choice_waiting();
    std::chrono::milliseconds settle_time() const { return settle_.settle_time(); }
    void set_settle_time(std::chrono::milliseconds settle) { settle_.set_settle_time(settle); }
    // The clock the settle time is measured with (a steady clock unless a test sets one).
    void set_clock(std::function<RunKeySettle::Clock::time_point()> now) { now_ = std::move(now); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* window_;
    Actions actions_;
    int swallowed_release_ = 0;  // the release of a key whose press was acted on
    RunKeySettle settle_;
    RunKeySettle choice_settle_;
    std::function<RunKeySettle::Clock::time_point()> now_ = [] {
        return RunKeySettle::Clock::now();
    };
};

}  // namespace kerf
