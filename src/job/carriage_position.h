// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The texts of where the carriage is: a move's steps as the sound output played them.

#include <QString>
#include <cstdint>

namespace kerf {

// What a move cut short did: "Stopped after 9722 of 25000 steps: 9.72 mm of 25.00 mm".
QString stopped_after_text(std::int64_t played, std::int64_t wanted, double mm_per_step);

// A move cut short whose count the sound output could not confirm exactly: "... stopped
// after between 11778 and 25000 of 25000 steps (...)".
QString between_text(std::int64_t played, std::int64_t at_most, std::int64_t wanted,
                     double mm_per_step);

// A distance in millimetres as the window shows it: two decimals.
QString mm_text(double mm);

// Why a manual move of distance_mm moves nothing (its steps round to none), for the
// banner and the log; mm_per_step is the length of one motor step.
QString no_movement_text(double distance_mm, double mm_per_step);

}  // namespace kerf
