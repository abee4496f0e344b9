// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The commands that use the sound card (--play, --check, --list-devices). They need the program's player
// and with it Qt Multimedia and the sound server's libraries, which take far longer to
// load than the rest of the tool runs. So they live in a shared library of their own, the
// player module, which the tool loads only when one of them is chosen: --help, --count
// and --distance start without those libraries.
//
// The tool's table holds the commands as player_commands() gives them: their options and
// help text are here, so that --help describes them without the module; their run loads
// the module and runs its command of the same name. When the module cannot be loaded, they
// say why and end with status 1.

#include <optional>
#include <string>
#include <vector>

#include "joint_design.h"
#include "tool.h"

namespace kerf::tool {

// The option that chooses the sound output, shared by --play and --check.
Option device_option();

// --play FILE, --check and --list-devices: options and help text; their run is the
// module's.
Command play_description();
Command check_description();
Command list_devices_description();

// Every command of the module, as the tool's table lists them.
std::vector<Command> player_commands();

// Reads a joint file of the program's library (JSON, read with Qt) through the module:
// fills design, or returns why it cannot (the file's problem, or a tool without the
// module).
std::optional<std::string> read_joint_through_module(const std::string& path, JointDesign& design);

// --- between the tool and the module ---------------------------------------------------

// The module's file, found through the tool's run path: next to the tool in the build
// folder, in <libdir>/kerfplanner/ once installed.
inline constexpr const char* kPlayerModuleFile = "kerfplanner-signal-player.so";

// The one symbol the module exports, of type PlayerModuleEntry.
inline constexpr const char* kPlayerModuleEntry = "kerf_player_commands";

// What the tool hands to the module.
struct ModuleHost {
    std::string version;   // the tool's version: a module of another version refuses
    StopFlag interrupted;  // the tool's Ctrl-C flag
};

// Fills commands with the module's commands, each with its run function; or leaves them
// empty and sets problem to why it cannot.
using PlayerModuleEntry = void (*)(const ModuleHost& host, std::vector<Command>& commands,
                                   std::string& problem);

// The module's reader of joint files, of type JointReaderEntry: fills design, or sets
// problem to why the file holds no joint.
inline constexpr const char* kJointReaderEntry = "kerf_read_joint";
using JointReaderEntry = void (*)(const std::string& path, JointDesign& design,
                                  std::string& problem);

}  // namespace kerf::tool
