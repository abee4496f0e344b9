// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// Kerfplanner: positions a workpiece for cutting finger joints by playing step signals.

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "TabbedTemplate.h"
#include "application.h"
#include "kerf_resources.h"
#include "translations.h"
#include "single_instance.h"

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
    kerf::init_resources();
    kerf::install_translations(app);
    // Two copies would drive the same motor: a second start hands over to the first.
    kerf::SingleInstance instance(kerf::SingleInstance::default_folder());
    if (!instance.claim()) {
        std::fputs("Kerfplanner is already running: its window has been brought to the front.\n",
                   stderr);
        return 0;
    }
    if (!instance.problem().isEmpty())
        std::fprintf(stderr, "Kerfplanner: only one copy should run, but %s.\n",
                     instance.problem().toLocal8Bit().constData());
    Tjoint_form joint_form;
    QObject::connect(&instance, &kerf::SingleInstance::raiseRequested, &joint_form,
                     [&joint_form] { joint_form.raise_window(); });
    joint_form.show();
    return app.exec();
}
