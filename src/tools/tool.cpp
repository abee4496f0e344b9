// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// Parsing the command line, the help text and the exit statuses of kerfplanner-signal.

#include "tool.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <sstream>
#include <utility>

#include "settings/numbers.h"

#ifndef KERF_VERSION
// When the build passes no version, --version prints "kerfplanner-signal unknown".
#define KERF_VERSION "unknown"
#endif

namespace kerf::tool {
namespace {

// Neither option belongs to a command in the table, so split_arguments and is_own_option test for
// them by name before they look at the table. help_text writes their usage lines itself and never
// prints these help strings.
const Option kHelp{"--help", "", "show this text and exit"};
const Option kVersion{"--version", "", "show the version and exit"};

// More than two characters, so a bare "--" is not an option. An argument with one dash, such as
// "-5", is not one either, which lets a negative number stand as a value: "--x" gives true, "--"
// and "-5" give false.
bool is_option(const std::string& arg) { return arg.size() > 2 && arg.starts_with("--"); }

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// Only selectors match, so a name that is an ordinary option gives nullptr. The first command in
// table order wins.
const Command* find_command(const std::vector<Command>& commands, const std::string& name) {
    for (const auto& c : commands) {
        if (c.selector.name == name) return &c;
    }
    return nullptr;
}

// The selector counts among the command's options. Without that, run_tool would reject the chosen
// command's own selector with "cannot be used with".
const Option* find_option(const Command& command, const std::string& name) {
    if (command.selector.name == name) return &command.selector;
    for (const auto& o : command.options) {
        if (o.name == name) return &o;
    }
    return nullptr;
}

// Used before any command is chosen: a name that no command knows, as selector or option, is
// refused at once.
bool known_anywhere(const std::vector<Command>& commands, const std::string& name) {
    return std::any_of(commands.begin(), commands.end(),
                       [&](const Command& c) { return find_option(c, name) != nullptr; });
}

// Only the part before "=" is looked up, so "--output=f.wav" counts. "-h" is not one of these, so
// it can be taken as the value of the option before it.
bool is_own_option(const std::string& arg, const std::vector<Command>& commands) {
    if (arg == kHelp.name || arg == kVersion.name) return true;
    return is_option(arg) && known_anywhere(commands, arg.substr(0, arg.find('=')));
}

// The first command that knows the name decides its value name. split_arguments checks
// known_anywhere before each call, so "VALUE" is never reached from there.
std::string value_name(const std::vector<Command>& commands, const std::string& name) {
    for (const auto& c : commands) {
        if (const Option* o = find_option(c, name)) return o->value_name;
    }
    return "VALUE";
}

// "--name value" or "--name=value", in any order; every option takes a value.
struct Parsed {
    // Kept in command-line order, repeats included; run_tool finds the repeats.
    std::vector<std::pair<std::string, std::string>> pairs;
    bool help = false;
    bool version = false;
};

Parsed split_arguments(const std::vector<std::string>& args, const std::vector<Command>& commands) {
    Parsed parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "-h" is accepted here as a short --help, though it appears nowhere in the help text.
        if (arg == kHelp.name || arg == "-h") {
            parsed.help = true;
            continue;
        }
        if (arg == kVersion.name) {
            parsed.version = true;
            continue;
        }
        if (!is_option(arg)) {
            throw UsageError("unexpected argument " + quoted(arg) +
                             " (every value follows the option it belongs to)");
        }
        // The name is everything before the first "=": "--distance=12.7" gives "--distance" and
        // "12.7", and "--distance=" gives an empty value that the number parsers then refuse.
        const auto equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        if (!known_anywhere(commands, name)) throw UsageError("unknown option " + quoted(name));
        // An empty value name marks a switch, so "--check=1" is refused rather than silently
        // accepted.
        if (value_name(commands, name).empty()) {  // a switch: it takes no value
            if (equals != std::string::npos) throw UsageError(name + " takes no value");
            parsed.pairs.emplace_back(name, "");
            continue;
        }
        if (equals != std::string::npos) {
            parsed.pairs.emplace_back(name, arg.substr(equals + 1));
            continue;
        }
        // The next argument is the value, even when it starts with "-" (a negative
        // number), unless it is one of the tool's own options.
        if (i + 1 >= args.size() || is_own_option(args[i + 1], commands)) {
            throw UsageError(name + ": the value is missing (" + name + " " +
                             value_name(commands, name) + ")");
        }
        // The increment skips the value just taken, so it is not read again as an argument.
        parsed.pairs.emplace_back(name, args[++i]);
    }
    return parsed;
}

// "kerfplanner-signal --distance MM --output FILE [--min-freq N] ...", wrapped so that
// no line is longer than 80 characters.
std::string usage_line(const Command& c) {
    // The indent is a newline and two spaces plus the width of the head (19 characters).
    // Continuation lines therefore start under the selector.
    const std::string head = std::string(kProgram) + " ";
    const std::string indent = "\n  " + std::string(head.size(), ' ');
    const auto with_value = [](const Option& o) {
        return o.value_name.empty() ? o.name : o.name + " " + o.value_name;
    };
    std::string text = head + with_value(c.selector);
    // The column counts the two spaces that help_text prints before each usage line.
    std::size_t column = 2 + text.size();  // printed after two spaces
    for (const auto& o : c.options) {
        const bool required =
            std::find(c.required.begin(), c.required.end(), o.name) != c.required.end();
        const std::string part = required ? with_value(o) : "[" + with_value(o) + "]";
        // A part moves to a new line when a space plus the part would pass column 80. A part
        // longer than a whole line still goes alone on its own line.
        if (column + 1 + part.size() > 80) {
            text += indent + part;
            // The newline is not a printed column: 1 + 2 + 19 − 1 leaves 21 columns before the
            // part.
            column = indent.size() - 1 + part.size();
        } else {
            text += " " + part;
            column += 1 + part.size();
        }
    }
    return text;
}

void describe_options(std::ostringstream& text, const std::vector<Option>& options) {
    std::size_t width = 0;
    // The width is the longest "name value" text: "--min-freq N" gives 10 + 1 + 1 = 12.
    for (const auto& o : options) width = std::max(width, o.name.size() + 1 + o.value_name.size());
    for (const auto& o : options) {
        std::string head = o.name + (o.value_name.empty() ? "" : " " + o.value_name);
        head.resize(width, ' ');
        // Continuation lines of a help text line up under its first line.
        std::string help = o.help;
        // Four spaces of the line start, the padded head and a two-space gap. With a width of 12,
        // continuation lines start at column 18, under the first help character.
        std::string indent = "\n    " + std::string(width + 2, ' ');
        for (std::size_t pos = 0; (pos = help.find('\n', pos)) != std::string::npos;) {
            help.replace(pos, 1, indent);
            // The indent itself begins with "\n", so without skipping past it, find would keep
            // finding the newline it just inserted.
            pos += indent.size();
        }
        text << "    " << head << "  " << help << "\n";
    }
}

}  // namespace

