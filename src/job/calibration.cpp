// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "calibration.h"

#include <cmath>
#include <sstream>

#include "ini_store.h"
#include "numbers.h"

// The operator's texts below are marked for lupdate, which reads the mark's name and text
// only. This file includes no Qt: without it the mark is what Qt defines it as, the text.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace kerf {

namespace {

// Rejects zero, negatives, NaN and both infinities. NaN already fails `value > 0`, and +infinity
// passes it but is caught by `isfinite`.
bool positive(double value) { return value > 0 && std::isfinite(value); }

// Turns a fraction into a percent with one decimal, keeping the sign. For example, 0.2346 × 1000 =
// 234.6, which rounds to 235, and / 10 gives 23.5. Likewise -0.25 gives -25.
std::string percent(double fraction) { return format_general(std::round(fraction * 1000) / 10); }

}  // namespace

// Checks run in order, and the first that fails returns its text. Worked example: steps_rev 800,
// mm_rev 2, steps_played 8000 gives commanded 20 mm. Measured 19.5 gives an error of -0.025, a new
// advance of 19.5 × 800 / 8000 = 1.95, and equivalent steps_rev 2 × 8000 / 19.5 ≈ 820.5.
std::variant<LeadScrewCorrection, Text> correct_lead_screw(double steps_rev, double mm_rev,
                                                           std::int64_t steps_played,
                                                           double measured_mm, LengthUnit unit) {
    if (!positive(steps_rev) || !positive(mm_rev)) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "\"Step motor driver dipswitch setting (steps/rev.)\" and "
                                      "\"Spindle advancement (mm/ rev.)\" must be numbers above "
                                      "zero before a move can be measured"),
                    {}};
    }
    // Zero or negative steps would make the commanded distance zero and the new advance divide by
    // zero.
    if (steps_played <= 0) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "No move has been made to measure: move the carriage by a "
                                      "known distance first"),
                    {}};
    }
    if (!positive(measured_mm)) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "The measured distance must be a number above zero"),
                    {}};
    }
    LeadScrewCorrection c;
    // Steps times the current length of one step (mm_rev / steps_rev).
    c.commanded_mm = double(steps_played) * mm_rev / steps_rev;
    c.measured_mm = measured_mm;
    // A signed fraction: below zero when the carriage fell short, for example 19.5 / 20 - 1 =
    // -0.025.
    const double error = measured_mm / c.commanded_mm - 1;
    // Beyond ±0.2 nothing is corrected. Measured 25 against commanded 20 gives 0.25, which is
    // refused and reported as "25 %".
    if (std::fabs(error) > kMostLeadScrewError) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "The carriage moved %1 by the program's count and %2 by "
                                      "your measurement, %3 % apart: more than a lead screw is "
                                      "off. Check the measurement, and that the motor did not "
                                      "stall or lose steps, then move and measure again."),
                    {message_length(c.commanded_mm, unit), message_length(measured_mm, unit),
                     percent(error)}};
    }
    // The old value is the current mm_rev, so undoing the entry can set it back. The new advance
    // is the measured length of one step times steps_rev.
    c.advance = {kLeadScrewKey, mm_rev, measured_mm * steps_rev / double(steps_played)};
    // The same error expressed as steps per revolution at the unchanged advance, for the operator
    // to compare with the switch setting.
    c.equivalent_steps_rev = mm_rev * double(steps_played) / measured_mm;
    return c;
}

// Plans board A (the board is forced to a whatever the inputs say) and its mate with the same
// steps. Either plan's failure text is returned unchanged.
std::variant<TestCutPlan, Text> test_cut_plan(const JobInputs& inputs, double steps_per_mm) {
    JobInputs a = inputs;
    a.board = Board::a;
    auto made_a = JobPlan::make(a, steps_per_mm);
    if (auto* why = std::get_if<Text>(&made_a)) return *why;
    auto made_b = JobPlan::make(mate_of(a), steps_per_mm);
    if (auto* why = std::get_if<Text>(&made_b)) return *why;
    const JobPlan& plan_a = std::get<JobPlan>(made_a);
    const JobPlan& plan_b = std::get<JobPlan>(made_b);

    // A slot open on the edge has no left wall to measure.
    const std::int64_t index = plan_a.slot(0).edge ? 1 : 0;
    // Index 1 is chosen only when slot 0 is on the edge, so this fails only when that edge slot is
    // the whole joint.
    if (index >= plan_a.slot_count()) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "The joint's only slot is open on the board's edge: a test "
                                      "slot pair needs a slot with two walls. Enter 2 cuts or a "
                                      "start position."),
                    {}};
    }
    TestCutPlan plan;
    plan.slot_index = index;
    // The slot's width is where its passes reached: right wall minus left wall, with the saw width
    // as entered.
    const SlotReached slot = plan_a.reached(index);
    plan.slot_mm = slot.right - slot.left;
    // Board B's finger in that slot lies between its slot after board A's finger before it
    // (its edge slot for board A's first slot) and the next one.
    const std::int64_t right = index + (plan_b.slot_count() > plan_a.slot_count() ? 1 : 0);
    // When board B has one slot more than board A, B's slots sit one index later. For A's slot 0
    // that gives right = 1, so the finger lies between B's slot 0 and slot 1. With equal counts,
    // A's slot 1 gives B's slots 0 and 1.
    const SlotReached before = plan_b.reached(right - 1);
    const SlotReached after = plan_b.reached(right);
    // The finger is the gap from the previous slot's right wall to the next slot's left wall.
    plan.finger_mm = after.left - before.right;
    return plan;
}

