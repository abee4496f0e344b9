// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// Injected faults: the disk fails while a step-signal file or the settings file is
// written (the fault shim, loaded with LD_PRELOAD, fails write, fsync or rename on the
// chosen file), or something that is not a plain file stands under the settings file's
// name. A clear error naming the file and the cause; no partial file under the real
// name and no temporary file left; the old settings file as it was; no move reported.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace kerf {
namespace {

namespace fs = std::filesystem;
using test::ScratchDir;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs a program with the shim and the fault's settings in its environment.
Outcome run_with_fault(std::vector<std::string> args, const std::vector<std::string>& fault_env) {
    ScratchDir capture;
    const std::string out = capture.file("out");
    const std::string err = capture.file("err");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("LD_PRELOAD", KERF_FAULT_SHIM, 1);
        // A sanitizer runtime of the program under test need not come first.
        ::setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
        for (const auto& kv : fault_env) ::putenv(const_cast<char*>(kv.c_str()));
        std::freopen(out.c_str(), "w", stdout);
        std::freopen(err.c_str(), "w", stderr);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(96);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    Outcome r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = read_all(out);
    r.err = read_all(err);
    return r;
}

struct Fault {
    const char* name;
    const char* call;  // write, fsync or rename
    int error;
    long after;  // write: bytes that succeed first
};

void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

std::vector<std::string> fault_env(const Fault& f, const std::string& path) {
    return {"KERF_FAULT_PATH=" + path, std::string("KERF_FAULT_CALL=") + f.call,
            "KERF_FAULT_ERRNO=" + std::to_string(f.error),
            "KERF_FAULT_AFTER=" + std::to_string(f.after)};
}

class WavFaults : public testing::TestWithParam<Fault> {};

// The move fails with the file's error; neither the new file nor an earlier move's file
// under the name is left to be played, and no success line is printed.
TEST_P(WavFaults, MoveFailsAndLeavesNoFile) {
    const Fault& f = GetParam();
    ScratchDir dir;
    const std::string file = dir.file("Fillcut.wav");
    std::ofstream(file) << "an earlier move's file";
    const Outcome r = run_with_fault({KERF_SIGNAL_TOOL, "--distance", "12.7", "--output", file},
                                 fault_env(f, "Fillcut.wav"));
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(std::strerror(f.error)), std::string::npos) << r.err;
    EXPECT_TRUE(dir.names().empty()) << "left: " << dir.names().front();
}

INSTANTIATE_TEST_SUITE_P(Faults, WavFaults,
                         testing::Values(Fault{"disk_full_at_once", "write", ENOSPC, 0},
                                         Fault{"disk_full_mid_file", "write", ENOSPC, 200000},
                                         Fault{"io_error_mid_file", "write", EIO, 100000},
                                         Fault{"rename_fails", "rename", EIO, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

class SettingsFaults : public testing::TestWithParam<Fault> {};

TEST_P(SettingsFaults, SaveFailsAndTheOldFileStays) {
    const Fault& f = GetParam();
    ScratchDir dir;
    const std::string file = dir.file("Kerfplanner.ini");
    const std::string old = "; mine\n[program]\nsaw_width=2.4\n";
    std::ofstream(file) << old;
    const Outcome r = run_with_fault({KERF_SETTINGS_PROBE, file, "saw_width", "3.2"},
                                 fault_env(f, "Kerfplanner.ini"));
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(std::strerror(f.error)), std::string::npos) << r.err;
    EXPECT_EQ(read_all(file), old);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"Kerfplanner.ini"});
}

INSTANTIATE_TEST_SUITE_P(Faults, SettingsFaults,
                         testing::Values(Fault{"disk_full", "write", ENOSPC, 0},
                                         Fault{"io_error_part_way", "write", EIO, 10},
                                         Fault{"fsync_fails", "fsync", EIO, 0},
                                         Fault{"rename_fails", "rename", EROFS, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a fault the shim changes nothing: the same runs succeed.
TEST(FaultShim, WithoutAFaultEverythingWorks) {
    ScratchDir dir;
    const Outcome move = run_with_fault(
        {KERF_SIGNAL_TOOL, "--distance", "1", "--output", dir.file("Home.wav")}, {});
    EXPECT_EQ(move.status, 0) << move.err;
    const Outcome save = run_with_fault({KERF_SETTINGS_PROBE, dir.file("Kerfplanner.ini"), "a", "1"}, {});
    EXPECT_EQ(save.status, 0) << save.err;
    EXPECT_EQ(read_all(dir.file("Kerfplanner.ini")), "[program]\na=1\n");
}

// Something else under the settings file's name is neither read nor replaced: a pipe
// would block the reading (and once was replaced by a plain file on saving).
TEST(SettingsFile, PipeOrFolderUnderItsNameStays) {
    ScratchDir dir;
    const std::string pipe = dir.file("pipe.ini");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const Outcome on_pipe = run_with_fault({KERF_SETTINGS_PROBE, pipe, "a", "1"}, {});
    EXPECT_EQ(on_pipe.status, 2);
    EXPECT_NE(on_pipe.err.find("not a plain file"), std::string::npos) << on_pipe.err;
    EXPECT_TRUE(fs::is_fifo(pipe));

    fs::create_directory(dir.file("folder.ini"));
    const Outcome on_folder = run_with_fault({KERF_SETTINGS_PROBE, dir.file("folder.ini"), "a", "1"}, {});
    EXPECT_EQ(on_folder.status, 2);
    EXPECT_NE(on_folder.err.find("it is a folder"), std::string::npos) << on_folder.err;
    EXPECT_TRUE(fs::is_directory(dir.file("folder.ini")));
}

}  // namespace
}  // namespace kerf
