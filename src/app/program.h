// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The program's run once its application object exists: one copy per user, the window,
// and every way the program can end (its window closed, SIGTERM, SIGINT or SIGHUP, the
// desktop session's end) taking the window's own way out: the step signal stops at once
// and a move cut short is kept for the next start.

#include <functional>

namespace kerf {

class MainWindow;

class Application;

// Runs the program until it ends; its exit status (128 + the signal's number after a
// signal to end). shown, when given, is called once the
// window is shown (tests drive the program from there).
int run_program(Application& app, const std::function<void(MainWindow&)>& shown = {});

}  // namespace kerf
