// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The command table is how further commands (playing a file, say) join the tool: a
// command added to it is parsed, dispatched and described like the built-in ones.

#include <gtest/gtest.h>

#include <sstream>

#include "tool.h"

namespace kerf::tool {
namespace {

// Status returned by run_tool, plus what the command wrote to its out and err streams.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Builds the standard table and appends a --play command, so tests can show that an added entry is
// parsed, dispatched and described in help just like the built-in ones.
class CommandTable : public testing::Test {
  protected:
    CommandTable() : commands_(standard_commands()) {
        Command play;
        play.selector = {"--play", "FILE", "the WAV file to play"};
        play.options = {{"--volume", "V", "loudness, 0 to 1 (decimal, default 1)"}};
        play.title = "Playing a file (--play)";
        play.description = "  Plays the file.\n";
        play.examples = {"kerfplanner-signal --play move.wav"};
        // The lambda captures this, which is safe because commands_ and seen_ are members of the
        // same fixture. It records the parsed values in seen_ and reads --volume through
        // decimal_option with a default of 1.0. For missing.wav it throws FileError, so the tests
        // can check how run_tool turns a thrown error into a status and message.
        play.run = [this](const Values& values, std::ostream& out, std::ostream&) {
            seen_ = values;
            const double volume = decimal_option(values, "--volume", 1.0);
            if (values.at("--play") == "missing.wav") throw FileError("missing.wav: no such file");
            out << "played volume=" << volume << "\n";
            return kExitOk;
        };
        commands_.push_back(play);
    }

    // Runs args through run_tool with this fixture's table and captures both streams as strings.
    Outcome run(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        const int status = run_tool(args, commands_, out, err);
        return {status, out.str(), err.str()};
    }

    std::vector<Command> commands_;
    Values seen_;
};

// The --volume=0.5 form gives the same value as the separate-word form. seen_ holds only the
// options that were given, without defaults.
TEST_F(CommandTable, AddedCommandIsDispatchedWithItsValues) {
    const auto r = run({"--play", "move.wav", "--volume=0.5"});
    EXPECT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.out, "played volume=0.5\n");
    EXPECT_EQ(seen_, (Values{{"--play", "move.wav"}, {"--volume", "0.5"}}));
}

// In each case the status and the err message are checked, and nothing may reach out. The cases
// are a bad decimal, an option that belongs to another command, two selectors together, an option
// with no selector (the error lists every selector, including --play), and a FileError thrown by
// run.
TEST_F(CommandTable, AddedCommandFollowsTheCommonRules) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err_contains;
    };
    for (const auto& c : std::vector<Case>{
             {{"--play", "a.wav", "--volume", "loud"},
              kExitBadArguments,
              "--volume: 'loud' is not a valid floating point number"},
             {{"--play", "a.wav", "--max-freq", "5"},
              kExitBadArguments,
              "--max-freq cannot be used with --play"},
             {{"--play", "a.wav", "--count", "b.wav"},
              kExitBadArguments,
              "cannot be used together"},
             {{"--volume", "1"}, kExitBadArguments, "give --distance or --count or --plan or --play"},
             {{"--play", "missing.wav"}, kExitFileError, "missing.wav: no such file"},
         }) {
        const auto r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.err_contains;
        EXPECT_NE(r.err.find(c.err_contains), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// Help builds the usage line from the selector and its options, with each option in brackets, and
// appends a colon to the title.
TEST_F(CommandTable, HelpDescribesTheAddedCommand) {
    const auto r = run({"--help"});
    EXPECT_EQ(r.status, kExitOk);
    for (const char* part :
         {"kerfplanner-signal --play FILE [--volume V]", "Playing a file (--play):", "--volume V",
          "default 1", "kerfplanner-signal --play move.wav"}) {
        EXPECT_NE(r.out.find(part), std::string::npos) << "help lacks \"" << part << '"';
    }
}

}  // namespace
}  // namespace kerf::tool
