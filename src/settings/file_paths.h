// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// Where the settings file and the cached step-signal files live.

#include <optional>
#include <string>

namespace kerf {

struct FilePaths {
    std::string fill_cut;  // <data>/Fillcut.wav
    std::string home;      // <data>/Home.wav
    std::string start;     // <data>/Start.wav
    std::string pin;       // <data>/Pin.wav
    std::string ini;       // <config>/Kerfplanner.ini
};

// data_dir: the folder of the step-signal files, step_signal_folder() below;
// config_dir: the user's configuration folder (~/.config). Joined with "/"; no subfolder.
FilePaths file_paths(const std::string& data_dir, const std::string& config_dir);

// The program's name as a folder name.
inline constexpr const char* kAppFolderName = "Kerfplanner";

// The program's own data folder, where the step-signal files live: <data_home>/Kerfplanner
// for the user's local data folder that every program shares (~/.local/share, Qt's
// GenericDataLocation). It is what Qt calls AppLocalDataLocation for an application named
// Kerfplanner. The files never lie in data_home itself, where files of their general
// names may belong to another program.
std::string step_signal_folder(const std::string& data_home);

// The operator's manual (an HTML file): the one installed with the program, found from the
// folder the program runs from (<prefix>/bin to <prefix>/share/doc/kerfplanner/manual/,
// whatever the prefix), else the one in the source tree the program was built from (a
// program run from its build folder). Nothing when neither is there.
std::optional<std::string> manual_file(const std::string& program_dir);

// Creates the folder (and its parents) when it is missing; throws std::runtime_error
// with the folder's name and the reason when it cannot.
void ensure_folder(const std::string& dir);

}  // namespace kerf
