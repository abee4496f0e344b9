// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// Seeded random joints against a model of the wood: the kerfs the saw leaves where the
// plan's moves put it, merged into the slots they make, compared with the slots and
// fingers a woodworker would draw. No wall of wood between two passes, no pass of 0
// steps, no move that does not add up to its target, every edge within half a step, the
// fit's play on every side of every finger, inches the same steps as millimetres.
//
// KERF_JOINT_JOBS sets the number of jobs (1000 by default; scripts/stress runs 100000),
// KERF_JOINT_SEED the first seed. A failure names its job's seed and values.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "job_plan.h"
#include "joint_layout.h"
#include "numbers.h"

namespace kerf {
namespace {

std::int64_t env_number(const char* name, std::int64_t fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    return std::strtoll(text, nullptr, 10);
}

struct Interval {
    double left = 0, right = 0;
};

// The slots as drawn: board A's as entered, board B's where board A has its fingers, each
// widened by half the fit about its centre; a slot that reaches the reference edge is open
// there (left 0).
struct Drawn {
    std::vector<Interval> slots;
    std::vector<bool> open;  // open on the reference edge
    double end = 0;          // the board's end
};

Drawn drawn(const JobInputs& in) {
    Drawn d;
    const double q = in.fit / 4;
    const double pitch = in.cut_width + in.pin_width;
    d.end = in.start_x + in.cuts * pitch;
    if (in.board == Board::a) {
        for (int i = 0; i < in.cuts; ++i) {
            const double at = in.start_x + i * pitch;
            const bool open = i == 0 && at - q <= 1e-5;
            d.slots.push_back({open ? 0 : at - q, at + in.cut_width + q});
            d.open.push_back(open);
        }
    } else {
        if (in.start_x - q > 1e-5) {
            d.slots.push_back({0, in.start_x + q});
            d.open.push_back(true);
        }
        for (int i = 0; i < in.cuts; ++i) {
            const double at = in.start_x + i * pitch + in.cut_width;
            d.slots.push_back({at - q, at + in.pin_width + q});
            d.open.push_back(false);
        }
    }
    return d;
}

// What the saw leaves on a board: the kerfs of the plan's moves, added up from the
// origin, merged where they touch or overlap.
struct Sawn {
    std::vector<Interval> cuts;
    std::int64_t passes = 0;
    std::vector<std::string> faults;
};

Sawn saw_board(const JobPlan& plan) {
    Sawn s;
    const double spm = plan.steps_per_mm();
    const double saw = plan.inputs().saw_width;
    std::int64_t at = 0;
    for (std::int64_t n = 1; n < plan.stage_count(); ++n) {
        const PlannedStage stage = plan.stage(n);
        at += stage.steps;
        if (at != stage.at_steps) s.faults.push_back("drift at stage " + std::to_string(n));
        if (n > 1 && stage.steps == 0) s.faults.push_back("0-step pass at stage " + std::to_string(n));
        if (stage.steps < 0 && n > 1) s.faults.push_back("backwards at stage " + std::to_string(n));
        ++s.passes;
        const Interval kerf{double(at) / spm, double(at) / spm + saw};
        if (!s.cuts.empty() && kerf.left <= s.cuts.back().right + 1e-9) {
            s.cuts.back().right = std::max(s.cuts.back().right, kerf.right);
        } else {
            s.cuts.push_back(kerf);
        }
    }
    return s;
}

// The wood between the cuts of a board: finger k ends where cut k begins.
std::vector<Interval> fingers(const std::vector<Interval>& cuts, double end) {
    std::vector<Interval> out;
    double from = 0;
    for (const Interval& c : cuts) {
        out.push_back({from, c.left});
        from = c.right;
    }
    out.push_back({from, end});
    return out;
}

struct Counts {
    std::int64_t jobs = 0, refused = 0, passes = 0, slots = 0, fingers = 0;
    std::int64_t walls = 0, lost_fit = 0, zero_passes = 0, drift = 0, edges = 0, inches = 0;
};

// A length typed as the operator would: mm with up to two decimals, inches in 64ths.
struct Typed {
    double mm;
    std::string text_mm;  // the same length typed in mm (exact decimals)
};

Typed typed(std::mt19937_64& rng, double low_mm, double high_mm, LengthUnit unit) {
    if (unit == LengthUnit::mm) {
        std::uniform_int_distribution<int> hundredths(int(low_mm * 100), int(high_mm * 100));
        const int h = hundredths(rng);
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + 32, h / 100.0, std::chars_format::fixed, 2);
        const std::string text(buffer, end.ptr);
        return {*parse_length(text, LengthUnit::mm), text};
    }
    std::uniform_int_distribution<int> sixty_fourths(int(std::ceil(low_mm / 25.4 * 64)),
                                                     int(high_mm / 25.4 * 64));
    const int k = sixty_fourths(rng);
    const std::string fraction = std::to_string(k) + "/64";
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + 32, k * 0.396875, std::chars_format::fixed, 6);
    return {to_mm(*parse_length(fraction, LengthUnit::inch), LengthUnit::inch),
            std::string(buffer, end.ptr)};
}

