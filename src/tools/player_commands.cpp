// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The player module's commands in the tool's table, and loading the module when one of
// them runs.

#include "player_commands.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>

#ifndef KERF_VERSION
// The fallback gives the module host a version string even when the build defines none.
#define KERF_VERSION "unknown"
#endif

namespace kerf::tool {
namespace {

// The outcome of a single load attempt. It holds the commands the module supplied, an optional
// joint reader (null when the module has none), and a problem text that is non-empty when there
// are no commands.
struct LoadedModule {
    std::vector<Command> commands;
    JointReaderEntry read_joint = nullptr;
    std::string problem;  // why there are none
};

// A build without KERF_PLAYER_MODULE only records the problem. RTLD_NOW makes unresolved symbols
// fail at load time rather than in the middle of a command, and RTLD_LOCAL keeps the module's
// symbols out of the global namespace.
LoadedModule load_module() {
    LoadedModule loaded;
#ifndef KERF_PLAYER_MODULE
    loaded.problem = "this build of the tool has no sound player (it was built without the window)";
#else
    // Never unloaded: the module's threads and Qt's end with the process.
    void* handle = ::dlopen(kPlayerModuleFile, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror can return null, in which case the module's file name stands in the message
        // instead.
        const char* why = ::dlerror();
        loaded.problem = std::string("the sound player cannot be loaded (") +
                         (why ? why : kPlayerModuleFile) + ")";
        return loaded;
    }
    void* symbol = ::dlsym(handle, kPlayerModuleEntry);
    if (!symbol) {
        loaded.problem = std::string("the sound player ") + kPlayerModuleFile + " lacks " +
                         kPlayerModuleEntry + " (is it one of this tool?)";
        return loaded;
    }
    // The data pointer from dlsym is copied bytewise into the function pointer; the static_assert
    // guarantees their sizes match.
    PlayerModuleEntry entry = nullptr;
    static_assert(sizeof entry == sizeof symbol);
    std::memcpy(&entry, &symbol, sizeof entry);
    entry(ModuleHost{KERF_VERSION, interrupt_flag()}, loaded.commands, loaded.problem);
    // If the entry reports a problem, any commands it added are discarded, so a partial set is
    // never used, and the joint reader is not looked up.
    if (!loaded.problem.empty()) {
        loaded.commands.clear();
        return loaded;
    }
    // The joint reader is optional. If its symbol is missing, read_joint stays null and
    // read_joint_through_module reports it.
    if (void* reader = ::dlsym(handle, kJointReaderEntry)) {
        static_assert(sizeof loaded.read_joint == sizeof reader);
        std::memcpy(&loaded.read_joint, &reader, sizeof reader);
    }
#endif
    return loaded;
}

// A function-local static loads the module once, on first use. A failure is cached as well, so
// later calls get the same problem without retrying.
const LoadedModule& module() {
    static const LoadedModule loaded = load_module();
    return loaded;
}

// The table's command: the description, and a run that hands over to the module.
Command loading(Command description) {
    // The name is copied into the lambda by value, because the description itself is returned and
    // moved into the table.
    const std::string name = description.selector.name;
    // The module is loaded only when this run is called, not when the table is built.
    description.run = [name](const Values& values, std::ostream& out, std::ostream& err) -> int {
        const LoadedModule& loaded = module();
        // A match needs the same selector name and a non-empty run.
        const auto found = std::find_if(
            loaded.commands.begin(), loaded.commands.end(),
            [&](const Command& c) { return c.selector.name == name && bool(c.run); });
        // The load problem is reported when there is one; otherwise the module loaded but lacks
        // this command.
        if (found == loaded.commands.end()) {
            throw UsageError(name + " is not available: " +
                             (loaded.problem.empty() ? "the sound player does not have it"
                                                     : loaded.problem));
        }
        return found->run(values, out, err);
    };
    return description;
}

}  // namespace

// Shared by --play and --check so both describe --device alike.
Option device_option() {
    return {"--device", "NAME",
            "the sound output to play on, by the name --list-devices shows\n"
            "(default: the system's default output)"};
}

// Only the help text; the run is added by loading() or by the module's own play_command().
Command play_description() {
    Command play;
    play.selector = {"--play", "FILE", "the WAV file to play (as the program writes them)"};
    play.title = "Playing a file (--play)";
    play.description =
        "  Plays a step-signal file through the default sound output (or the one --device\n"
        "  names) with the program's own player, every sample unchanged, and ends when it has\n"
        "  been played. Once the output has played the last frame it prints one line:\n"
        "    played pulses=<steps played> frames=<stereo frames played>\n"
        "  Any other end prints nothing on standard output and says on standard error how\n"
        "  far the file got (\"stopped after N of M steps\"): Ctrl-C silences the output at\n"
        "  once (exit status 130); a file that cannot be read or played, or playback that\n"
        "  ends early (the sound output lost, say), gives exit status 2. A tool without\n"
        "  its sound player says so, with exit status 1.\n";
    play.options = {device_option()};
    play.examples = {std::string(kProgram) + " --play move.wav"};
    return play;
}

// The default of 1000 steps stated here is applied by the module's run, not by this table.
Command check_description() {
    Command c;
    c.selector = {"--check", "", "check the sound path: play a test move and record it"};
    c.options = {device_option(),
                 {"--input", "NAME",
                  "the input that hears the output: a line input cabled from it, or the\n"
                  "output's monitor (default: the system's default input)"},
                 {"--steps", "N", "steps of the test move (default 1000)"}};
    c.title = "Checking the sound path (--check)";
    c.description =
        "  Plays a test move of a known number of steps on the output while it records the\n"
        "  input, and counts the steps that arrived by the program's counting rule. Prints\n"
        "  what it found, then one line:\n"
        "    steps_sent=<steps in the test move> steps_arrived=<steps counted>\n"
        "  Exit status 0 only when every step arrived and nothing more; 2 when steps were\n"
        "  lost or added, or the output or input cannot be used.\n";
    c.examples = {std::string(kProgram) + " --check --device kerf_null --input kerf_null.monitor"};
    return c;
}

Command list_devices_description() {
    Command c;
    c.selector = {"--list-devices", "", "list the sound outputs and inputs"};
    c.title = "Sound devices (--list-devices)";
    c.description =
        "  Lists the sound server's outputs, then its inputs, one per line:\n"
        "    output<TAB>NAME<TAB>description\n"
        "    input<TAB>NAME<TAB>description\n"
        "  NAME is what --device (an output) and --input (an input) take. An input that is the\n"
        "  monitor of an output hears exactly what the output plays. Without a sound server\n"
        "  the exit status is 2.\n";
    c.examples = {std::string(kProgram) + " --list-devices"};
    return c;
}

// Returns nullopt on success and a message otherwise. The reader signals failure by filling
// problem, so an empty problem after the call means the design was read.
std::optional<std::string> read_joint_through_module(const std::string& path, JointDesign& design) {
    const LoadedModule& loaded = module();
    if (!loaded.read_joint) {
        return "joint files cannot be read: " +
               (loaded.problem.empty() ? std::string("the tool's module has no reader of them")
                                       : loaded.problem);
    }
    std::string problem;
    loaded.read_joint(path, design, problem);
    if (problem.empty()) return std::nullopt;
    return problem;
}

// Builds three table entries in the order play, check, list-devices; none of them loads the module
// until it runs.
std::vector<Command> player_commands() {
    return {loading(play_description()), loading(check_description()),
            loading(list_devices_description())};
}

}  // namespace kerf::tool
