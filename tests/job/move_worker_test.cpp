// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The worker thread of moves: it runs the moves in order, a new move never renders or
// writes while an earlier (stopped) one still runs, a stop ends a long plan at once,
// nothing a move meets escapes the thread, and shutdown joins it.

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "move_worker.h"
#include "synthesis/move.h"
#include "synthesis/planner.h"
#include "recording_steps.h"
#include "scratch_dir.h"
#include "synthesis/wav_reader.h"

namespace kerf {
namespace {

using test::Event;
using test::RecordingSteps;
using test::ScratchDir;

MoveRequest request(double distance, const std::string& file) {
    MoveRequest r;
    r.distance_mm = distance;
    r.file = file;
    return r;
}

// Waits until the worker has nothing left to do; a hang guard, not a time limit.
bool all_ended(const MoveWorker& worker) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (!worker.idle()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A stop set from another thread while one long planning pass runs (100000 mm: about
// ten thousand seconds of signal per pass) ends that pass, not only the next one. The
// slack is generous: a pass that ran to its end would take many times longer.
TEST(MoveWorker, StopDuringALongPlanningPassEndsIt) {
    std::atomic<bool> stop{false};
    const MotionSettings s;
    std::thread stopper([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stop = true;
    });
    const auto started = std::chrono::steady_clock::now();
    const Plan plan = plan_move(wanted_steps(100000, s), s, stop);
    const auto took = std::chrono::steady_clock::now() - started;
    stopper.join();
    EXPECT_TRUE(plan.cancelled);
    EXPECT_EQ(plan.passes, 1);
    EXPECT_LT(took, std::chrono::seconds(20));
}

// The same through the worker: a stopped 100000 mm move gives the thread back at once,
// and the next move is made without waiting for the stopped one's plan.
TEST(MoveWorker, AStoppedHugeMoveFreesTheWorkerForTheNext) {
    ScratchDir dir;
    MoveWorker worker;
    auto huge_steps = std::make_shared<RecordingSteps>();
    auto next_steps = std::make_shared<RecordingSteps>();
    MoveRequest huge = request(100000, dir.file("Home.wav"));
    const StopFlag stop = huge.stop;
    worker.submit(huge, huge_steps);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // well into the first pass
    const auto stopped = std::chrono::steady_clock::now();
    stop->store(true);
    worker.submit(request(1, dir.file("Start.wav")), next_steps);
    ASSERT_TRUE(next_steps->wait_for("done", 60));
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(10));
    EXPECT_EQ(count_pulses(read_wav(dir.file("Start.wav"))), 1000);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"Start.wav"});
}

// Shutdown stops the move in progress and joins the thread; later moves are refused.
TEST(MoveWorker, ShutdownStopsAndJoins) {
    ScratchDir dir;
    MoveWorker worker;
    auto steps = std::make_shared<RecordingSteps>();
    worker.submit(request(100000, dir.file("Pin.wav")), steps);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto started = std::chrono::steady_clock::now();
    worker.shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_TRUE(worker.idle());
    EXPECT_FALSE(worker.submit(request(1, dir.file("Start.wav")), steps));
    EXPECT_TRUE(dir.names().empty());
}

TEST(MoveWorker, WritesTheFileOnItsOwnThread) {
    ScratchDir dir;
    MoveWorker worker;
    auto steps = std::make_shared<RecordingSteps>();
    worker.submit(request(12.7, dir.file("Start.wav")), steps);
    ASSERT_TRUE(all_ended(worker));
    const std::vector<Event> events = steps->events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, "done");
    EXPECT_EQ(events.back().pulses, 12700);
    for (const Event& e : events) EXPECT_NE(e.thread, std::this_thread::get_id());
    EXPECT_EQ(count_pulses(read_wav(dir.file("Start.wav"))), 12700);
}