std::string describe(std::uint64_t seed, const JobInputs& in, double spm) {
    std::ostringstream out;
    out.precision(17);
    out << "seed " << seed << ": saw " << in.saw_width << " start " << in.start_x << " cuts "
        << in.cuts << " pin " << in.pin_width << " cut " << in.cut_width << " fit " << in.fit
        << " board " << (in.board == Board::a ? "a" : "b") << " steps/mm " << spm;
    return out.str();
}

// Checks one board of a job against the drawing, and its fingers in the mate's slots.
void check_joint(const JobPlan& a, const JobPlan& b, Counts& counts,
                 std::vector<std::string>& faults) {
    const JobInputs& in = a.inputs();
    const double step = 1 / a.steps_per_mm();
    const double tiny = 1e-9;
    const Drawn da = drawn(a.inputs());
    const Drawn db = drawn(b.inputs());
    const Sawn sa = saw_board(a);
    const Sawn sb = saw_board(b);
    counts.passes += sa.passes + sb.passes;
    for (const Sawn* s : {&sa, &sb}) {
        for (const std::string& f : s->faults) {
            faults.push_back(f);
            if (f.starts_with("0-step")) ++counts.zero_passes;
            if (f.starts_with("drift")) ++counts.drift;
        }
    }
    // A wall between two passes splits a slot in two; a lost slot merges two.
    for (const auto& [sawn, want, name] :
         {std::tuple{&sa, &da, "A"}, std::tuple{&sb, &db, "B"}}) {
        if (sawn->cuts.size() != want->slots.size()) {
            ++counts.walls;
            faults.push_back(std::string("board ") + name + ": " +
                             std::to_string(sawn->cuts.size()) + " cuts for " +
                             std::to_string(want->slots.size()) + " slots");
            return;
        }
        counts.slots += std::int64_t(want->slots.size());
        for (std::size_t i = 0; i < want->slots.size(); ++i) {
            const Interval& got = sawn->cuts[i];
            Interval w = want->slots[i];
            // An open slot narrower than the saw is cut by one pass at the edge.
            if (want->open[i]) w.right = std::max(w.right, in.saw_width);
            const bool last_b = name == std::string("B") && i + 1 == want->slots.size();
            bool bad = want->open[i] ? got.left != 0 : std::fabs(got.left - w.left) > step / 2 + tiny;
            if (last_b) {
                // Cleared to the board's end, at most a step beyond the drawing.
                bad = bad || got.right < want->end - tiny ||
                      got.right > std::max(w.right + step / 2, want->end + step) + tiny;
            } else {
                bad = bad || std::fabs(got.right - w.right) > step / 2 + tiny;
            }
            if (bad) {
                ++counts.edges;
                std::ostringstream f;
                f.precision(10);
                f << "board " << name << " slot " << i + 1 << ": [" << got.left << ", " << got.right
                  << "] for [" << w.left << ", " << w.right << "]";
                faults.push_back(f.str());
            }
        }
    }
    // The play beside every finger: half the fit on each side within a step (two edges,
    // each within half a step), and more than none wherever the fit is a step or more.
    const double side = in.fit / 2;
    const auto play = [&](double got, const char* where, std::size_t k, double wanted) {
        ++counts.fingers;
        const bool wrong = std::fabs(got - wanted) >= step + tiny;
        const bool lost = side >= step && got <= tiny;
        if (wrong || lost) {
            ++counts.lost_fit;
            std::ostringstream f;
            f.precision(10);
            f << where << " " << k << ": play " << got << " for " << wanted;
            faults.push_back(f.str());
        }
    };
    const std::vector<Interval> fa = fingers(sa.cuts, da.end);  // board A's wood
    const std::vector<Interval> fb = fingers(sb.cuts, db.end);
    const bool a_open = da.open[0];
    // An open first slot of board A narrower than the saw is cut saw wide: its finger is
    // that much narrower.
    const double widened = a_open ? std::max(0.0, in.saw_width - da.slots[0].right) : 0.0;
    const std::size_t e = db.slots.size() - std::size_t(in.cuts);  // board B's edge slot
    // Board A's fingers in board B's slots.
    if (e == 1) play(sb.cuts[0].right - fa[0].right, "A edge finger", 0, side);
    for (std::size_t j = 0; j < std::size_t(in.cuts); ++j) {
        const Interval& slot = sb.cuts[j + e];
        const Interval& finger = fa[j + 1];
        play(finger.left - slot.left, "A finger left", j, side + (j == 0 ? widened : 0));
        if (j + 1 < std::size_t(in.cuts))
            play(slot.right - finger.right, "A finger right", j, side);
    }
    // Board B's fingers in board A's slots (an open slot narrower than the saw is wider).
    for (std::size_t j = 0; j < std::size_t(in.cuts); ++j) {
        const Interval& slot = sa.cuts[j];
        const Interval& finger = fb[j + e];
        if (!(j == 0 && a_open)) play(finger.left - slot.left, "B finger left", j, side);
        play(slot.right - finger.right, "B finger right", j, side + (j == 0 ? widened : 0));
    }
}

