// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The cache of step-signal files: a file is replayed only for the step count and settings
// it was built for, and only while the disk still holds what was written.

#include "move_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/odd_files.h"
#include "support/scratch_dir.h"
#include "synthesis/move.h"
#include "synthesis/planner.h"

namespace kerf {
namespace {

namespace fs = std::filesystem;

// 40 steps per mm, short ramps: files of a few thousand frames.
MotionSettings fast() {
    MotionSettings s;
    s.f_min = 1000;
    s.f_max = 20000;
    s.t_ramp = 0.01;
    s.steps_rev = 200;
    s.mm_rev = 5;
    return s;
}

void write_move(double mm, const MotionSettings& s, const std::string& file) {
    MoveRequest request;
    request.distance_mm = mm;
    request.settings = s;
    request.file = file;
    QuietSteps steps;
    ASSERT_EQ(run_move(request, steps).end, MoveResult::End::written);
}

class MoveCacheTest : public testing::Test {
  protected:
    test::ScratchDir dir;
    MoveCache cache{dir.path().string(),
                    {dir.file("Start.wav"), dir.file("Fillcut.wav"), dir.file("Pin.wav"),
                     dir.file("Home.wav")}};
};

TEST_F(MoveCacheTest, RecordedFileIsUsableForItsKeyOnly) {
    const CacheKey key = cache_key(2, fast());
    write_move(2, fast(), cache.path(CacheSlot::pin));
    EXPECT_FALSE(cache.usable(CacheSlot::pin, key));  // nothing recorded yet
    ASSERT_TRUE(cache.record(CacheSlot::pin, key));
    EXPECT_TRUE(cache.usable(CacheSlot::pin, key));
    // The same steps by another distance share the file; other steps do not.
    EXPECT_TRUE(cache.usable(CacheSlot::pin, cache_key(2.001, fast())));
    EXPECT_FALSE(cache.usable(CacheSlot::fill, key));
    std::string why;
    EXPECT_FALSE(cache.usable(CacheSlot::pin, cache_key(3, fast()), &why));
    EXPECT_NE(why.find("another distance"), std::string::npos) << why;
    // A mismatch forgets the record: the file is rebuilt before it plays again.
    EXPECT_FALSE(cache.usable(CacheSlot::pin, key));
}

// Two distances share a file only when the planner makes the same pulses of them: halves
// round up as in the planner (1.5 steps are 2 pulses, 2.5 steps are 3), so a file of 3
// pulses is never replayed for a move of 2.
TEST_F(MoveCacheTest, FilesAreSharedOnlyByMovesOfTheSamePulses) {
    const double mm_per_step = 1.0 / 40;
    write_move(2.5 * mm_per_step, fast(), cache.path(CacheSlot::home));
    ASSERT_TRUE(cache.record(CacheSlot::home, cache_key(2.5 * mm_per_step, fast())));
    EXPECT_FALSE(cache.usable(CacheSlot::home, cache_key(1.5 * mm_per_step, fast())));
    for (const double steps : {0.5, 1.5, 2.5, 13.5, 14.4})
        EXPECT_EQ(cache_key(steps * mm_per_step, fast()).steps, std::int64_t(target_pulses(steps)))
            << steps << " steps";
}

TEST_F(MoveCacheTest, OtherSettingsNeverMatch) {
    const CacheKey key = cache_key(2, fast());
    write_move(2, fast(), cache.path(CacheSlot::start));
    ASSERT_TRUE(cache.record(CacheSlot::start, key));
    MotionSettings slower = fast();
    slower.f_max = 10000;
    EXPECT_FALSE(cache.usable(CacheSlot::start, cache_key(2, slower)));
}

// A file replaced behind the program's back is never played.
struct Replacement {
    const char* name;
    void (*replace)(const std::string& path);
};

class ReplacedFileTest : public MoveCacheTest, public testing::WithParamInterface<Replacement> {};

TEST_P(ReplacedFileTest, IsRebuiltNotPlayed) {
    const std::string path = cache.path(CacheSlot::home);
    const CacheKey key = cache_key(5, fast());
    write_move(5, fast(), path);
    ASSERT_TRUE(cache.record(CacheSlot::home, key));
    GetParam().replace(path);
    std::string why;
    EXPECT_FALSE(cache.usable(CacheSlot::home, key, &why));
    EXPECT_FALSE(why.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplacedFileTest,
    testing::Values(
        Replacement{"OtherPulseCount", [](const std::string& p) { write_move(4, fast(), p); }},
        Replacement{"OtherSettings",
                    [](const std::string& p) {
                        MotionSettings s = fast();
                        s.f_max = 15000;  // same steps, other frames
                        write_move(5, s, p);
                    }},
        Replacement{"Truncated",
                    [](const std::string& p) { fs::resize_file(p, fs::file_size(p) / 2); }},
        Replacement{"NotAWav", [](const std::string& p) { std::ofstream(p) << "RIFF? no."; }},
        Replacement{"Removed", [](const std::string& p) { fs::remove(p); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Replaced by something that is not a plain file: refused at once, by name, never opened
// so that it waits (a pipe once froze the window here).
TEST_F(MoveCacheTest, SomethingElseUnderTheNameIsRebuiltWithoutWaiting) {
    for (const test::OddKind kind : test::kOddKinds) {
        SCOPED_TRACE(test::odd_name(kind));
        const std::string path = cache.path(CacheSlot::home);
        const CacheKey key = cache_key(5, fast());
        write_move(5, fast(), path);
        ASSERT_TRUE(cache.record(CacheSlot::home, key));
        fs::remove(path);
        const std::string pipe = test::make_odd_file(kind, path);
        test::PipeWatch watch({pipe});
        std::string why;
        EXPECT_FALSE(cache.usable(CacheSlot::home, key, &why));
        EXPECT_FALSE(watch.released()) << "the cache waited on the pipe";
        EXPECT_NE(why.find(kind == test::OddKind::folder ? "is a folder" : "is not a plain file"),
                  std::string::npos)
            << why;
        fs::remove(path);
        if (!pipe.empty()) fs::remove(pipe);
    }
}

TEST_F(MoveCacheTest, InvalidateAllDeletesTheFourFilesAndForgets) {
    const CacheKey key = cache_key(1, fast());
    write_move(1, fast(), cache.path(CacheSlot::fill));
    ASSERT_TRUE(cache.record(CacheSlot::fill, key));
    EXPECT_TRUE(cache.invalidate_all().empty());
    EXPECT_FALSE(fs::exists(cache.path(CacheSlot::fill)));
    write_move(1, fast(), cache.path(CacheSlot::fill));  // the same file again
    EXPECT_FALSE(cache.usable(CacheSlot::fill, key));    // but nothing says what it is for
}

TEST_F(MoveCacheTest, RecordRefusesAFileThatCannotBeReadBack) {
    std::ofstream(cache.path(CacheSlot::start)) << "junk";
    std::string why;
    EXPECT_FALSE(cache.record(CacheSlot::start, cache_key(1, fast()), &why));
    EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace kerf

namespace kerf {
namespace {

// Moves of equal step counts share a file, another count gets its own: the fill moves of
// a job alternate between two counts and neither rebuilds the other's file.
TEST_F(MoveCacheTest, EachStepCountOfAKindHasItsOwnFile) {
    const CacheFile first = cache.file_for(CacheSlot::fill, 57);
    const CacheFile second = cache.file_for(CacheSlot::fill, 56);
    EXPECT_EQ(cache.path(first), dir.file("Fillcut.wav"));
    EXPECT_EQ(cache.path(second), dir.file("Fillcut-2.wav"));
    EXPECT_EQ(cache.file_for(CacheSlot::fill, 57), first);
    EXPECT_EQ(cache.file_for(CacheSlot::fill, 56), second);
    // Other kinds keep their own first names.
    EXPECT_EQ(cache.path(cache.file_for(CacheSlot::pin, 57)), dir.file("Pin.wav"));

    MotionSettings s = fast();
    const auto key_of = [&](std::int64_t steps) {
        return cache_key(distance_for_steps(steps, s), s);
    };
    write_move(distance_for_steps(57, s), s, cache.path(first));
    write_move(distance_for_steps(56, s), s, cache.path(second));
    ASSERT_TRUE(cache.record(first, key_of(57)));
    ASSERT_TRUE(cache.record(second, key_of(56)));
    EXPECT_TRUE(cache.usable(cache.file_for(CacheSlot::fill, 57), key_of(57)));
    EXPECT_TRUE(cache.usable(cache.file_for(CacheSlot::fill, 56), key_of(56)));

    // More counts than files: the one used longest ago goes to the new count, unrecorded.
    for (std::int64_t steps = 100; steps < 100 + kFilesPerKind - 2; ++steps)
        cache.file_for(CacheSlot::fill, steps);
    cache.file_for(CacheSlot::fill, 57);  // used again: not the oldest any more
    const CacheFile reused = cache.file_for(CacheSlot::fill, 999);
    EXPECT_EQ(reused, second);
    EXPECT_FALSE(cache.usable(reused, key_of(999)));
    EXPECT_TRUE(cache.usable(cache.file_for(CacheSlot::fill, 57), key_of(57)));

    // New settings: every file of every name goes.
    EXPECT_TRUE(cache.invalidate_all().empty());
    EXPECT_FALSE(fs::exists(dir.file("Fillcut.wav")));
    EXPECT_FALSE(fs::exists(dir.file("Fillcut-2.wav")));
    EXPECT_EQ(cache.path(cache.file_for(CacheSlot::fill, 56)), dir.file("Fillcut.wav"));
}

}  // namespace
}  // namespace kerf
