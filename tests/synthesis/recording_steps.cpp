// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "recording_steps.h"

#include <algorithm>
#include <chrono>

namespace kerf::test {

// Stamps the caller's thread, appends under the lock, then wakes waiters and runs on_event only
// after the lock is released; the mutex is not recursive, so a callback that calls events() or
// count() would otherwise deadlock.
void RecordingSteps::record(Event e) {
    e.thread = std::this_thread::get_id();
    {
        std::lock_guard lock(mutex_);
        events_.push_back(e);
    }
    // Wakes every wait_for caller, which then rescans the whole list for its kind.
    changed_.notify_all();
    if (on_event) on_event(e);
}

// Returns a copy taken under the lock, so callers may iterate it while other threads keep
// recording.
std::vector<Event> RecordingSteps::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<std::string> RecordingSteps::kinds() const {
    std::vector<std::string> out;
    for (const Event& e : events()) out.push_back(e.kind);
    return out;
}

std::vector<std::string> RecordingSteps::banners() const {
    std::vector<std::string> out;
    for (const Event& e : events()) {
        if (e.kind == "banner") out.push_back(e.text);
    }
    return out;
}

int RecordingSteps::count(const std::string& kind) const {
    const auto all = events();
    return int(
        std::count_if(all.begin(), all.end(), [&](const Event& e) { return e.kind == kind; }));
}

// The predicate scans all events, so a step recorded before the call makes this return true at
// once; timeout_s is in seconds, e.g. 0.25 waits at most 250 ms, and false means the time ran out.
bool RecordingSteps::wait_for(const std::string& kind, double timeout_s) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(timeout_s), [&] {
        return std::any_of(events_.begin(), events_.end(),
                           [&](const Event& e) { return e.kind == kind; });
    });
}

// Each step fills kind, text, pulses and critical in that order; the thread field is set by
// record.
void RecordingSteps::no_movement() { record({"no_movement", "", 0, false, {}}); }
void RecordingSteps::banner(const kerf::Text& text) {
    record({"banner", text.english(), 0, false, {}});
}
void RecordingSteps::writer_start() { record({"writer_start", "", 0, false, {}}); }
void RecordingSteps::progress() { record({"progress", "", 0, false, {}}); }
void RecordingSteps::done(const std::string& file, std::int32_t pulses) {
    record({"done", file, pulses, false, {}});
}
void RecordingSteps::error(const kerf::Text& message) {
    record({"error", message.english(), 0, true, {}});
}
void RecordingSteps::log(const kerf::Text& message, bool critical) {
    record({"log", message.english(), 0, critical, {}});
}

}  // namespace kerf::test
