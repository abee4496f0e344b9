// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "pulse_connection.h"

#include <pulse/error.h>

#include <thread>

namespace kerf::player {

PulseConnection::PulseConnection() : loop_(pa_threaded_mainloop_new()) {
    pa_threaded_mainloop_set_name(loop_, "kerf sound");
    pa_threaded_mainloop_start(loop_);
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