// The first move is stopped while it is busy, and a second one is started at once: the
// second makes no step before the first has ended, then runs to its end.
TEST(MoveWorker, SecondMoveWaitsForTheStoppedFirst) {
    ScratchDir dir;
    MoveWorker worker;
    auto first_steps = std::make_shared<RecordingSteps>();
    auto second_steps = std::make_shared<RecordingSteps>();
    MoveRequest first = request(100, dir.file("Fillcut.wav"));
    const StopFlag first_stop = first.stop;
    std::atomic<bool> second_started_early{false};
    std::atomic<bool> first_returned{false};

    // Inside the first move's phase 1 step (the first worker is busy): stop it, start the
    // second, and give the second ample time to show itself if it did not wait.
    first_steps->on_event = [&](const Event& e) {
        if (e.kind != "banner" || e.text != "Calculating phase 1 of 3") return;
        first_stop->store(true);
        worker.submit(request(1, dir.file("Home.wav")), second_steps);
        if (second_steps->wait_for("banner", 0.5)) second_started_early = true;
        first_returned = true;
    };
    second_steps->on_event = [&](const Event&) {
        if (!first_returned) second_started_early = true;
    };
    worker.submit(first, first_steps);
    ASSERT_TRUE(all_ended(worker));

    EXPECT_FALSE(second_started_early);
    EXPECT_EQ(first_steps->kinds(), std::vector<std::string>{"banner"});
    const std::vector<Event> second = second_steps->events();
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.back().kind, "done");
    EXPECT_EQ(count_pulses(read_wav(dir.file("Home.wav"))), 1000);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"Home.wav"});
}

// Moves started back to back run one after the other, in the order they were started.
TEST(MoveWorker, MovesRunOneAtATimeInOrder) {
    ScratchDir dir;
    MoveWorker worker;
    RecordingSteps shared;  // every move's steps, in the order they were made
    struct Tagged : MoveSteps {
        Tagged(RecordingSteps& to, std::string tag) : to(to), tag(std::move(tag)) {}
        RecordingSteps& to;
        std::string tag;
        void note(const char* step) { to.log(Text{"%1 %2", {tag, step}}, false); }
        void no_movement() override { note("no_movement"); }
        // A step that takes a while, as on a busy window: a move that did not wait for
        // the one before would show its steps among the other's.
        void banner(const Text&) override {
            note("banner");
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        void writer_start() override { note("writer_start"); }
        void progress() override {}
        void done(const std::string&, std::int32_t) override { note("done"); }
        void error(const Text&) override { note("error"); }
        void log(const Text&, bool) override { note("log"); }
    };
    const std::vector<std::pair<std::string, double>> moves = {
        {"a", 3.2}, {"b", 0.0001}, {"c", 1}, {"d", 12.7}};
    for (const auto& [tag, distance] : moves) {
        worker.submit(request(distance, dir.file(tag + ".wav")),
                   std::make_shared<Tagged>(shared, tag));
    }
    ASSERT_TRUE(all_ended(worker));

    std::string order;
    for (const Event& e : shared.events()) {
        const std::string tag = e.text.substr(0, 1);
        if (order.empty() || order.back() != tag[0]) order += tag;
    }
    EXPECT_EQ(order, "abcd");  // each move's steps together, in order
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.wav", "c.wav", "d.wav"}));
}

// A stop from the window's thread while the worker plans: the worker ends at its next
// test, shows nothing, and writes nothing.
TEST(MoveWorker, StopDuringPlanningShowsNothing) {
    ScratchDir dir;
    MoveWorker worker;
    auto steps = std::make_shared<RecordingSteps>();
    MoveRequest r = request(1000, dir.file("Pin.wav"));
    const StopFlag stop = r.stop;
    worker.submit(r, steps);
    stop->store(true);
    ASSERT_TRUE(all_ended(worker));
    EXPECT_TRUE(steps->events().empty());
    EXPECT_TRUE(dir.names().empty());
}

// Whatever a step throws ends the move with the error step; the thread never throws.
TEST(MoveWorker, ExceptionsStayOnTheWorker) {
    ScratchDir dir;
    MoveWorker worker;
    auto steps = std::make_shared<RecordingSteps>();
    steps->on_event = [](const Event& e) {
        if (e.kind == "banner") throw std::runtime_error("window went away");
    };
    worker.submit(request(1, dir.file("Start.wav")), steps);
    ASSERT_TRUE(all_ended(worker));
    const Event last = steps->events().back();
    EXPECT_EQ(last.kind, "error");
    EXPECT_NE(last.text.find("window went away"), std::string::npos) << last.text;
    EXPECT_TRUE(dir.names().empty());
}

}  // namespace
}  // namespace kerf
