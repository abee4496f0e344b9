// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// Kerfplanner: positions a workpiece for cutting finger joints by playing step signals.

#include "TabbedTemplate.h"
#include "application.h"
#include "kerf_resources.h"
#include "translations.h"

int main(int argc, char** argv) {
    // Qt names the program's own folders after it: ~/.local/share/Kerfplanner.
    QCoreApplication::setApplicationName(QStringLiteral("Kerfplanner"));
    kerf::Application app(argc, argv);
    kerf::init_resources();
    kerf::install_translations(app);
    Tjoint_form joint_form;
    joint_form.show();
    return app.exec();
}
