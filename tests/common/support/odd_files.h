// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// What may stand under a file's name instead of a plain file, and a guard that turns a
// reader waiting on a pipe into a failed test instead of a test that never ends.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kerf::test {

// The kinds: a pipe (FIFO), a link to a pipe, a folder, a link to /dev/zero (a device that
// never ends).
enum class OddKind { pipe, link_to_pipe, folder, link_to_device };
inline constexpr OddKind kOddKinds[] = {OddKind::pipe, OddKind::link_to_pipe, OddKind::folder,
                                        OddKind::link_to_device};
const char* odd_name(OddKind kind);

// Puts kind under path (nothing may stand there); a linked pipe is path + ".fifo". Returns
// the pipe for the guard, or "" for kinds without one.
std::string make_odd_file(OddKind kind, const std::string& path);

// While it lives: whoever still waits on one of the pipes after `limit` is let go (a
// reader by a writer that closes at once: it sees the pipe's end; a writer by a reader that
// reads what comes), and released() says so. Without the guard such a test would wait for
// ever. Once it has let anything go, SIGPIPE is ignored.
class PipeWatch {
  public:
    explicit PipeWatch(std::vector<std::string> pipes,
                       std::chrono::milliseconds limit = std::chrono::seconds(5));
    ~PipeWatch();
    PipeWatch(const PipeWatch&) = delete;
    PipeWatch& operator=(const PipeWatch&) = delete;
    bool released() const { return released_; }

  private:
    std::vector<std::string> pipes_;
    std::atomic<bool> released_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_;
};

}  // namespace kerf::test
