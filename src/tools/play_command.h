// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// --play FILE, in the player module: plays a step-signal WAV file through the sound card
// with the program's own player, so that a machine can be checked without the window.

#include "tool.h"

namespace kerf::tool {

// The command with its run function (player_commands.h has its description).
Command play_command();

// --list-devices and --check with their run functions (player_commands.h has their
// descriptions).
Command list_devices_command();
Command check_command();

// A QCoreApplication for the player's event loop, unless one exists (the tool has no window).
void ensure_event_loop();

}  // namespace kerf::tool
