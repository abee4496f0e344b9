// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The job engine over the program's own files: the cache of step-signal files in the data
// folder (~/.local/share/Kerfplanner) and the settings file in the configuration folder.
// main makes it and hands it to the window, which passes the operator's requests on.

#include <QString>
#include <memory>

#include "job_controller.h"

namespace kerf {

struct Engine {
    std::unique_ptr<JobController> job;
    QString settings_file;  // Kerfplanner.ini
};

// The engine over the folders of the current environment (HOME, XDG_DATA_HOME,
// XDG_CONFIG_HOME). The cached files start unknown: each is built anew the first time it
// is wanted.
Engine make_engine();

}  // namespace kerf