TEST(JointProperty, RandomJobsLeaveNoWallNoLostFitNoDrift) {
    const std::int64_t jobs = env_number("KERF_JOINT_JOBS", 1000);
    const std::uint64_t first_seed = std::uint64_t(env_number("KERF_JOINT_SEED", 1));
    const double steps_revs[] = {200, 400, 1600, 3200, 5000, 7};
    const double mm_revs[] = {8, 5, 1.25, 1.5875, 2, 3.175, 25.4};
    Counts counts;
    std::int64_t failed = 0;
    for (std::int64_t job = 0; job < jobs; ++job) {
        const std::uint64_t seed = first_seed + std::uint64_t(job);
        std::mt19937_64 rng(seed);
        const LengthUnit unit = rng() % 3 == 0 ? LengthUnit::inch : LengthUnit::mm;
        const double spm = steps_revs[rng() % 6] / mm_revs[rng() % 7];
        const Typed saw = typed(rng, 1.5, 5, unit);
        const Typed cut = typed(rng, saw.mm * 0.8, saw.mm * 6, unit);
        const Typed pin = typed(rng, saw.mm * 0.8, saw.mm * 6, unit);
        const Typed start = rng() % 4 == 0 ? Typed{0, "0"} : typed(rng, 0, 30, unit);
        const Typed fit = rng() % 3 == 0 ? Typed{0, "0"} : typed(rng, 0, 0.8, unit);
        JobInputs in{saw.mm,     start.mm, int(1 + rng() % 30), pin.mm, cut.mm,
                     rng() % 2 ? Board::a : Board::b, fit.mm, unit};
        ++counts.jobs;
        auto made = JobPlan::make(in, spm);
        if (std::holds_alternative<Text>(made)) {
            ++counts.refused;
            continue;
        }
        const JobPlan plan = std::get<JobPlan>(std::move(made));
        auto mate_made = JobPlan::make(mate_of(in), spm);
        std::vector<std::string> faults;
        if (!std::holds_alternative<JobPlan>(mate_made)) {
            faults.push_back("the mate is refused: " + std::get<Text>(mate_made).english());
        } else {
            const JobPlan mate = std::get<JobPlan>(std::move(mate_made));
            if (in.board == Board::a) {
                check_joint(plan, mate, counts, faults);
            } else {
                check_joint(mate, plan, counts, faults);
            }
        }
        if (unit == LengthUnit::inch) {
            // The same job typed in millimetres: the same steps.
            JobInputs typed_mm = in;
            typed_mm.saw_width = *parse_decimal(saw.text_mm);
            typed_mm.cut_width = *parse_decimal(cut.text_mm);
            typed_mm.pin_width = *parse_decimal(pin.text_mm);
            typed_mm.start_x = *parse_decimal(start.text_mm);
            typed_mm.fit = *parse_decimal(fit.text_mm);
            auto other = JobPlan::make(typed_mm, spm);
            bool same = std::holds_alternative<JobPlan>(other);
            if (same) {
                const JobPlan& p = std::get<JobPlan>(other);
                same = p.stage_count() == plan.stage_count();
                for (std::int64_t n = 1; same && n < plan.stage_count(); ++n)
                    same = p.stage(n).at_steps == plan.stage(n).at_steps;
            }
            if (!same) {
                ++counts.inches;
                faults.push_back("typed in mm, the job has other steps");
            }
        }
        if (!faults.empty()) {
            ++failed;
            if (failed <= 20) {
                std::string all;
                for (const std::string& f : faults) all += "\n  " + f;
                ADD_FAILURE() << describe(seed, in, spm) << all;
            }
        }
    }
    std::cout << "joints: " << counts.jobs << " jobs (" << counts.refused << " refused, " << failed
              << " failing), "
              << counts.passes << " saw passes, " << counts.slots << " slots, " << counts.fingers
              << " finger sides; walls " << counts.walls << ", misplaced edges " << counts.edges
              << ", lost or doubled fit " << counts.lost_fit << ", 0-step passes "
              << counts.zero_passes << ", drift " << counts.drift << ", inch/mm differences "
              << counts.inches << "\n";
    EXPECT_EQ(failed, 0);
    // The generator must make mostly jobs that run: refusals test nothing here.
    EXPECT_LT(counts.refused * 2, counts.jobs);
}

