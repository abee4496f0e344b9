// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "move_worker.h"

#include <exception>

// The operator's texts below are marked for lupdate, which reads the mark's name and text
// only. This file includes no Qt: without it the mark is what Qt defines it as, the text.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace kerf {

MoveWorker::MoveWorker() : thread_([this] { run(); }) {}

MoveWorker::~MoveWorker() { shutdown(); }

bool MoveWorker::submit(MoveRequest request, std::shared_ptr<MoveSteps> steps) {
    {
        std::lock_guard lock(mutex_);
        if (closing_) return false;
        if (!request.stop) request.stop = make_stop_flag();
        queue_.push_back(Task{std::move(request), std::move(steps)});
    }
    wake_.notify_one();
    return true;
}

void MoveWorker::stop_all() {
    std::lock_guard lock(mutex_);
    for (Task& task : queue_) task.request.stop->store(true);
    if (running_stop_) running_stop_->store(true);
}

void MoveWorker::shutdown() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    stop_all();
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool MoveWorker::idle() const {
    std::lock_guard lock(mutex_);
    return !busy_ && queue_.empty();
}

void MoveWorker::run() {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return closing_ || !queue_.empty(); });
            if (queue_.empty()) return;  // closing, nothing left
            task = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            running_stop_ = task.request.stop;
        }
        // A stopped move still runs: it ends at once and removes what it may have left.
        try {
            run_move(task.request, *task.steps);
        } catch (const std::exception& e) {
            try {
                task.steps->error(
                    Text{QT_TRANSLATE_NOOP("kerf::Text", "The move failed: %1"), {e.what()}});
            } catch (...) {
            }
        } catch (...) {
            try {
                task.steps->error(Text{QT_TRANSLATE_NOOP("kerf::Text", "The move failed."), {}});
            } catch (...) {
            }
        }
        task = Task{};  // the move's memory and steps go before the next move begins
        std::lock_guard lock(mutex_);
        busy_ = false;
        running_stop_.reset();
    }
}

}  // namespace kerf
