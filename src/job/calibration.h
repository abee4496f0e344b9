// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// Calibration from a test cut: the machine's figures corrected from what the operator
// measured, and a short history of the corrections applied, kept in the settings file, that
// can be undone.
//
// The lead screw: a move of a known number of steps and the distance a rule or calipers show
// give the real advance per step. The steps per revolution are the driver's (a whole number,
// set on its switches); what is corrected is the lead-screw advance per revolution, from its
// current value: new advance = measured distance × steps per revolution / steps played. A
// screw that needs 794.5 steps per revolution where 800 are set then moves exactly: 800
// steps at the new advance are the carriage's 794.5 × (800 / 794.5).
//
// The joint: a test slot pair is one slot of board A and the finger of board B that goes
// into it, cut with the same inputs. A saw that cuts wider than its entered width makes the
// slot wider and the finger narrower by the difference (the passes' left edges are where
// the steps put them; the kerf reaches further right). The saw width is corrected by that
// difference (from the slot, the finger or the mean of both); the fit only when the operator
// says how the joint felt ("too tight by x", "too loose by x"): the play the test joint had,
// plus what was missing.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "job_plan.h"
#include "text.h"

namespace kerf {

class IniStore;

// The settings a calibration changes, by their key in the settings file.
inline constexpr char kLeadScrewKey[] = "mm_rev";
inline constexpr char kSawWidthKey[] = "saw_width";
inline constexpr char kFitKey[] = "fit";

// One setting's old and new value (mm).
struct SettingChange {
    std::string key;
    double old_value = 0;
    double new_value = 0;
    bool operator==(const SettingChange&) const = default;
};

// ---- The lead screw -------------------------------------------------------------------

// A measured move disagrees with the commanded one by more than this (a fraction): a typo,
// a stalled motor or the wrong mark on the rule, not a screw's error.
inline constexpr double kMostLeadScrewError = 0.2;

struct LeadScrewCorrection {
    double commanded_mm = 0;  // the steps played at the current advance
    double measured_mm = 0;
    SettingChange advance;    // kLeadScrewKey: the lead-screw advance per revolution
    // The steps per revolution the screw really needs at the old advance (794.5 where 800
    // are set).
    double equivalent_steps_rev = 0;
};

// The correction from a move of steps_played steps (as the output played them) that the
// operator measured as measured_mm, on a machine of steps_rev and mm_rev; or why not.
std::variant<LeadScrewCorrection, Text> correct_lead_screw(double steps_rev, double mm_rev,
                                                           std::int64_t steps_played,
                                                           double measured_mm, LengthUnit unit);

// ---- The saw width and the fit from a test slot pair ------------------------------------

// The widths the plan gives the test slot pair, with the saw width as entered (mm).
struct TestCutPlan {
    std::int64_t slot_index = 0;  // 0-based slot of board A
    double slot_mm = 0;           // that slot's width
    double finger_mm = 0;         // the width of board B's finger that goes into it
};
// The test slot pair of a joint: board A's first slot not open on the board's edge; or why
// the joint has none (it cannot be planned, or its only slot is open on the edge).
std::variant<TestCutPlan, Text> test_cut_plan(const JobInputs& inputs, double steps_per_mm);

// What the operator measured of the test slot pair, mm. tight_by: how much more play the
// joint wants (negative: too loose by that much); nothing when it was not judged.
struct TestCutMeasure {
    std::optional<double> slot_mm;
    std::optional<double> finger_mm;
    std::optional<double> tight_by_mm;
};

// The slot and the finger disagree about the saw by more than this part of its width.
inline constexpr double kMostKerfDisagreement = 0.25;
// A saw width corrected by more than this part of itself: a measurement to check.
inline constexpr double kMostKerfError = 0.5;

struct JointCorrection {
    SettingChange saw_width;  // kSawWidthKey
    SettingChange fit;        // kFitKey
    double play_mm = 0;       // the play the test joint had (slot less finger)
};
std::variant<JointCorrection, Text> correct_joint(const JobInputs& inputs,
                                                  const TestCutPlan& plan,
                                                  const TestCutMeasure& measure);

// ---- The history ------------------------------------------------------------------------

// One correction the operator applied: its settings' old and new values.
struct CalibrationEntry {
    std::vector<SettingChange> changes;
    bool operator==(const CalibrationEntry&) const = default;
};

// The corrections kept, oldest first; older ones drop out.
inline constexpr std::size_t kCalibrationsKept = 10;
// Keys in the settings file: "calibration/count" and "calibration/1" ... (oldest first),
// each "key:old:new" per setting, separated by spaces, values in mm.
inline constexpr char kCalibrationKeyPrefix[] = "calibration/";

class CalibrationHistory {
  public:
    const std::vector<CalibrationEntry>& entries() const { return entries_; }
    // Keys of the settings file's history that could not be read: the history is then
    // left as the file has it (nothing is added or undone, so nothing of it is lost).
    const std::vector<std::string>& damaged() const { return damaged_; }
    Text problem() const;

    // Adds an applied correction (the oldest drops out beyond kCalibrationsKept).
    // False, changing nothing, when the history is damaged.
    bool add(CalibrationEntry entry);
    // Takes the latest correction out: the values to set back are its old ones. Nothing
    // when there is none, or the history is damaged.
    std::optional<CalibrationEntry> undo();

    static CalibrationHistory read(const IniStore& store);
    // Writes the history into the store (save() writes the file); a damaged one is not
    // written.
    void store(IniStore& store) const;

  private:
    std::vector<CalibrationEntry> entries_;
    std::vector<std::string> damaged_;
    std::size_t stored_count_ = 0;  // entries the file held when read or last stored
};

// The settings of an entry that no longer hold the value it set (the operator changed them
// since): undoing it sets them back all the same, so the window asks first. current gives
// a setting's value now (mm), or nothing when it has none.
std::vector<std::string> changed_since(
    const CalibrationEntry& entry,
    const std::function<std::optional<double>(const std::string& key)>& current);

}  // namespace kerf
