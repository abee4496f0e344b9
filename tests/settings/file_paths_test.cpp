// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "file_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "scratch.h"
#include "synthesis/move.h"
#include "synthesis/wav_reader.h"

namespace kerf {
namespace {

namespace fs = std::filesystem;

// One case gives the two folders passed in and the paths expected back. data_prefix is the data
// folder with exactly one trailing slash, or empty when the data folder is empty.
struct Folders {
    std::string data;
    std::string config;
    std::string data_prefix;  // what the four WAV paths start with
    std::string ini;
    std::string own_folder;   // step_signal_folder(data)
};

// With this PrintTo, gtest names a failing case by its data folder instead of dumping the struct's
// bytes.
void PrintTo(const Folders& c, std::ostream* os) { *os << '"' << c.data << '"'; }

class FilePathsJoin : public testing::TestWithParam<Folders> {};

// Extra trailing slashes on a folder collapse to one ("…/.config//" gives
// "…/.config/Kerfplanner.ini"), the root "/" gives "/Kerfplanner.ini" rather than "//", and empty
// folders give bare relative names.
TEST_P(FilePathsJoin, JoinWithOneSlash) {
    const auto& c = GetParam();
    const FilePaths p = file_paths(c.data, c.config);
    EXPECT_EQ(p.fill_cut, c.data_prefix + "Fillcut.wav");
    EXPECT_EQ(p.home, c.data_prefix + "Home.wav");
    EXPECT_EQ(p.start, c.data_prefix + "Start.wav");
    EXPECT_EQ(p.pin, c.data_prefix + "Pin.wav");
    EXPECT_EQ(p.ini, c.ini);
    EXPECT_EQ(step_signal_folder(c.data), c.own_folder);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilePathsJoin,
    testing::Values(Folders{"/home/anna/.local/share", "/home/anna/.config",
                            "/home/anna/.local/share/", "/home/anna/.config/Kerfplanner.ini",
                            "/home/anna/.local/share/Kerfplanner"},
                    Folders{"/home/anna/.local/share/", "/home/anna/.config//",
                            "/home/anna/.local/share/", "/home/anna/.config/Kerfplanner.ini",
                            "/home/anna/.local/share/Kerfplanner"},
                    Folders{"/data with space", "/", "/data with space/", "/Kerfplanner.ini",
                            "/data with space/Kerfplanner"},
                    Folders{"/", "/", "/", "/Kerfplanner.ini", "/Kerfplanner"},
                    Folders{"", "", "", "Kerfplanner.ini", "Kerfplanner"}));

// Every callback does nothing except error, which keeps the English message so that the ASSERT on
// the move result can print why it failed.
class QuietMove : public MoveSteps {
  public:
    std::string failure;
    void no_movement() override {}
    void banner(const kerf::Text&) override {}
    void writer_start() override {}
    void progress() override {}
    void done(const std::string&, std::int32_t) override {}
    void error(const kerf::Text& message) override { failure = message.english(); }
    void log(const kerf::Text&, bool) override {}
};

// The way the window stores a move: its own folder below the shared data folder, created
// when needed, and the file named there. Files of the same names that lie in the shared
// folder itself belong to someone else and stay as they are.
TEST(StepSignalFolder, AMoveLandsInTheProgramsOwnFolderOnly) {
    test::ScratchDir share;
    const std::string foreign = "another program's sound";
    for (const char* name : {"Start.wav", "Fillcut.wav", "Pin.wav", "Home.wav"}) {
        // Same-named files are placed in the shared folder first, so any write that lands there
        // instead of the program's own folder shows up as changed content.
        test::write_all(share.file(name), foreign);
    }

    const std::string own = step_signal_folder(share.path().string());
    // The own folder must not exist yet, so that the call below is what creates it.
    ASSERT_FALSE(fs::exists(own));
    ASSERT_NO_THROW(ensure_folder(own));
    // The own folder is passed as the data folder, so all four WAV paths land directly in it.
    const FilePaths paths = file_paths(own, share.file("config"));
    for (const auto* file : {&paths.start, &paths.fill_cut, &paths.pin, &paths.home}) {
        EXPECT_EQ(fs::path(*file).parent_path(), fs::path(own)) << *file;
    }

    QuietMove steps;
    MoveRequest request;
    // The pulse count checked below for this one-millimetre move is 1000.
    request.distance_mm = 1;
    request.file = paths.start;
    const MoveResult result = run_move(request, steps);
    ASSERT_EQ(result.end, MoveResult::End::written) << steps.failure;
    // The file is read back through the shared folder, which confirms that the own folder is the
    // "Kerfplanner" subfolder.
    EXPECT_EQ(count_pulses(read_wav(share.file("Kerfplanner/Start.wav"))), 1000);

    for (const char* name : {"Start.wav", "Fillcut.wav", "Pin.wav", "Home.wav"}) {
        EXPECT_EQ(test::read_all(share.file(name)), foreign) << name;
    }
    // Exactly these five entries, listed alphabetically, must remain: the move created nothing
    // else in the shared folder.
    EXPECT_EQ(share.names(), (std::vector<std::string>{"Fillcut.wav", "Home.wav", "Kerfplanner",
                                                       "Pin.wav", "Start.wav"}));
}

// Calling it again, or with a trailing slash, must not throw; the call only makes sure the folder
// exists.
TEST(EnsureFolder, CreatesMissingParents) {
    test::ScratchDir dir;
    const auto deep = dir.file("a/b/c");
    ASSERT_NO_THROW(ensure_folder(deep));
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_NO_THROW(ensure_folder(deep)) << "an existing folder is fine";
    EXPECT_NO_THROW(ensure_folder(deep + "/"));
}

TEST(EnsureFolder, FailsWithTheFolderNamed) {
    test::ScratchDir dir;
    test::write_all(dir.file("plain"), "x");
    // The two bad paths are a plain file where the folder should be and a path that runs through
    // that file.
    for (const auto& bad : {dir.file("plain"), dir.file("plain/sub")}) {
        try {
            ensure_folder(bad);
            // ADD_FAILURE does not stop the test, so the loop still checks the second path.
            ADD_FAILURE() << "no error for " << bad;
        } catch (const std::runtime_error& e) {
            // The message has to contain the full failing path, not just its last component.
            EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace kerf

namespace kerf {
namespace {

// The manual installed under any prefix is found from the program's folder; without it, the
// source tree's (a program run from its build folder).
TEST(ManualFile, InstalledBesideTheProgramElseTheSourceTrees) {
    test::ScratchDir prefix;
    const fs::path bin = prefix.path() / "bin";
    fs::create_directories(bin);
    // With nothing installed under the prefix, manual_file falls back to the source tree's manual.
    const auto from_source = manual_file(bin.string());
    ASSERT_TRUE(from_source);
    EXPECT_TRUE(from_source->ends_with("docs/manual/index.html")) << *from_source;

    const fs::path installed = prefix.path() / "share/doc/kerfplanner/manual/index.html";
    fs::create_directories(installed.parent_path());
    test::write_all(installed.string(), "<html></html>");
    // An installed manual at share/doc/kerfplanner/manual/index.html beside bin takes precedence
    // over the source tree's copy.
    EXPECT_EQ(manual_file(bin.string()), installed.string());
    // A folder under the name is no manual.
    fs::remove(installed);
    fs::create_directory(installed);
    // A folder under that name is not accepted, so the source tree's manual is found again.
    EXPECT_EQ(manual_file(bin.string()), from_source);
}

}  // namespace
}  // namespace kerf
