// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// --list-devices: the sound server's outputs and inputs, one per line, with the names that
// --device and --input take.

#include <QCoreApplication>

#include "play_command.h"
#include "player_commands.h"
#include "sound_devices.h"

namespace kerf::tool {

void ensure_event_loop() {
    static int argc = 1;
    static char name[] = "kerfplanner-signal";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the program: the sound connections' last answers may still come.
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

namespace {

int list_devices(const Values&, std::ostream& out, std::ostream&) {
    const SoundDevices devices = list_sound_devices();
    if (!devices.error.isEmpty()) throw FileError(devices.error.toStdString());
    const auto line = [&out](const char* kind, const SoundDevice& d, const QString& fallback) {
        out << kind << "\t" << d.id.toStdString() << "\t" << d.description.toStdString();
        if (d.is_monitor) out << " (hears the output exactly)";
        if (d.id == fallback) out << " (system default)";
        out << "\n";
    };
    for (const SoundDevice& d : devices.outputs) line("output", d, devices.default_output);
    for (const SoundDevice& d : devices.inputs) line("input", d, devices.default_input);
    out << std::flush;
    return kExitOk;
}

}  // namespace

Command list_devices_command() {
    Command c = list_devices_description();
    c.run = list_devices;
    return c;
}

}  // namespace kerf::tool
