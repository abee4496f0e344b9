// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The player module's one entry: the commands that play, for the tool's table.

#include "joint_library.h"
#include "play_command.h"
#include "player_commands.h"

#ifndef KERF_VERSION
#define KERF_VERSION "unknown"
#endif

extern "C" __attribute__((visibility("default"))) void kerf_player_commands(
    const kerf::tool::ModuleHost& host, std::vector<kerf::tool::Command>& commands,
    std::string& problem) {
    using namespace kerf::tool;
    // Type-checks the entry against what the tool calls.
    [[maybe_unused]] constexpr PlayerModuleEntry checked = &kerf_player_commands;
    if (host.version != KERF_VERSION) {
        problem = std::string("the sound player ") + kPlayerModuleFile + " is of version " +
                  KERF_VERSION + ", the tool of version " + host.version;
        return;
    }
    // This module holds a copy of the tool library of its own: its commands must see the
    // tool's Ctrl-C, not the copy's.
    use_interrupt_flag(host.interrupted);
    commands = {play_command(), check_command(), list_devices_command()};
}

// Reads a joint file of the program's library for --plan --joint.
extern "C" __attribute__((visibility("default"))) void kerf_read_joint(const std::string& path,
                                                                      kerf::JointDesign& design,
                                                                      std::string& problem) {
    [[maybe_unused]] constexpr kerf::tool::JointReaderEntry checked = &kerf_read_joint;
    auto read = kerf::read_joint_file(QString::fromLocal8Bit(path.c_str()));
    if (auto* message = std::get_if<QString>(&read)) {
        problem = message->toStdString();
        return;
    }
    design = std::get<kerf::JointDesign>(std::move(read));
}
