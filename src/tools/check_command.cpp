// --check: the sound-path self-test from the command line.

#include <QString>

#include "play_command.h"
#include "sound_check.h"

namespace kerf::tool {
namespace {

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
    ensure_event_loop();
    const SoundCheckResult r = run_sound_check(device, input, steps);
    if (!r.ran) throw FileError("the sound path could not be checked: " + r.message.toStdString());
    out << r.message.toStdString() << "\n"
        << "steps_sent=" << r.sent << " steps_arrived=" << r.arrived << "\n"
        << std::flush;
    return r.exact ? kExitOk : kExitFileError;
}

}  // namespace

Command check_command() {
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
    c.run = check;
    return c;
}

}  // namespace kerf::tool
