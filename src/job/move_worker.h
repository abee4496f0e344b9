// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The thread that plans and writes moves. One thread, owned by its MoveWorker, runs the
// moves in the order they were submitted; a new move never renders or writes while an
// earlier one still runs. Each move has its own stop flag, which the planner tests between
// and inside its passes and the writer between slices. shutdown() (and the destructor)
// stops every move and joins the thread.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "synthesis/move.h"
#include "synthesis/move_steps.h"

namespace kerf {

class MoveWorker {
  public:
    MoveWorker();
    ~MoveWorker();
    MoveWorker(const MoveWorker&) = delete;
    MoveWorker& operator=(const MoveWorker&) = delete;

    // Queues the move; its steps are called on the worker's thread. Returns false after
    // shutdown().
    bool submit(MoveRequest request, std::shared_ptr<MoveSteps> steps);
    // Sets the stop flag of every queued move and of the one running.
    void stop_all();
    // Stops every move and joins the thread. Later submits are refused.
    void shutdown();
    // Nothing queued and nothing running.
    bool idle() const;

  private:
    struct Task {
        MoveRequest request;
        std::shared_ptr<MoveSteps> steps;
    };
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> queue_;
    StopFlag running_stop_;  // the stop flag of the move being made, if any
    bool busy_ = false;
    bool closing_ = false;
    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace kerf