std::string help_text(const std::vector<Command>& commands) {
    std::ostringstream text;
    text << kProgram << " - make and check the step signals of Kerfplanner\n\n"
         << "Kerfplanner positions a workpiece for cutting finger joints. A step motor drives\n"
         << "the carriage, and the motor driver's step input is fed from the sound card: every\n"
         << "sine period of the sound is one motor step. This tool does without the window what\n"
         << "the program does for each move: it writes the step signal of one move into a WAV\n"
         << "file, and it counts the steps in a WAV file, so that a signal can be made and\n"
         << "checked before it moves anything.\n\n"
         << "Usage:\n";
    // Each command's usage line comes first, in table order; --help and --version follow last.
    for (const auto& c : commands) text << "  " << usage_line(c) << "\n";
    text << "  " << kProgram << " --help\n"
         << "  " << kProgram << " --version\n";

    for (const auto& c : commands) {
        text << "\n" << c.title << ":\n";
        // The selector is listed before the further options, as in the usage line.
        std::vector<Option> all{c.selector};
        all.insert(all.end(), c.options.begin(), c.options.end());
        describe_options(text, all);
        text << "\n" << c.description;
        // A missing final newline is added, so the next section's blank line stays a single blank
        // line; an empty description adds nothing.
        if (!c.description.empty() && c.description.back() != '\n') text << "\n";
    }

    text << "\nNumbers:\n"
         << "  The same rules as the entry fields of the window. \".\" is the decimal separator\n"
         << "  whatever the language of the system; \",\" is never accepted. Decimals may have a\n"
         << "  sign and an exponent (2.5, -0.5, 1e3). Whole numbers lie between -2147483648 and\n"
         << "  2147483647 and may be written in hexadecimal after \"$\", \"x\" or \"0x\" ($10 is\n"
         << "  16). A value follows its option as the next argument or after \"=\"\n"
         << "  (--distance 12.7 or --distance=12.7).\n"
         << "\nExit status:\n"
         << "  0    success (also when a move needs no movement)\n"
         << "  1    bad arguments or values: an unknown or repeated option, a missing value,\n"
         << "       a text that is not a number, motion settings no signal can be made from,\n"
         << "       a move too long for one WAV file\n"
         << "  2    file errors: a file that cannot be read, is not a 16-bit PCM WAV file or is\n"
         << "       cut short, an output file that cannot be written; and any other failure\n"
         << "       that stops the work (such as too little memory)\n"
         << "  130  interrupted (Ctrl-C); no output file is left behind\n"
         << "\nExamples:\n";
    // Examples of all commands are gathered under one heading, in table order.
    for (const auto& c : commands) {
        for (const auto& e : c.examples) text << "  " << e << "\n";
    }
    return text.str();
}

