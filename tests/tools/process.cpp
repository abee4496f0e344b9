// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

// The parent's own environment, copied into the child's so the tool sees the same PATH, locale and
// sound-server settings as the test.
extern char** environ;

namespace kerf::test {
namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

ProcessResult run_signal_tool(const std::vector<std::string>& args,
                              std::optional<std::chrono::milliseconds> interrupt_after) {
    return run_program(KERF_SIGNAL_TOOL, args, {}, interrupt_after);
}

ProcessResult run_program(const std::string& program, const std::vector<std::string>& args,
                          const std::vector<std::string>& extra_environment,
                          std::optional<std::chrono::milliseconds> interrupt_after) {
    // The child's standard output and error go to two files here rather than pipes, so a tool that
    // prints a lot cannot block on a full pipe while the parent sleeps or waits.
    ScratchDir capture;
    const std::string out_file = capture.file("out");
    const std::string err_file = capture.file("err");

    // Both vectors are built before fork, so the child only opens, duplicates and execs. The char
    // pointers point into the strings, which must outlive the execve call.
    std::vector<std::string> argv_storage{program};
    argv_storage.insert(argv_storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_storage) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Extra entries are placed ahead of the inherited ones. An inherited entry with the same name
    // is not removed.
    std::vector<std::string> env_storage(extra_environment);
    for (char** e = environ; *e; ++e) env_storage.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env_storage) envp.push_back(e.data());
    envp.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int out = ::open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Status 97 means the redirection failed, and 96 (below) means execve returned. Either way
        // the child leaves with _exit, so no parent state is flushed twice.
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(97);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(96);
    }
    // The SIGINT is sent after a fixed sleep, whether or not the child is still running. Until
    // waitpid reaps it, the pid cannot go to another process.
    if (interrupt_after) {
        std::this_thread::sleep_for(*interrupt_after);
        ::kill(pid, SIGINT);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) throw std::runtime_error("waitpid failed");

    ProcessResult result;
    // Follows the shell's rule. A child ended by SIGINT (2) gives 130, which the interrupt tests
    // expect.
    result.exit_status = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    result.out = read_file(out_file);
    result.err = read_file(err_file);
    return result;
}

}  // namespace kerf::test
