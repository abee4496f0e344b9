// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// Kerfplanner: positions a workpiece for cutting finger joints by playing step signals.

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "application.h"
#include "program.h"

namespace {

// Without HOME, Qt would put the settings and the step-signal files under "/": the home
// folder comes from the account instead.
void ensure_home() {
    const char* home = std::getenv("HOME");
    if (home && *home) return;
    if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_dir)
        ::setenv("HOME", account->pw_dir, 1);
}

}  // namespace

int main(int argc, char** argv) {
    ensure_home();
    // Qt names the program's own folders after it: ~/.local/share/Kerfplanner.
    QCoreApplication::setApplicationName(QStringLiteral("Kerfplanner"));
    kerf::Application app(argc, argv);
    return kerf::run_program(app);
}