int run_tool(const std::vector<std::string>& args, const std::vector<Command>& commands,
             std::ostream& out, std::ostream& err) {
    try {
        const Parsed parsed = split_arguments(args, commands);
        // Help is checked before version, so "--help --version" prints the help. Unknown options
        // have already been refused by then: "--help --bogus" ends with status 1.
        if (parsed.help) {
            out << help_text(commands) << std::flush;
            return kExitOk;
        }
        if (parsed.version) {
            out << kProgram << " " << KERF_VERSION << "\n" << std::flush;
            return kExitOk;
        }

        const Command* command = nullptr;
        // Only selectors choose. The same selector given twice passes here and is reported as
        // given twice below.
        for (const auto& [name, value] : parsed.pairs) {
            const Command* chosen = find_command(commands, name);
            if (!chosen) continue;
            if (command && command != chosen) {
                throw UsageError(command->selector.name + " and " + name +
                                 " cannot be used together");
            }
            command = chosen;
        }
        if (!command) {
            std::string choices;
            for (const auto& c : commands) {
                // The message lists each selector of the table, joined by " or ".
                choices += (choices.empty() ? "" : " or ") + c.selector.name;
            }
            throw UsageError("nothing to do: give " + choices);
        }

        Values values;
        for (const auto& [name, value] : parsed.pairs) {
            // Every option, the selector included, must belong to the chosen command.
            if (!find_option(*command, name)) {
                throw UsageError(name + " cannot be used with " + command->selector.name);
            }
            // emplace gives false for a name already present, so "--min-freq 1 --min-freq=2" is
            // refused.
            if (!values.emplace(name, value).second) throw UsageError(name + " is given twice");
        }
        for (const auto& name : command->required) {
            if (!values.count(name)) {
                const Option* option = find_option(*command, name);
                throw UsageError(name + " " + option->value_name + " is missing");
            }
        }
        // The command's own status is passed through unchanged; only exceptions are mapped to
        // statuses here.
        return command->run(values, out, err);
    } catch (const UsageError& e) {
        err << kProgram << ": " << e.what() << "\n"
            << "Try '" << kProgram << " --help' for more.\n"
            << std::flush;
        return kExitBadArguments;
    } catch (const FileError& e) {
        err << kProgram << ": " << e.what() << "\n" << std::flush;
        return kExitFileError;
    } catch (const std::exception& e) {
        // Anything else that stops the work (out of memory, say) is not the arguments'.
        err << kProgram << ": " << e.what() << "\n" << std::flush;
        return kExitFileError;
    }
}

// An absent option gives the fallback; a present one must parse fully, or the option is refused.
double decimal_option(const Values& values, const std::string& name, double fallback) {
    const auto it = values.find(name);
    if (it == values.end()) return fallback;
    if (const auto value = parse_decimal(it->second)) return *value;
    std::string message =
        name + ": " + quoted(it->second) + " is not a valid floating point number";
    // "2,5" gets a hint about the separator, because a comma is never accepted.
    if (it->second.find(',') != std::string::npos) message += " (the decimal separator is \".\")";
    throw UsageError(message);
}

std::int32_t whole_option(const Values& values, const std::string& name, std::int32_t fallback) {
    const auto it = values.find(name);
    if (it == values.end()) return fallback;
    if (const auto value = parse_whole(it->second)) return *value;
    // Whole numbers follow parse_whole's rules: 32-bit range and hexadecimal forms, as the help
    // text describes.
    throw UsageError(name + ": " + quoted(it->second) + " is not a valid round number");
}

namespace {
// Lock-free, so the signal handler may set it.
std::atomic<bool> g_interrupted{false};
// The handler runs asynchronously, so the flag must be lock-free for its store to be allowed
// there.
static_assert(std::atomic<bool>::is_always_lock_free);

// The handler only stores to the flag; the running command polls it and stops by itself.
extern "C" void on_interrupt(int) { g_interrupted.store(true); }

// Set once, by the player module's entry, before any of its commands runs.
StopFlag g_shared_flag;
}  // namespace

StopFlag interrupt_flag() {
    // Once use_interrupt_flag has been called, every caller gets that flag. Before then, each call
    // gives a flag pointing at this file's g_interrupted.
    if (g_shared_flag) return g_shared_flag;
    // Shares no ownership: the flag lives as long as the program.
    return StopFlag(std::shared_ptr<void>(), &g_interrupted);
}

// A later call replaces the earlier flag.
void use_interrupt_flag(StopFlag flag) { g_shared_flag = std::move(flag); }

// Both signals set the same flag. Until this call they keep their default action, which ends the
// program at once.
void stop_on_interrupt() {
    std::signal(SIGINT, on_interrupt);
    std::signal(SIGTERM, on_interrupt);
}

}  // namespace kerf::tool
