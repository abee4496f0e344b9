#pragma once
// --play FILE: plays a step-signal WAV file through the sound card with the program's own
// player, so that a machine can be checked without the window.

#include "tool.h"

namespace kerf::tool {

// The command itself; it needs the player (Qt Multimedia), library kerf_tool_play.
Command play_command();

// The same option in a build without the player: it says so and exits with status 1.
Command play_unavailable_command();

// --list-devices: the sound server's outputs and inputs, with the names --device and
// --input take (library kerf_tool_play).
Command list_devices_command();

// --check: the sound-path self-test; exit status 0 only when every step arrived
// (library kerf_tool_play).
Command check_command();

// The option that chooses the sound output, shared by --play and --check.
Option device_option();

// A QCoreApplication for the player's event loop, unless one exists (the tool has no window).
void ensure_event_loop();

}  // namespace kerf::tool
