// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "quit_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>

namespace kerf {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe's writing end, for the handler.
std::atomic<int> g_write_end{-1};
// The actions found before installing, put back by the destructor only where g_installed marks
// that installing succeeded.
struct sigaction g_earlier[std::size(kSignals)];
bool g_installed[std::size(kSignals)] = {};

extern "C" void on_quit_signal(int signal) {
    // Only what is safe in a handler: write() into a pipe that never blocks.
    const int saved = errno;
    // After the destructor the write end is -1 and a signal writes nothing.
    const int fd = g_write_end.load();
    if (fd >= 0) {
        const unsigned char number = static_cast<unsigned char>(signal);
        [[maybe_unused]] const ssize_t n = ::write(fd, &number, 1);
    }
    errno = saved;
}

}  // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
    // Non-blocking, so a full pipe loses the byte instead of stalling the handler. On failure no
    // handler is installed and the signals keep their earlier actions.
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("Kerfplanner: no pipe for the end signals: %s", strerror(errno));
        return;
    }
    g_write_end = pipe_[1];
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &QuitSignals::read_pipe);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        struct sigaction earlier {};
        if (::sigaction(kSignals[i], nullptr, &earlier) != 0) continue;
        if (earlier.sa_handler == SIG_IGN) continue;  // nohup: the user wants it ignored
        struct sigaction action {};
        action.sa_handler = on_quit_signal;
        sigemptyset(&action.sa_mask);
        // SA_RESETHAND restores the default action as the handler runs, so a second signal ends
        // the program directly; SA_RESTART resumes system calls the handler interrupted.
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        g_installed[i] = ::sigaction(kSignals[i], &action, &g_earlier[i]) == 0;
    }
}

QuitSignals::~QuitSignals() {
    // The handlers go back and the write end is cleared before the pipe is closed, so a late
    // signal never writes into a closed descriptor.
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        if (g_installed[i]) ::sigaction(kSignals[i], &g_earlier[i], nullptr);
        g_installed[i] = false;
    }
    g_write_end = -1;
    notifier_.reset();
    for (int fd : pipe_)
        if (fd >= 0) ::close(fd);
}

void QuitSignals::read_pipe() {
    unsigned char numbers[16];
    ssize_t n;
    // Reads until the non-blocking pipe is empty, retrying on EINTR, and emits one received() per
    // byte, in order.
    while ((n = ::read(pipe_[0], numbers, sizeof numbers)) > 0 || (n < 0 && errno == EINTR)) {
        for (ssize_t i = 0; i < n; ++i) Q_EMIT received(int(numbers[i]));
    }
}

}  // namespace kerf
