// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The main-thread steps of a move. The worker calls each one and waits until it
// has returned; the window runs them on its own thread (a blocking call), the
// command-line tool runs them in place.

#include <cstdint>
#include <string>

#include "text.h"

namespace kerf {

class MoveSteps {
public:
    virtual ~MoveSteps() = default;

    // Fewer than half a step wanted: log "Distance less than half a step. no movement.",
    // playfilename := "nil", enable filewritten.
    virtual void no_movement() = 0;
    // Banner texts of the planner: "Calculating phase 1 of 3" ... "Creating sound file, PLEASE WAIT".
    virtual void banner(const Text& text) = 0;
    // The writer is about to create the file: clear the media player, progress 0 of 100.
    virtual void writer_start() = 0;
    // About a hundredth of the stream written: progress value + 2.
    virtual void progress() = 0;
    // The file is complete under its final name: banner "Moving, do not cut",
    // playfilename := file, total_steps := pulses, enable filewritten.
    virtual void done(const std::string& file, std::int32_t pulses) = 0;
    // The move failed: banner "Error: " + message, critical log line of the same text
    // (in the operator's language where there is a window; english() elsewhere).
    virtual void error(const Text& message) = 0;
    // Any other log line (the step-difference line, a file that could not be removed).
    virtual void log(const Text& message, bool critical) = 0;
};

// Steps that show nothing, for a move made without a window (the sound-path self-test,
// benchmarks, tests); a caller overrides what it wants to hear of.
class QuietSteps : public MoveSteps {
public:
    void no_movement() override {}
    void banner(const Text&) override {}
    void writer_start() override {}
    void progress() override {}
    void done(const std::string&, std::int32_t) override {}
    void error(const Text&) override {}
    void log(const Text&, bool) override {}
};

}  // namespace kerf