// Worked example: saw 3, planned slot 6 and finger 6. Measured slot 6.2 and finger 5.8 both give a
// 0.2 error, so the saw becomes 3.2. The play is 6.2 - 5.8 = 0.4, and tight_by 0.1 makes the fit
// 0.5.
std::variant<JointCorrection, Text> correct_joint(const JobInputs& inputs,
                                                  const TestCutPlan& plan,
                                                  const TestCutMeasure& measure) {
    const auto len = [&](double mm) { return message_length(mm, inputs.unit); };
    // At least one of the three must be given, or nothing can be corrected.
    if (!measure.slot_mm && !measure.finger_mm && !measure.tight_by_mm) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "Enter the measured slot width, the finger width, or how "
                                      "much too tight or too loose the test joint is"),
                    {}};
    }
    // Widths must be positive and finite. tight_by may be negative (too loose) but must be finite.
    if ((measure.slot_mm && !positive(*measure.slot_mm)) ||
        (measure.finger_mm && !positive(*measure.finger_mm))) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "A measured width must be a number above zero"),
                    {}};
    }
    if (measure.tight_by_mm && !std::isfinite(*measure.tight_by_mm)) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text", "How tight the joint is must be a number"),
                    {}};
    }
    // How much wider the saw cuts than its entered width, from each measurement.
    std::vector<double> wider;
    // Positive means the saw cuts wide: a wide saw makes the slot larger than planned and the
    // finger smaller.
    if (measure.slot_mm) wider.push_back(*measure.slot_mm - plan.slot_mm);
    if (measure.finger_mm) wider.push_back(plan.finger_mm - *measure.finger_mm);
    // Checked only when both were measured. The limit scales with the saw: a 3 mm saw allows the
    // two to differ by at most 0.75 mm.
    if (wider.size() == 2 &&
        std::fabs(wider[0] - wider[1]) > kMostKerfDisagreement * inputs.saw_width) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "The slot says the saw cuts %1 wider than entered, the "
                                      "finger says %2: they should agree. Measure both again "
                                      "(the slot of board A, the finger of board B that goes "
                                      "into it)."),
                    {len(wider[0]), len(wider[1])}};
    }
    double kerf_error = 0;
    // The mean of one or two values; with one measurement it is that value.
    for (double w : wider) kerf_error += w / double(wider.size());
    // With a 3 mm saw entered, an error above 1.5 mm either way is refused.
    if (std::fabs(kerf_error) > kMostKerfError * inputs.saw_width) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "The test cut says the saw cuts %1 where %2 is entered: "
                                      "more than a saw's error. Check the measurement and the "
                                      "widths the test pair was cut with."),
                    {len(inputs.saw_width + kerf_error), len(inputs.saw_width)}};
    }
    JointCorrection c;
    // The play the test joint had: what the plan gives plus the saw's error on both sides.
    c.play_mm = plan.slot_mm - plan.finger_mm + 2 * kerf_error;
    // With both widths measured, their difference is the play itself and replaces the estimate.
    if (measure.slot_mm && measure.finger_mm) c.play_mm = *measure.slot_mm - *measure.finger_mm;
    c.saw_width = {kSawWidthKey, inputs.saw_width, inputs.saw_width + kerf_error};
    // With the saw's real width the play is the fit; the operator's judgement moves it.
    c.fit = {kFitKey, inputs.fit,
             measure.tight_by_mm ? c.play_mm + *measure.tight_by_mm : inputs.fit};
    // A fit below zero beyond the job tolerance is refused. A smaller negative one is clamped to 0
    // below.
    if (c.fit.new_value < -kJobTolerance) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "The test joint had a play of %1; %2 less would be a fit "
                                      "below zero. Check the measurement."),
                    {len(c.play_mm), len(-*measure.tight_by_mm)}};
    }
    if (c.fit.new_value < 0) c.fit.new_value = 0;
    return c;
}

// ---- The history ------------------------------------------------------------------------

