// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "engine.h"

#include <QStandardPaths>

#include "file_paths.h"
#include "move_cache.h"

namespace kerf {

// The data folder comes from step_signal_folder over the generic data location and is computed
// once. Both file_paths and the MoveCache get it, so the cache's folder and the start, fill cut,
// pin and home paths derive from the same place.
Engine make_engine() {
    const std::string data_folder = step_signal_folder(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString());
    const FilePaths paths = file_paths(
        data_folder,
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString());
    Engine engine;
    engine.job = std::make_unique<JobController>(
        MoveCache(data_folder, {paths.start, paths.fill_cut, paths.pin, paths.home}));
    // Only the ini path leaves file_paths for the engine itself; the other paths stay with the
    // move cache.
    engine.settings_file = QString::fromStdString(paths.ini);
    return engine;
}

}  // namespace kerf
