// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The run keys' settle time: no pass before anyone could have sawn.

#include "run_key_settle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ini_store.h"

namespace kerf {
namespace {

using namespace std::chrono_literals;
using Verdict = RunKeySettle::Verdict;

// Two distinct codes are enough, because the rule only compares them: a refusal of one key must
// not hold back a press of the other.
constexpr int kEnter = 0x01000004;  // the toolkit's codes; the rule only compares them
constexpr int kSpace = 0x20;

// The test body maps these to the rule: green calls waiting_for_cut, moving calls not_waiting,
// press and repeat call press with the repeat flag, and release calls release.
enum class Event { green, moving, press, repeat, release };

// at_ms is an offset from the walk's start. expected is checked only for press and repeat steps,
// and key defaults to Enter.
struct Step {
    int at_ms;
    Event event;
    int key = kEnter;
    Verdict expected = Verdict::not_waiting;  // for presses
};

struct Sequence {
    const char* why;
    int settle_ms;
    std::vector<Step> steps;
};

// Lets gtest show a failing parameter by its why text instead of its raw bytes.
void PrintTo(const Sequence& s, std::ostream* os) { *os << s.why; }

class RunKeys : public ::testing::TestWithParam<Sequence> {};

TEST_P(RunKeys, ActOnlyAfterTheSettleTimeAndARelease) {
    RunKeySettle rule{std::chrono::milliseconds(GetParam().settle_ms)};
    // A fixed time point, so that every step's time depends only on at_ms and not on the real
    // clock.
    const auto start = RunKeySettle::Clock::time_point{} + 1h;
    for (const Step& step : GetParam().steps) {
        const auto now = start + std::chrono::milliseconds(step.at_ms);
        switch (step.event) {
            case Event::green: rule.waiting_for_cut(now); break;
            case Event::moving: rule.not_waiting(); break;
            case Event::release: rule.release(step.key, false); break;
            case Event::press:
            case Event::repeat: {
                const Verdict got = rule.press(step.key, step.event == Event::repeat, now);
                // Compared as int so that a mismatch prints readable numbers.
                EXPECT_EQ(int(got), int(step.expected)) << GetParam().why << " at " << step.at_ms << " ms";
                // What the window does with a pass performed: the next move begins.
                if (got == Verdict::perform) rule.not_waiting();
                break;
            }
        }
    }
}

// In "a double tap", the press at 0 comes before any green and gets not_waiting. Green comes at
// 230, so the press at 350 is 120 ms in, under 500, and gets too_soon. The press at 360 without a
// release is held. The press at 900 is 670 ms in, after a release, and gets perform. In the foot
// switch case, the perform at 600 ends the wait, so the bounce at 612 gets not_waiting.
INSTANTIATE_TEST_SUITE_P(
    Sequences, RunKeys,
    ::testing::Values(
        // Two presses of Enter 0.35 s apart around a fill move of 0.23 s.
        Sequence{"a double tap",
                 500,
                 {{0, Event::press, kEnter, Verdict::not_waiting},
                  {100, Event::release},
                  {230, Event::green},
                  {350, Event::press, kEnter, Verdict::too_soon},
                  {360, Event::press, kEnter, Verdict::held},
                  {420, Event::release},
                  {900, Event::press, kEnter, Verdict::perform}}},
        Sequence{"a bouncing foot switch",
                 500,
                 {{0, Event::green},
                  {600, Event::press, kEnter, Verdict::perform},
                  {605, Event::release},
                  {612, Event::press, kEnter, Verdict::not_waiting},
                  {900, Event::green},
                  {905, Event::press, kEnter, Verdict::too_soon},
                  {908, Event::release},
                  {1450, Event::press, kEnter, Verdict::perform}}},
        Sequence{"refused and not released, still held after the settle time",
                 500,
                 {{0, Event::green},
                  {100, Event::press, kEnter, Verdict::too_soon},
                  {700, Event::repeat, kEnter, Verdict::held},
                  {800, Event::press, kEnter, Verdict::held},
                  {900, Event::release},
                  {1000, Event::press, kEnter, Verdict::perform}}},
        Sequence{"a key held since the move began",
                 500,
                 {{0, Event::press, kSpace, Verdict::not_waiting},
                  {300, Event::green},
                  {1000, Event::repeat, kSpace, Verdict::held},
                  {1100, Event::release, kSpace},
                  {1200, Event::press, kSpace, Verdict::perform}}},
        Sequence{"another key is a key of its own",
                 500,
                 {{0, Event::green},
                  {100, Event::press, kEnter, Verdict::too_soon},
                  {600, Event::press, kSpace, Verdict::perform}}},
        Sequence{"exactly at the settle time",
                 500,
                 {{0, Event::green}, {500, Event::press, kEnter, Verdict::perform}}},
        Sequence{"the wait ended by Stop",
                 500,
                 {{0, Event::green}, {200, Event::moving},
                  {900, Event::press, kEnter, Verdict::not_waiting}}},
        Sequence{"a settle time of 0 is off",
                 0,
                 {{0, Event::green}, {0, Event::press, kEnter, Verdict::perform}}}));

TEST(RunKeySettle, TheRefusalNamesTheSettleTime) {
    EXPECT_NE(RunKeySettle(1500ms).refusal().english().find("1.5 s"), std::string::npos);
    EXPECT_NE(RunKeySettle().refusal().english().find("0.5 s"), std::string::npos);
}

// A missing or empty value falls back to 500 ms. Seconds from 0 to 5 are accepted, with a decimal
// point. Anything above 5, negative, a word, or a decimal comma reads as nullopt.
TEST(RunKeySettle, ReadFromTheSettingsFile) {
    struct Case {
        const char* text;  // nullptr: missing
        std::optional<std::chrono::milliseconds> expected;
    };
    const Case cases[] = {
        {nullptr, 500ms}, {"", 500ms},           {"0.5", 500ms},       {"1.25", 1250ms},
        {"0", 0ms},       {"5", 5000ms},          {"5.001", std::nullopt}, {"-0.1", std::nullopt},
        {"half", std::nullopt}, {"0,5", std::nullopt},
    };
    for (const Case& c : cases) {
        // A fresh store for each case, so that a value set in one case cannot leak into the next.
        IniStore store("");
        if (c.text) store.set_text(kRunKeySettleKey, c.text);
        EXPECT_EQ(read_run_key_settle(store), c.expected) << (c.text ? c.text : "(missing)");
    }
}

}  // namespace
}  // namespace kerf
