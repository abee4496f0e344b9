// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "program.h"

#include <QSessionManager>
#include <cstdio>

#include "main_window.h"
#include "application.h"
#include "engine.h"
#include "kerf_resources.h"
#include "quit_signals.h"
#include "single_instance.h"
#include "translations.h"

namespace kerf {

int run_program(Application& app, const std::function<void(kerf::MainWindow&)>& shown) {
    init_resources();
    install_translations(app);
    // Two copies would drive the same motor: a second start hands over to the first.
    SingleInstance instance(SingleInstance::default_folder());
    if (!instance.claim()) {
        std::fputs("Kerfplanner is already running: its window has been brought to the front.\n",
                   stderr);
        return 0;
    }
    if (!instance.problem().isEmpty())
        std::fprintf(stderr, "Kerfplanner: only one copy should run, but %s.\n",
                     instance.problem().toLocal8Bit().constData());
    // From here on a signal to end takes the window's way out.
    QuitSignals quit_signals;
    // The engine first: it outlives the window that passes the operator's requests to it.
    const Engine engine = make_engine();
    kerf::MainWindow joint_form(*engine.job, engine.settings_file);
    QObject::connect(&instance, &SingleInstance::raiseRequested, &joint_form,
                     [&joint_form] { joint_form.raise_window(); });
    const auto end = [&joint_form] {
        // The window's own end, once only, without the question closing it by hand asks.
        joint_form.end_session();
        joint_form.close();
        QCoreApplication::quit();
    };
    int ended_by = 0;
    QObject::connect(&quit_signals, &QuitSignals::received, &joint_form,
                     [end, &ended_by](int signal) {
                         if (!ended_by) ended_by = signal;
                         end();
                     });
    // The desktop session ends: a move that is under way stops and is kept as closing the
    // window keeps it. (Without one, the session may go on: the program stays.)
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &joint_form,
                     [&joint_form, end](QSessionManager&) {
                         const RunState state = joint_form.job().state();
                         if (state == RunState::Preparing || state == RunState::Playing) end();
                     });
    // Whatever else ends the event loop passes through the window's end too.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &joint_form,
                     [&joint_form] { joint_form.end_session(); });
    joint_form.show();
    if (shown) shown(joint_form);
    const int status = app.exec();
    // Ended by a signal: the exit status says which, as the shell would.
    return ended_by ? 128 + ended_by : status;
}

}  // namespace kerf