namespace {

// Entries are numbered from 1, oldest first, for example prefix + "1".
std::string history_key(std::size_t number) {
    return std::string(kCalibrationKeyPrefix) + std::to_string(number);
}
const std::string kCountKey = std::string(kCalibrationKeyPrefix) + "count";

// Only the three settings a calibration changes are accepted; any other key makes the entry
// unreadable.
bool known_setting(const std::string& key) {
    return key == kLeadScrewKey || key == kSawWidthKey || key == kFitKey;
}

// Each space-separated word must be key:old:new, for example "saw_width:3:3.2". One bad word
// rejects the whole entry, and so does a text with no words.
std::optional<CalibrationEntry> parse_entry(const std::string& text) {
    CalibrationEntry entry;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        const auto first = word.find(':');
        // With no first colon, npos is passed as the start, so this find also gives npos and the
        // word is rejected below.
        const auto second = word.find(':', first == std::string::npos ? first : first + 1);
        if (first == std::string::npos || second == std::string::npos) return std::nullopt;
        SettingChange change;
        change.key = word.substr(0, first);
        // The old value is the text between the two colons; the new value is everything after the
        // second.
        const auto old_value = parse_decimal(word.substr(first + 1, second - first - 1));
        const auto new_value = parse_decimal(word.substr(second + 1));
        if (!known_setting(change.key) || !old_value || !new_value) return std::nullopt;
        change.old_value = *old_value;
        change.new_value = *new_value;
        entry.changes.push_back(change);
    }
    // An entry that changes nothing counts as unreadable, like an empty key.
    if (entry.changes.empty()) return std::nullopt;
    return entry;
}

// Writes what parse_entry reads: the changes in order, joined by single spaces.
std::string entry_text(const CalibrationEntry& entry) {
    std::string text;
    for (const SettingChange& c : entry.changes) {
        if (!text.empty()) text += ' ';
        text += c.key + ':' + format_general(c.old_value) + ':' + format_general(c.new_value);
    }
    return text;
}

}  // namespace

// Empty when nothing is damaged. Otherwise the damaged keys are joined with ", " into the text's
// one argument.
Text CalibrationHistory::problem() const {
    if (damaged_.empty()) return {};
    std::string names;
    for (const std::string& name : damaged_) names += (names.empty() ? "" : ", ") + name;
    return {QT_TRANSLATE_NOOP("kerf::Text",
                              "The calibration history in the settings file cannot be read "
                              "(%1): it is kept as it is, and corrections are applied without "
                              "being added to it."),
            {names}};
}

// Keeps only the newest kCalibrationsKept entries. With 10 kept, an 11th entry erases the oldest
// one.
bool CalibrationHistory::add(CalibrationEntry entry) {
    if (!damaged_.empty()) return false;
    entries_.push_back(std::move(entry));
    if (entries_.size() > kCalibrationsKept)
        entries_.erase(entries_.begin(), entries_.end() - std::ptrdiff_t(kCalibrationsKept));
    return true;
}

// The newest entry comes out; the caller sets back its old values.
std::optional<CalibrationEntry> CalibrationHistory::undo() {
    if (!damaged_.empty() || entries_.empty()) return std::nullopt;
    CalibrationEntry last = std::move(entries_.back());
    entries_.pop_back();
    return last;
}

// A missing count means an empty, undamaged history. A bad count (not whole, negative or above 10)
// marks only the count key and reads nothing. Each numbered key that is missing or unreadable is
// marked, while readable ones still load; any mark blocks add, undo and store.
CalibrationHistory CalibrationHistory::read(const IniStore& store) {
    CalibrationHistory history;
    const auto count_text = store.text(kCountKey);
    if (!count_text) return history;  // no history yet (an older file)
    const auto count = parse_whole(*count_text);
    if (!count || *count < 0 || std::size_t(*count) > kCalibrationsKept) {
        history.damaged_.push_back(kCountKey);
        return history;
    }
    history.stored_count_ = std::size_t(*count);
    for (std::size_t number = 1; number <= history.stored_count_; ++number) {
        const auto text = store.text(history_key(number));
        const auto entry = text ? parse_entry(*text) : std::nullopt;
        if (entry) {
            history.entries_.push_back(*entry);
        } else {
            history.damaged_.push_back(history_key(number));
        }
    }
    return history;
}

// Writes the count and entries 1..n, then removes keys n+1 up to kCalibrationsKept. For example, 3
// entries where 5 were stored removes keys 4 to 10, so no stale entries remain. A damaged history
// leaves the file untouched.
void CalibrationHistory::store(IniStore& store) const {
    if (!damaged_.empty()) return;
    store.set_text(kCountKey, std::to_string(entries_.size()));
    for (std::size_t i = 0; i < entries_.size(); ++i)
        store.set_text(history_key(i + 1), entry_text(entries_[i]));
    for (std::size_t number = entries_.size() + 1; number <= kCalibrationsKept; ++number)
        store.remove(history_key(number));
}

// A setting counts as changed when it has no value now, or differs from the entry's new value by
// more than a relative 1e-9 (absolute below 1). For a new value of 3.2 the tolerance is 3.2e-9.
std::vector<std::string> changed_since(
    const CalibrationEntry& entry,
    const std::function<std::optional<double>(const std::string& key)>& current) {
    std::vector<std::string> changed;
    for (const SettingChange& c : entry.changes) {
        const auto now = current(c.key);
        if (!now || std::fabs(*now - c.new_value) > 1e-9 * std::max(1.0, std::fabs(c.new_value)))
            changed.push_back(c.key);
    }
    return changed;
}

}  // namespace kerf
