// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// --check: the sound-path self-test from the command line.

#include <QString>

#include "play_command.h"
#include "player_commands.h"
#include "sound_check.h"

namespace kerf::tool {
namespace {

// --device and --input are optional: an absent one gives an empty QString, an empty value is a
// usage error. --steps is passed 1000 as its default and must lie between 1 and 1000000. A check
// that could not run throws. A check that ran prints its message and both counts, then exits with
// kExitOk only when r.exact; otherwise it exits with kExitFileError.
int check(const Values& values, std::ostream& out, std::ostream&) {
    const auto text = [&values](const char* name) -> QString {
        const auto it = values.find(name);
        if (it == values.end()) return {};
        if (it->second.empty()) throw UsageError(std::string(name) + ": the name is empty");
        return QString::fromStdString(it->second);
    };
    const QString device = text("--device"), input = text("--input");
    const std::int32_t steps = whole_option(values, "--steps", 1000);
    if (steps < 1 || steps > 1000000) {
        throw UsageError("--steps: " + std::to_string(steps) +
                         " is out of range (1 to 1000000 steps)");
    }
    // Called before run_sound_check, which runs after it.
    ensure_event_loop();
    const SoundCheckResult r = run_sound_check(device, input, steps);
    if (!r.ran) throw FileError("the sound path could not be checked: " + r.message.toStdString());
    out << r.message.toStdString() << "\n"
        << "steps_sent=" << r.sent << " steps_arrived=" << r.arrived << "\n"
        << std::flush;
    return r.exact ? kExitOk : kExitFileError;
}

}  // namespace

// Takes the texts from check_description and attaches check as the command's run.
Command check_command() {
    Command c = check_description();
    c.run = check;
    return c;
}

}  // namespace kerf::tool
