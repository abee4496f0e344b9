// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The two commands every build of kerfplanner-signal has: write one move, count a file.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <system_error>
#include <string>
#include <utility>

#include "synthesis/chirp.h"
#include "synthesis/move.h"
#include "synthesis/move_steps.h"
#include "synthesis/wav_reader.h"
#include "tool.h"

namespace kerf::tool {
namespace {

// The motion settings by their option and by the caption the program gives them, so
// that a message about a setting can name the option the user typed.
const std::pair<const char*, const char*> kSettingOptions[] = {
    {"--min-freq", "Minimum frequency (steps/sec.)"},
    {"--max-freq", "Maximum frequency (steps/sec.)"},
    {"--ramp-time", "Time to reach max. frequency (sec.)"},
    {"--steps-rev", "Step motor driver dipswitch setting (steps/rev.)"},
    {"--mm-rev", "Spindle advancement (mm/ rev.)"},
};

// "--max-freq: <message>" for a message about that setting; the message as it is else.
std::string naming_the_option(const std::string& message) {
    std::size_t first = std::string::npos;
    const char* option = nullptr;
    for (const auto& [name, caption] : kSettingOptions) {
        const auto at = message.find(caption);
        if (at < first) {
            first = at;
            option = name;
        }
    }
    return option ? std::string(option) + ": " + message : message;
}

std::string fixed(double value, int decimals) {
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

// The steps of a move, run in place: the tool shows no banner or progress, only the
// outcome, and remembers whether the writer had started when an error came. Warnings
// are kept until the outcome is known, so that they follow the cause of a failure.
class ToolSteps : public MoveSteps {
  public:
    void no_movement() override {}
    void banner(const Text&) override {}
    void writer_start() override { writing_ = true; }
    void progress() override {}
    void done(const std::string&, std::int32_t) override {}
    void error(const Text&) override {}
    void log(const Text& message, bool critical) override {
        if (critical) warnings_ += std::string(kProgram) + ": " + message.english() + "\n";
    }

    bool writing() const { return writing_; }
    // The warnings, each a line "kerfplanner-signal: ...".
    const std::string& warnings() const { return warnings_; }

  private:
    bool writing_ = false;
    std::string warnings_;
};

std::string errno_text(int error) { return std::system_category().message(error); }

std::string file_option(const Values& values, const std::string& name) {
    const std::string& file = values.at(name);
    if (file.empty()) throw UsageError(name + ": the file name is empty");
    return file;
}

// The file the move is written to, checked before any planning so that a file that could
// not be written anyway fails at once. Only a plain file is replaced: a device, a pipe or
// a socket under the name is refused (the file is written beside it and renamed over it,
// which would put a plain file in the place of /dev/full). A symbolic link is followed: the
// file it points to is replaced and the link stays.
std::string output_target(const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target = file;
    for (int links = 0; fs::is_symlink(fs::symlink_status(target, ec)); ++links) {
        const fs::path next = fs::read_symlink(target, ec);
        if (ec || links == 40) {
            throw FileError(file + ": cannot follow the link: " +
                            (ec ? ec.message() : std::string("too many levels of links")));
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    const auto status = fs::symlink_status(target, ec);
    if (fs::is_directory(status)) throw FileError(file + ": is a folder, not a file");
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        throw FileError(file + ": is not a plain file (a device, a pipe or a socket); it is " +
                        "not replaced");
    }
    const fs::path folder = target.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        throw FileError(file + ": the folder " + folder.string() + " does not exist");
    }
    // The file is made beside its name and renamed: the folder must take a new file.
    const std::string where = folder.empty() ? std::string(".") : folder.string();
    if (::access(where.c_str(), W_OK | X_OK) != 0) {
        throw FileError(file + ": cannot write in the folder " + where + ": " + errno_text(errno));
    }
    return target.string();
}

int write_move(const Values& values, std::ostream& out, std::ostream& err) {
    MoveRequest request;
    request.distance_mm = decimal_option(values, "--distance", 0);
    request.settings.f_min = whole_option(values, "--min-freq", 50);
    request.settings.f_max = whole_option(values, "--max-freq", 10000);
    request.settings.t_ramp = decimal_option(values, "--ramp-time", 0.1);
    request.settings.steps_rev = whole_option(values, "--steps-rev", 5000);
    request.settings.mm_rev = decimal_option(values, "--mm-rev", 5);
    request.file = file_option(values, "--output");
    request.stop = interrupt_flag();

    if (const auto fault = check_motion_settings(request.settings)) {
        throw UsageError(naming_the_option(fault->english()));
    }
    if (movement_possible(request.distance_mm, request.settings)) {
        request.file = output_target(request.file);
    }

    ToolSteps steps;
    const MoveResult result = run_move(request, steps);
    switch (result.end) {
        case MoveResult::End::no_movement:
            out << "no movement\n" << std::flush;
            return kExitOk;
        case MoveResult::End::written:
            out << "steps_wanted=" << fixed(result.steps_wanted, 4) << " pulses=" << result.pulses
                << " frames=" << result.frames
                << " seconds=" << fixed(double(result.frames) / kSampleRate, 3)
                << " passes=" << result.passes << "\n"
                << std::flush;
            err << steps.warnings() << std::flush;
            return kExitOk;
        case MoveResult::End::cancelled:
            err << kProgram << ": interrupted; no file written\n" << steps.warnings() << std::flush;
            return kExitInterrupted;
        case MoveResult::End::failed:
            break;
    }
    // Once the writer has started, the failure is the file's; before, it is the move's.
    // Warnings (a file that could not be removed) follow the cause.
    // (run_tool names the program before the first line, the warnings name it themselves.)
    std::string message = result.error;
    if (!steps.warnings().empty()) {
        message += "\n" + steps.warnings().substr(0, steps.warnings().size() - 1);
    }
    if (steps.writing()) throw FileError(message);
    throw UsageError(naming_the_option(message));
}

int count_file(const Values& values, std::ostream& out, std::ostream&) {
    const std::string file = file_option(values, "--count");
    // (read_wav reads only a plain file, and never waits on a pipe or a device)
    WavData wav;
    try {
        wav = read_wav(file);
    } catch (const std::exception& e) {
        throw FileError(e.what());
    }
    out << "pulses=" << count_pulses(wav) << " frames=" << wav.frames()
        << " antiphase=" << (is_antiphase(wav) ? "yes" : "no") << "\n"
        << std::flush;
    return kExitOk;
}

}  // namespace

std::vector<Command> standard_commands() {
    Command move;
    move.selector = {"--distance", "MM", "length of the move in millimetres (decimal)"};
    move.options = {
        {"--output", "FILE",
         "the WAV file to write: 16-bit PCM, two channels in antiphase,\n"
         "44100 frames per second; an existing file is replaced (through\n"
         "a symbolic link: the file it points to); anything else that\n"
         "is not a plain file (a device, a pipe) is refused"},
        {"--min-freq", "N",
         "start and end step frequency, steps per second\n(whole number, default 50)"},
        {"--max-freq", "N",
         "cruise step frequency, steps per second (whole number, default\n"
         "10000; above the minimum and below 22050)"},
        {"--ramp-time", "S",
         "time from the minimum to the maximum frequency, seconds\n(decimal, default 0.1)"},
        {"--steps-rev", "N",
         "motor driver steps per revolution of the lead screw, its dip\n"
         "switch setting (whole number, default 5000)"},
        {"--mm-rev", "MM",
         "advance of the lead screw per revolution, millimetres\n(decimal, default 5)"},
    };
    move.required = {"--output"};
    move.title = "Writing a move (--distance)";
    move.description =
        "  Plans the move as the program does (ramp up from the minimum frequency, cruise at\n"
        "  the maximum, ramp down), corrects the plan until the signal holds the wanted\n"
        "  number of steps, writes the WAV file and prints one line:\n"
        "    steps_wanted=<distance / mm-rev * steps-rev, 4 decimals> pulses=<steps in the\n"
        "    file> frames=<stereo frames> seconds=<playing time, 3 decimals>\n"
        "    passes=<planning passes made>\n"
        "  A distance of less than half a step (zero or negative among them) writes no file\n"
        "  and prints \"no movement\". A file whose steps differ from the wanted number by one\n"
        "  or more is written all the same, with a warning on the error output.\n";
    move.examples = {
        std::string(kProgram) + " --distance 12.7 --output move.wav",
        std::string(kProgram) + " --distance 100 --max-freq 8000 --ramp-time 0.2 --output slow.wav",
    };
    move.run = write_move;

    Command count;
    count.selector = {"--count", "FILE",
                      "the WAV file to read (16-bit PCM, mono or stereo; a plain\n"
                      "file, not a pipe or a device)"};
    count.title = "Counting the steps of a file (--count)";
    count.description =
        "  Counts the step pulses of the first channel as the program does (a pulse at the\n"
        "  first falling sample after a rise) and prints one line:\n"
        "    pulses=<steps> frames=<frames> antiphase=<yes|no>\n"
        "  antiphase is yes when every frame's second channel is the negated first, as the\n"
        "  motor driver needs it; a mono file gives no.\n";
    count.examples = {std::string(kProgram) + " --count move.wav"};
    count.run = count_file;

    return {move, count, plan_command()};
}

}  // namespace kerf::tool
