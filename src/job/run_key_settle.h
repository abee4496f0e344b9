// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// A pass is never skipped by accident: a run key (Enter, Space, Page Down; a foot switch or
// a clicker) that arrives within a short settle time after the carriage arrived and the
// banner turned green does nothing, and the status line says so. That key must be released
// and pressed again: a switch that bounces, a double tap or a key still held from the press
// that started the move never performs a second pass before anyone could have sawn.
//
// The window tells this class when the job starts waiting for the cut and asks it about
// every press and release of a run key; the times come from the caller (a steady clock), so
// the rule is tested without waiting.

#include <chrono>
#include <optional>
#include <set>
#include <string>

#include "text.h"

namespace kerf {

class IniStore;

inline constexpr std::chrono::milliseconds kDefaultRunKeySettle{500};
// The settle time may be set from 0 (off) to this.
inline constexpr std::chrono::milliseconds kMostRunKeySettle{5000};
// Its key in the settings file, in seconds ("0.5").
inline constexpr char kRunKeySettleKey[] = "run_key_settle";

// The settle time in the settings file: the default when it is missing or empty; nothing
// when it is not a number of seconds from 0 to 5 (the file's key is damaged).
std::optional<std::chrono::milliseconds> read_run_key_settle(const IniStore& store);

class RunKeySettle {
  public:
    using Clock = std::chrono::steady_clock;

    enum class Verdict {
        perform,     // the next stage: the key counts
        too_soon,    // within the settle time: nothing happens, the status line says so
        held,        // an auto-repeat, or a key not released since it was refused
        not_waiting, // the job does not wait for a cut: not this rule's key
    };

    explicit RunKeySettle(std::chrono::milliseconds settle = kDefaultRunKeySettle)
        : settle_(settle) {}

    std::chrono::milliseconds settle_time() const { return settle_; }
    void set_settle_time(std::chrono::milliseconds settle) { settle_ = settle; }

    // The carriage arrived: the banner turned green at `now`, the job waits for the cut.
    void waiting_for_cut(Clock::time_point now);
    // The job no longer waits (a move began, the job stopped or ended).
    void not_waiting();
    bool waiting() const { return ready_at_.has_value(); }

    // A press of a run key (key: the toolkit's key code). perform also ends the wait, so a
    // second press before the window says otherwise is not another pass.
    Verdict press(int key, bool auto_repeat, Clock::time_point now);
    // Its release (an auto-repeat's release is not the key's).
    void release(int key, bool auto_repeat);

    // The status line's text for too_soon.
    Text refusal() const;

  private:
    std::chrono::milliseconds settle_;
    std::optional<Clock::time_point> ready_at_;
    std::set<int> must_release_;
};

}  // namespace kerf
