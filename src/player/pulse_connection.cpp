// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "pulse_connection.h"

#include <pulse/error.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <thread>

namespace kerf::player {

namespace {

// The loop's thread hands a move to the server as it plays: on a busy machine it must not
// wait behind the processor's other work. Real time where this user may, at the lowest
// real-time priority, below the server's and the card's sound threads (PulseAudio's run at
// 5, PipeWire's at 88), else the priority the server's main thread has; neither is kept by
// a child process. Without either right it runs as it is. Measured beside six busy loops
// and builds (load 15 on two cores): 15 s moves with gaps of 96 to 257 ms at the card in 5
// of 5 before, 2 of 3 whole after.
void raise_priority(pa_threaded_mainloop*, void*) {
    sched_param realtime{};
    realtime.sched_priority = 1;
    if (sched_setscheduler(0, SCHED_RR | SCHED_RESET_ON_FORK, &realtime) == 0) return;
    setpriority(PRIO_PROCESS, id_t(gettid()), -11);
}

}  // namespace

PulseConnection::PulseConnection() : loop_(pa_threaded_mainloop_new()) {
    pa_threaded_mainloop_set_name(loop_, "kerf sound");
    pa_threaded_mainloop_start(loop_);
    // With the lock held: the loop's thread would otherwise run and free the event before
    // it is fully made.
    pa_threaded_mainloop_lock(loop_);
    pa_threaded_mainloop_once_unlocked(loop_, &raise_priority, nullptr);
    pa_threaded_mainloop_unlock(loop_);
}

PulseConnection::~PulseConnection() {
    lock();
    drop_context();
    unlock();
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
}

void PulseConnection::drop_context() {
    if (!context_) return;
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
}

bool PulseConnection::ready() const {
    return context_ && pa_context_get_state(context_) == PA_CONTEXT_READY;
}

QString PulseConnection::last_error() const {
    return QString::fromUtf8(pa_strerror(context_ ? pa_context_errno(context_) : PA_ERR_UNKNOWN));
}

QString PulseConnection::connect(std::chrono::milliseconds timeout) {
    PulseLock lock(*this);
    if (ready()) return {};
    drop_context();
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Kerfplanner");
    if (!context_) return tr("The sound system could not be started.");
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        const QString why = last_error();
        drop_context();
        return tr("No sound server answers (%1): is PulseAudio or PipeWire running?").arg(why);
    }
    const auto settled = [this] {
        const pa_context_state_t s = pa_context_get_state(context_);
        return s == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(s);
    };
    if (!wait_for(settled, timeout) || !ready()) {
        const QString why = settled() ? last_error() : tr("no answer");
        drop_context();
        return tr("No sound server answers (%1): is PulseAudio or PipeWire running?").arg(why);
    }
    return {};
}

bool PulseConnection::wait_for(const std::function<bool()>& done,
                               std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        lock();
    }
    return true;
}

bool PulseConnection::wait(pa_operation* op, std::chrono::milliseconds timeout) {
    if (!op) return false;
    const bool done = wait_for(
        [op] { return pa_operation_get_state(op) != PA_OPERATION_RUNNING; }, timeout);
    if (!done) pa_operation_cancel(op);
    pa_operation_unref(op);
    return done;
}

}  // namespace kerf::player
