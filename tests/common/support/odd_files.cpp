// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "odd_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <stdexcept>

namespace kerf::test {

const char* odd_name(OddKind kind) {
    switch (kind) {
        case OddKind::pipe: return "pipe";
        case OddKind::link_to_pipe: return "link_to_pipe";
        case OddKind::folder: return "folder";
        case OddKind::link_to_device: return "link_to_dev_zero";
    }
    return "";
}

std::string make_odd_file(OddKind kind, const std::string& path) {
    namespace fs = std::filesystem;
    const auto fifo = [](const std::string& at) {
        if (::mkfifo(at.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + at + " failed");
        return at;
    };
    switch (kind) {
        case OddKind::pipe: return fifo(path);
        case OddKind::link_to_pipe: {
            const std::string target = fifo(path + ".fifo");
            fs::create_symlink(target, path);
            return target;
        }
        case OddKind::folder: fs::create_directory(path); return {};
        case OddKind::link_to_device: fs::create_symlink("/dev/zero", path); return {};
    }
    return {};
}

PipeWatch::PipeWatch(std::vector<std::string> pipes, std::chrono::milliseconds limit)
    : pipes_(std::move(pipes)) {
    thread_ = std::thread([this, limit] {
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, limit, [this] { return done_; })) return;
        // From now on whoever comes to a pipe is let go at once. A writer let go writes
        // into a pipe that may be closed under it: that must fail the write, not end the
        // test program.
        std::signal(SIGPIPE, SIG_IGN);
        while (!done_) {
            for (const std::string& pipe : pipes_) {
                // A reader waits: opening for writing succeeds only while one holds it open.
                if (const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                    fd >= 0) {
                    released_ = true;
                    ::close(fd);
                }
                // A writer waits: it goes on once a reader comes; what it writes is read
                // until it closes.
                const int fd = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd < 0) continue;
                for (int quiet = 0; quiet < 5;) {
                    char buffer[65536];
                    const ssize_t n = ::read(fd, buffer, sizeof buffer);
                    if (n > 0 || (n < 0 && errno == EAGAIN)) {
                        released_ = true;
                        quiet = n > 0 ? 0 : quiet + 1;
                    } else {
                        ++quiet;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
                ::close(fd);
            }
            wake_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; });
        }
    });
}

PipeWatch::~PipeWatch() {
    {
        std::lock_guard lock(mutex_);
        done_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

}  // namespace kerf::test
