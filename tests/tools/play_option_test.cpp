// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// --play in every build. The commands that play live in the player module, which the tool
// loads only when one of them runs: a file that cannot be played is refused with status 2;
// a tool without its module (a build without the window, or the module gone) says why,
// with status 1; and every other command starts without the sound libraries.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "process.h"

namespace kerf {
namespace {

namespace fs = std::filesystem;
using test::run_program;
using test::run_signal_tool;
using test::ScratchDir;

std::string junk_wav(const ScratchDir& dir) {
    std::ofstream junk(dir.file("junk.wav"), std::ios::binary);
    junk << "RIFF....WAVEjunk";
    return dir.file("junk.wav");
}

TEST(PlayOption, RefusesWhatItCannotPlay) {
    ScratchDir dir;
    for (const std::string& file : {junk_wav(dir), dir.file("missing.wav")}) {
        SCOPED_TRACE(file);
        const auto run = run_signal_tool({"--play", file});
        EXPECT_TRUE(run.out.empty()) << run.out;
#ifdef KERF_TOOL_PLAY
        EXPECT_EQ(run.exit_status, 2);
        EXPECT_NE(run.err.find(file), std::string::npos) << run.err;
#else
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_NE(run.err.find("--play is not available: this build of the tool has no sound "
                               "player"),
                  std::string::npos)
            << run.err;
#endif
    }
}

TEST(PlayOption, IsExplainedInTheHelp) {
    const auto run = run_signal_tool({"--help"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_NE(run.out.find("--play FILE"), std::string::npos);
}

// The tool copied to a folder of its own, where its run path finds no module.
TEST(PlayOption, WithoutThePlayerModuleTheRestStillWorks) {
    ScratchDir dir;
    const std::string tool = dir.file("kerfplanner-signal");
    fs::copy_file(KERF_SIGNAL_TOOL, tool);

    const auto play = run_program(tool, {"--play", junk_wav(dir)});
    EXPECT_EQ(play.exit_status, 1);
    EXPECT_TRUE(play.out.empty()) << play.out;
    EXPECT_NE(play.err.find("--play is not available: "), std::string::npos) << play.err;
#ifdef KERF_TOOL_PLAY
    EXPECT_NE(play.err.find("kerfplanner-signal-player.so"), std::string::npos) << play.err;
#endif

    const auto help = run_program(tool, {"--help"});
    EXPECT_EQ(help.exit_status, 0) << help.err;
    EXPECT_NE(help.out.find("--play FILE"), std::string::npos);

    const auto move = run_program(tool, {"--distance", "1", "--output", dir.file("one.wav")});
    EXPECT_EQ(move.exit_status, 0) << move.err;
    EXPECT_NE(move.out.find("pulses=1000 "), std::string::npos) << move.out;
}

// The dynamic loader names every library it loads (LD_DEBUG=files), also those loaded
// while the program runs.
TEST(PlayOption, OnlyPlayingLoadsTheSoundLibraries) {
    ScratchDir dir;
    const std::string wav = dir.file("one.wav");
    ASSERT_EQ(run_signal_tool({"--distance", "1", "--output", wav}).exit_status, 0);
    const std::vector<std::vector<std::string>> quick = {
        {"--help"}, {"--version"}, {"--count", wav}, {"--distance", "1", "--output", wav}};
    for (const auto& args : quick) {
        SCOPED_TRACE(args.front());
        const auto run = run_signal_tool(args);
        ASSERT_EQ(run.exit_status, 0) << run.err;
        const auto traced = run_program(KERF_SIGNAL_TOOL, args, {"LD_DEBUG=files"});
        ASSERT_NE(traced.err.find("libstdc++"), std::string::npos) << "no trace: " << traced.err;
        EXPECT_EQ(traced.err.find("libQt6"), std::string::npos) << traced.err;
        EXPECT_EQ(traced.err.find("kerfplanner-signal-player"), std::string::npos);
    }
#ifdef KERF_TOOL_PLAY
    const auto play = run_program(KERF_SIGNAL_TOOL, {"--play", junk_wav(dir)}, {"LD_DEBUG=files"});
    EXPECT_EQ(play.exit_status, 2);
    EXPECT_NE(play.err.find("libpulse"), std::string::npos) << play.err;
#endif
}

}  // namespace
}  // namespace kerf