// ---- Every spacing: the slots the designer drew, cut within half a step ---------------

// The slots of one board as drawn from board A's designed slots: board A's widened by
// half the fit, board B's where board A has its fingers. open: at the reference edge (cut
// from 0); runs_off: open on the far end (cut at least to the board's end).
struct DrawnSlot {
    Interval at;
    bool open = false;
    bool runs_off = false;
};

std::vector<DrawnSlot> drawn_slots(const std::vector<SlotSpan>& a, double width, Board board,
                                   double fit) {
    const double q = fit / 4;
    const double tol = 1e-5;
    const bool open = a.front().from - q <= tol;
    const bool open_far = a.back().to() >= width - tol;
    std::vector<DrawnSlot> out;
    if (board == Board::a) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            const bool first_open = i == 0 && open;
            out.push_back({{first_open ? 0 : a[i].from - q, a[i].to() + q},
                           first_open,
                           i + 1 == a.size() && open_far});
        }
        return out;
    }
    if (!open) out.push_back({{0, a.front().from + q}, true, false});
    for (std::size_t i = 0; i + 1 < a.size(); ++i)
        out.push_back({{a[i].to() - q, a[i + 1].from + q}, false, false});
    if (!open_far) out.push_back({{a.back().to() - q, width + q}, false, true});
    return out;
}

// A random joint of one spacing kind, typed in mm with two decimals.
LayoutRequest random_layout(std::mt19937_64& rng, double saw, int kind) {
    const auto uniform = [&](double low, double high) {
        return std::round(std::uniform_real_distribution<double>(low, high)(rng) * 100) / 100;
    };
    LayoutRequest r;
    const EdgeStyle edges[] = {EdgeStyle::finger, EdgeStyle::slot, EdgeStyle::centred};
    r.edges = edges[rng() % 3];
    const double part = uniform(saw * 1.3, saw * 5);
    const int fingers = 2 + int(rng() % 12);
    switch (kind) {
        case 0:  // equal, from a number of fingers
            r.board_width = uniform(part * 3, part * 30);
            r.fingers = fingers;
            break;
        case 1:  // equal, from a finger width: centred, or a board of a whole number of parts
            r.finger_width = part;
            r.board_width = r.edges == EdgeStyle::centred ? uniform(part * 3, part * 30)
                                                          : part * double(2 * fingers + 1);
            break;
        case 2:  // graduated
            r.spacing = SpacingKind::graduated;
            r.board_width = part * double(2 * fingers + 1);
            r.fingers = fingers;
            r.grows = rng() % 2 ? Grows::slots : Grows::fingers;
            r.grows_from = rng() % 2 ? GrowsFrom::edge : GrowsFrom::centre;
            r.step = uniform(-part / 8, part / 4);
            break;
        default: {  // a free list: fingers and slots of any width, either edge open or not
            r.spacing = SpacingKind::free;
            double at = rng() % 3 == 0 ? 0 : uniform(saw * 1.2, saw * 6);
            const int slots = 1 + int(rng() % 15);
            for (int i = 0; i < slots; ++i) {
                const double width = uniform(saw * 1.2, saw * 6);
                r.free_slots.push_back({at, width});
                at += width + uniform(saw * 1.2, saw * 6);
            }
            r.board_width = rng() % 3 == 0 ? r.free_slots.back().to() : at;
            std::shuffle(r.free_slots.begin(), r.free_slots.end(), rng);
            break;
        }
    }
    return r;
}

TEST(JointProperty, EverySpacingCutsItsDesignedSlots) {
    const std::int64_t jobs = env_number("KERF_JOINT_JOBS", 1000);
    const std::uint64_t first_seed = std::uint64_t(env_number("KERF_JOINT_SEED", 1));
    const double spms[] = {25, 40, 1000, 200.0 / 1.5875, 5000.0 / 3.175, 3.5};
    const char* kinds[] = {"equal by count", "equal by width", "graduated", "free"};
    std::int64_t refused = 0, failed = 0, checked_slots = 0, same_as_fields = 0;
    for (std::int64_t job = 0; job < jobs; ++job) {
        const std::uint64_t seed = first_seed + std::uint64_t(job);
        std::mt19937_64 rng(seed);
        const int kind = int(job % 4);
        const double spm = spms[rng() % std::size(spms)];
        const double saw = std::round(std::uniform_real_distribution<double>(1.5, 5)(rng) * 100) / 100;
        const double fit = rng() % 3 == 0 ? 0 : std::round(std::uniform_real_distribution<double>(0, 0.8)(rng) * 100) / 100;
        const LayoutRequest request = random_layout(rng, saw, kind);
        const auto laid = lay_out(request, [](double mm) { return std::to_string(mm); });
        std::vector<std::string> faults;
        const auto fault = [&](const std::string& text) { faults.push_back(text); };
        if (const Text* refusal = std::get_if<Text>(&laid)) {
            ++refused;
            // Graduated steps and tight free lists may be refused; an equal layout of a
            // board made for it never is.
            if (kind < 2) fault("layout refused: " + refusal->english());
        } else {
            const Layout& layout = std::get<Layout>(laid);
            for (const Board board : {Board::a, Board::b}) {
                const JobInputs in = inputs_of_layout(layout, saw, fit, board, LengthUnit::mm);
                auto made = JobPlan::make(in, spm);
                if (const Text* refusal = std::get_if<Text>(&made)) {
                    // Both boards are judged together: board B is never refused alone.
                    if (board == Board::a) ++refused;
                    if (board == Board::b) fault("board B refused: " + refusal->english());
                    break;
                }
                const JobPlan plan = std::get<JobPlan>(std::move(made));
                const Sawn sawn = saw_board(plan);
                for (const std::string& f : sawn.faults) fault(f);
                const std::vector<DrawnSlot> want =
                    drawn_slots(layout.slots, layout.board_width, board, fit);
                const char* name = board == Board::a ? "A" : "B";
                if (sawn.cuts.size() != want.size()) {
                    fault(std::string("board ") + name + ": " + std::to_string(sawn.cuts.size()) +
                          " cuts for " + std::to_string(want.size()) + " slots");
                    continue;
                }
                const double half = 0.5 / spm + 1e-9;
                for (std::size_t i = 0; i < want.size(); ++i) {
                    const Interval& got = sawn.cuts[i];
                    Interval w = want[i].at;
                    if (want[i].open) w.right = std::max(w.right, saw);
                    bool bad = want[i].open ? got.left != 0 : std::fabs(got.left - w.left) > half;
                    if (want[i].runs_off) {
                        bad = bad || got.right < layout.board_width - 1e-9 ||
                              got.right > std::max(w.right + half, layout.board_width + 1 / spm) + 1e-9;
                    } else {
                        bad = bad || std::fabs(got.right - w.right) > half;
                    }
                    ++checked_slots;
                    if (bad) {
                        std::ostringstream f;
                        f.precision(10);
                        f << "board " << name << " slot " << i + 1 << ": [" << got.left << ", "
                          << got.right << "] for [" << w.left << ", " << w.right << "]";
                        fault(f.str());
                    }
                }
                // Where the five fields are the joint, they plan the very same moves.
                if (layout.classic_exact) {
                    JobInputs listed = in;
                    listed.slots = layout.slots;
                    listed.board_width = layout.board_width;
                    auto other = JobPlan::make(listed, spm);
                    bool same = std::holds_alternative<JobPlan>(other);
                    if (same) {
                        const JobPlan& p = std::get<JobPlan>(other);
                        same = p.stage_count() == plan.stage_count();
                        for (std::int64_t n = 1; same && n < plan.stage_count(); ++n)
                            same = p.stage(n).at_steps == plan.stage(n).at_steps;
                    }
                    if (!same) fault("the fields and the slot list plan different moves");
                    ++same_as_fields;
                }
            }
        }
        if (!faults.empty()) {
            ++failed;
            if (failed <= 20) {
                std::string all;
                for (const std::string& f : faults) all += "\n  " + f;
                ADD_FAILURE() << "seed " << seed << " (" << kinds[kind] << ", saw " << saw
                              << ", fit " << fit << ", steps/mm " << spm << ")" << all;
            }
        }
    }
    std::cout << "spacings: " << jobs << " jobs (" << refused << " refused, " << failed
              << " failing), " << checked_slots << " slots checked, " << same_as_fields
              << " boards also planned from the fields\n";
    EXPECT_EQ(failed, 0);
    EXPECT_LT(refused * 2, jobs);
}

}  // namespace
}  // namespace kerf
