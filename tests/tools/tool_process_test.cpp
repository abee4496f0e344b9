// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// kerfplanner-signal as a user runs it: arguments in, one line, an exit status and a
// file out.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "process.h"
#include "synthesis/wav_reader.h"

namespace kerf {
namespace {

namespace fs = std::filesystem;
using test::run_signal_tool;
using test::ScratchDir;

// One run of the tool: its arguments, and what it must print, exit with and leave in the scratch
// folder.
struct ToolCase {
    std::string name;
    // "{dir}" likewise stands for the scratch folder itself.
    std::vector<std::string> args;  // "{out}" stands for a file in a fresh folder
    int exit_status;
    std::string out_pattern;    // the whole standard output, as a regular expression
    std::string err_contains;   // part of the error output ("" when it must be empty)
    // When set, the run must leave exactly this file, and its pulses must equal this count. When
    // empty, the folder must stay empty.
    std::optional<int> pulses;  // a file with these pulses; nothing: no file
};

// Lets gtest print a failing parameter by its name instead of its raw bytes.
void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }

class ToolRuns : public testing::TestWithParam<ToolCase> {};

// Five groups: steps wanted, pulses, frames, seconds and passes, read back as match[1] to
// match[5].
const char* const kWritten =
    R"(steps_wanted=(\d+\.\d{4}) pulses=(\d+) frames=(\d+) seconds=(\d+\.\d{3}) passes=(\d+)\n)";

// Puts the scratch paths into the arguments, then checks the exit status, the whole standard
// output and the error text. A run meant to write a file is then checked against the numbers in
// its printed line.
TEST_P(ToolRuns, PrintAndWriteAsDocumented) {
    const ToolCase& c = GetParam();
    ScratchDir dir;
    const std::string out_file = dir.file("move.wav");
    std::vector<std::string> args;
    for (std::string a : c.args) {
        // 5 is the length of both "{out}" and "{dir}". Each pass replaces one occurrence until
        // none is left.
        for (std::size_t at; (at = a.find("{out}")) != std::string::npos;) {
            a.replace(at, 5, out_file);
        }
        for (std::size_t at; (at = a.find("{dir}")) != std::string::npos;) {
            a.replace(at, 5, dir.path().string());
        }
        args.push_back(a);
    }

    const auto run = run_signal_tool(args);
    EXPECT_EQ(run.exit_status, c.exit_status) << run.err;
    std::smatch match;
    // regex_match, not regex_search: the pattern must cover all of standard output, with nothing
    // before or after the line.
    EXPECT_TRUE(std::regex_match(run.out, match, std::regex(c.out_pattern)))
        << "output: " << run.out;
    if (c.err_contains.empty()) {
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_NE(run.err.find(c.err_contains), std::string::npos) << "errors: " << run.err;
    }

    // No file expected: the tool must not leave a partial or temporary file behind either.
    if (!c.pulses) {
        EXPECT_FALSE(fs::exists(out_file));
        EXPECT_TRUE(dir.names().empty()) << "nothing may be left in the folder";
        return;
    }
    ASSERT_TRUE(fs::exists(out_file));
    EXPECT_EQ(dir.names().size(), 1u) << "only the file itself, no temporary file";
    // Six: the whole match plus kWritten's five groups. Cases that write a file use kWritten or
    // wanted(), which have the same groups.
    ASSERT_EQ(match.size(), 6u);
    EXPECT_EQ(std::stoi(match[2]), *c.pulses);
    const std::int64_t frames = std::stoll(match[3]);
    char seconds[32];
    // Seconds must be frames over 44100, rounded to three places. For example, 66150 frames gives
    // "1.500".
    std::snprintf(seconds, sizeof seconds, "%.3f", double(frames) / 44100.0);
    EXPECT_EQ(match[4].str(), seconds);
    EXPECT_GE(std::stoi(match[5]), 1);
    EXPECT_LE(std::stoi(match[5]), 21);

    // The file holds what the line says: 44 header bytes and 4 bytes a frame, every
    // pulse, the channels in antiphase.
    EXPECT_EQ(fs::file_size(out_file), std::uintmax_t(44 + 4 * frames));
    const WavData wav = read_wav(out_file);
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.sample_rate, 44100);
    EXPECT_EQ(wav.frames(), frames);
    EXPECT_EQ(count_pulses(wav), *c.pulses);
    EXPECT_TRUE(is_antiphase(wav));
}

// As a regular expression, the empty pattern matches only an empty output.
const std::string kNoOutput = "";
const std::string kNoMovement = "no movement\n";

// Builds kWritten with the first group fixed to a steps fragment, given already escaped. For
// example, wanted(R"(1\.3000)") accepts only "steps_wanted=1.3000 ...".
std::string wanted(const std::string& steps) {
    return "steps_wanted=(" + steps +
           R"() pulses=(\d+) frames=(\d+) seconds=(\d+\.\d{3}) passes=(\d+)\n)";
}

// At the default 5000 steps a turn and 5 mm a turn, a millimetre is 1000 steps. So 1 mm gives 1000
// pulses and 12.7 mm gives 12700. At 200 steps and 1.25 mm a turn, 100 mm is 160 × 100 = 16000.
// 0.0013 mm is 1.3 steps wanted, which gives 1 pulse. 0.0004 mm is 0.4 steps and gives no
// movement, as do zero and negative distances. These still exit 0 and write no file. The hex and
// exponent spellings must give the same 1000 steps as their decimal forms.
INSTANTIATE_TEST_SUITE_P(
    Moves, ToolRuns,
    testing::Values(
        ToolCase{"one_mm", {"--distance", "1", "--output", "{out}"}, 0, kWritten, "", 1000},
        ToolCase{"half_inch",
                 {"--distance", "12.7", "--output", "{out}"},
                 0,
                 wanted(R"(12700\.0000)"),
                 "",
                 12700},
        ToolCase{"options_after_equals", {"--output={out}", "--distance=1"}, 0, kWritten, "", 1000},
        ToolCase{
            "other_screw_and_driver",
            {"--distance", "100", "--steps-rev", "200", "--mm-rev", "1.25", "--output", "{out}"},
            0,
            wanted(R"(16000\.0000)"),
            "",
            16000},
        ToolCase{"slow_profile",
                 {"--distance", "1", "--min-freq", "100", "--max-freq", "1000", "--ramp-time",
                  "0.5", "--output", "{out}"},
                 0,
                 kWritten,
                 "",
                 1000},
        ToolCase{"hex_and_exponent",
                 {"--distance", "1e0", "--max-freq", "0x2710", "--steps-rev", "$1388", "--output",
                  "{out}"},
                 0,
                 wanted(R"(1000\.0000)"),
                 "",
                 1000},
        ToolCase{"fraction_of_a_step",
                 {"--distance", "0.0013", "--output", "{out}"},
                 0,
                 wanted(R"(1\.3000)"),
                 "",
                 1},
        ToolCase{"under_half_a_step",
                 {"--distance", "0.0004", "--output", "{out}"},
                 0,
                 kNoMovement,
                 "",
                 {}},
        ToolCase{"zero", {"--distance", "0", "--output", "{out}"}, 0, kNoMovement, "", {}},
        ToolCase{"negative", {"--distance", "-5", "--output", "{out}"}, 0, kNoMovement, "", {}}),
    [](const auto& info) { return info.param.name; });

// Values that cannot be used end with status 1 before anything is written. 2147483648 is one past
// the largest 32-bit int. 22050 is half the 44100 Hz sample rate. Where the message is free, only
// the option name that must lead it is checked.
INSTANTIATE_TEST_SUITE_P(
    BadValues, ToolRuns,
    testing::Values(ToolCase{"word_for_whole",
                             {"--distance", "1", "--max-freq", "abc", "--output", "{out}"},
                             1,
                             kNoOutput,
                             "--max-freq: 'abc' is not a valid round number",
                             {}},
                    ToolCase{"fraction_for_whole",
                             {"--distance", "1", "--steps-rev", "50.5", "--output", "{out}"},
                             1,
                             kNoOutput,
                             "--steps-rev: '50.5' is not a valid round number",
                             {}},
                    ToolCase{"whole_out_of_range",
                             {"--distance", "1", "--min-freq", "2147483648", "--output", "{out}"},
                             1,
                             kNoOutput,
                             "--min-freq: '2147483648' is not a valid round number",
                             {}},
                    ToolCase{"whole_with_trailing_space",
                             {"--distance", "1", "--max-freq", "10000 ", "--output", "{out}"},
                             1,
                             kNoOutput,
                             "--max-freq: '10000 ' is not a valid round number",
                             {}},
                    ToolCase{"decimal_comma",
                             {"--distance", "3,2", "--output", "{out}"},
                             1,
                             kNoOutput,
                             "--distance: '3,2' is not a valid floating point number",
                             {}},
                    ToolCase{"infinite_decimal",
                             {"--distance", "1", "--mm-rev", "inf", "--output", "{out}"},
                             1,
                             kNoOutput,
                             "--mm-rev: 'inf' is not a valid floating point number",
                             {}},
                    ToolCase{"empty_decimal",
                             {"--distance", "", "--output", "{out}"},
                             1,
                             kNoOutput,
                             "--distance: '' is not a valid floating point number",
                             {}},
                    ToolCase{"aliasing_max_freq",
                             {"--distance", "1", "--max-freq", "22050", "--output", "{out}"},
                             1,
                             kNoOutput,
                             "--max-freq: ",
                             {}},
                    ToolCase{"max_below_min",
                             {"--distance", "1", "--min-freq", "500", "--max-freq", "400",
                              "--output", "{out}"},
                             1,
                             kNoOutput,
                             "--max-freq: ",
                             {}},
                    ToolCase{"zero_min_freq",
                             {"--distance", "1", "--min-freq", "0", "--output", "{out}"},
                             1,
                             kNoOutput,
                             "--min-freq: ",
                             {}},
                    ToolCase{"zero_ramp_time",
                             {"--distance", "1", "--ramp-time", "0", "--output", "{out}"},
                             1,
                             kNoOutput,
                             "--ramp-time: ",
                             {}},
                    ToolCase{"zero_steps_rev",
                             {"--distance", "1", "--steps-rev", "0", "--output", "{out}"},
                             1,
                             kNoOutput,
                             "--steps-rev: ",
                             {}},
                    ToolCase{"negative_mm_rev",
                             {"--distance", "1", "--mm-rev", "-5", "--output", "{out}"},
                             1,
                             kNoOutput,
                             "--mm-rev: ",
                             {}},
                    ToolCase{"too_long_for_one_file",
                             {"--distance", "1e7", "--output", "{out}"},
                             1,
                             kNoOutput,
                             "too long",
                             {}}),
    [](const auto& info) { return info.param.name; });

// Command line mistakes also give status 1 and no output. An option standing where a value should
// be counts as a missing value, not as the value.
INSTANTIATE_TEST_SUITE_P(
    BadArguments, ToolRuns,
    testing::Values(
        ToolCase{"nothing", {}, 1, kNoOutput, "nothing to do: give --distance or --count", {}},
        ToolCase{
            "output_missing", {"--distance", "1"}, 1, kNoOutput, "--output FILE is missing", {}},
        ToolCase{"value_missing",
                 {"--output", "{out}", "--distance"},
                 1,
                 kNoOutput,
                 "--distance: the value is missing",
                 {}},
        ToolCase{"option_for_value",
                 {"--distance", "--output", "{out}"},
                 1,
                 kNoOutput,
                 "--distance: the value is missing",
                 {}},
        ToolCase{"unknown_option",
                 {"--distance", "1", "--speed", "5", "--output", "{out}"},
                 1,
                 kNoOutput,
                 "unknown option '--speed'",
                 {}},
        ToolCase{"given_twice",
                 {"--distance", "1", "--distance", "2", "--output", "{out}"},
                 1,
                 kNoOutput,
                 "--distance is given twice",
                 {}},
        ToolCase{"two_commands",
                 {"--distance", "1", "--count", "{out}"},
                 1,
                 kNoOutput,
                 "cannot be used together",
                 {}},
        ToolCase{"setting_with_count",
                 {"--count", "{out}", "--max-freq", "5"},
                 1,
                 kNoOutput,
                 "--max-freq cannot be used with --count",
                 {}},
        ToolCase{"stray_argument",
                 {"--distance", "1", "{out}"},
                 1,
                 kNoOutput,
                 "unexpected argument",
                 {}},
        ToolCase{"empty_file_name",
                 {"--distance", "1", "--output", ""},
                 1,
                 kNoOutput,
                 "--output: the file name is empty",
                 {}}),
    [](const auto& info) { return info.param.name; });

// Problems with the file itself give status 2, unlike the status 1 of bad arguments.
INSTANTIATE_TEST_SUITE_P(
    FileErrors, ToolRuns,
    testing::Values(ToolCase{"missing_folder",
                             {"--distance", "1", "--output", "{dir}/gone/move.wav"},
                             2,
                             kNoOutput,
                             "/gone does not exist",
                             {}},
                    ToolCase{"output_is_a_folder",
                             {"--distance", "1", "--output", "{dir}"},
                             2,
                             kNoOutput,
                             "is a folder",
                             {}},
                    ToolCase{
                        "count_missing_file", {"--count", "{out}"}, 2, kNoOutput, "move.wav", {}},
                    ToolCase{"count_a_folder", {"--count", "{dir}"}, 2, kNoOutput, "folder", {}}),
    [](const auto& info) { return info.param.name; });

// Only plain files are read or replaced. A pipe without a writer once kept --count
// waiting in open() for ever, deaf to Ctrl-C; an output that was a pipe or a device
// (as root, /dev/full) was replaced by a plain file. A link is written through.
TEST(ToolFiles, PipesAndDevicesAreRefusedLinksFollowed) {
    ScratchDir dir;
    const std::string pipe = dir.file("pipe.wav");
    // A named pipe, which opening for reading would block on with no writer. The test relies on
    // the tool refusing it before that.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--count", pipe}, {"--distance", "1", "--output", pipe}, {"--count", "/dev/zero"}}) {
        const auto run = run_signal_tool(args);
        EXPECT_EQ(run.exit_status, 2) << args[1] << ": " << run.err;
        EXPECT_NE(run.err.find("is not a plain file"), std::string::npos) << run.err;
    }
    // The pipe must still be a pipe, not replaced by a written file, and nothing else may appear
    // beside it.
    EXPECT_FALSE(fs::is_regular_file(pipe));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"pipe.wav"});

    // A device as the output: /dev/null stands for every device; it must stay a device.
    const auto device = run_signal_tool({"--distance", "1", "--output", "/dev/null"});
    EXPECT_EQ(device.exit_status, 2);
    EXPECT_NE(device.err.find("/dev/null: is not a plain file"), std::string::npos) << device.err;
    // /dev/null must still be a character device after the refused write.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    fs::create_directory(dir.file("real"));
    const std::string target = dir.file("real/move.wav");
    const std::string link = dir.file("link.wav");
    // Until the tool writes, the link's target does not exist. The tool must create the target
    // through the link and leave the link itself a link.
    fs::create_symlink(target, link);  // dangling until the move is written
    const auto linked = run_signal_tool({"--distance", "1", "--output", link});
    EXPECT_EQ(linked.exit_status, 0) << linked.err;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(count_pulses(read_wav(target)), 1000);
    // The first entry in the link's folder must be the written file under its own name.
    EXPECT_EQ(fs::directory_iterator(dir.file("real"))->path().filename(), "move.wav");
}

// --- Counting ------------------------------------------------------------------------

void put16(std::ofstream& out, std::uint16_t v) {
    // WAV fields are little-endian: low byte first.
    out.put(char(v & 0xFF));
    out.put(char(v >> 8));
}
void put32(std::ofstream& out, std::uint32_t v) {
    put16(out, std::uint16_t(v & 0xFFFF));
    put16(out, std::uint16_t(v >> 16));
}

// A PCM WAV file of sine periods of 100 samples each.
void write_sine_wav(const std::string& path, int channels, int bits, int periods,
                    bool second_negated) {
    const int frames = periods * 100;
    const int bytes_per_sample = bits / 8;
    // For example, 5 periods in stereo at 16 bits is 500 × 2 × 2 = 2000 data bytes.
    const std::uint32_t data_size = std::uint32_t(frames * channels * bytes_per_sample);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size counts everything after its own 8 bytes: the 36 further header bytes plus the
    // data.
    put32(out, 36 + data_size);
    out.write("WAVEfmt ", 8);
    // The fmt chunk is 16 bytes long, and format tag 1 is plain PCM.
    put32(out, 16);
    put16(out, 1);
    put16(out, std::uint16_t(channels));
    put32(out, 44100);
    // Byte rate, then block align: the bytes of one frame across all channels.
    put32(out, std::uint32_t(44100 * channels * bytes_per_sample));
    put16(out, std::uint16_t(channels * bytes_per_sample));
    put16(out, std::uint16_t(bits));
    out.write("data", 4);
    put32(out, data_size);
    for (int i = 0; i < frames; ++i) {
        // 100 samples a period at 44100 Hz is a 441 Hz tone at amplitude 30000. Each period should
        // count as one pulse, so 5 periods give pulses=5.
        const double s = 30000 * std::sin(2 * M_PI * i / 100.0);
        for (int ch = 0; ch < channels; ++ch) {
            const double v = (ch == 1 && second_negated) ? -s : s;
            if (bits == 16) {
                // The cast through int16_t stores negative samples in two's complement.
                put16(out, std::uint16_t(std::int16_t(std::lround(v))));
            } else {
                // 8-bit PCM is unsigned around 128: 30000 / 256 rounds to 117, so samples run from
                // about 11 to 245.
                out.put(char(std::lround(v / 256) + 128));
            }
        }
    }
}

// A file the tool wrote must count back to the 1000 pulses of a millimetre, with the frame count
// its own line printed.
TEST(ToolCount, FileWrittenByTheTool) {
    ScratchDir dir;
    const auto file = dir.file("move.wav");
    const auto written = run_signal_tool({"--distance", "1", "--output", file});
    ASSERT_EQ(written.exit_status, 0) << written.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(written.out, m, std::regex(kWritten)));

    const auto counted = run_signal_tool({"--count", file});
    EXPECT_EQ(counted.exit_status, 0) << counted.err;
    EXPECT_EQ(counted.out, "pulses=1000 frames=" + m[3].str() + " antiphase=yes\n");
    EXPECT_EQ(counted.err, "");
}

struct CountCase {
    std::string name;
    int channels;
    int bits;
    bool second_negated;
    int exit_status;
    std::string out;
    std::string err_contains;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class ToolCounts : public testing::TestWithParam<CountCase> {};

// Error text is checked only when an error is expected, and it must then name the file. On success
// only the exact output line is compared.
TEST_P(ToolCounts, ReadAnySixteenBitPcm) {
    const auto& c = GetParam();
    ScratchDir dir;
    const auto file = dir.file("in.wav");
    write_sine_wav(file, c.channels, c.bits, 5, c.second_negated);
    const auto run = run_signal_tool({"--count", file});
    EXPECT_EQ(run.exit_status, c.exit_status) << run.err;
    EXPECT_EQ(run.out, c.out);
    if (!c.err_contains.empty()) {
        EXPECT_NE(run.err.find(c.err_contains), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(file), std::string::npos) << "names the file: " << run.err;
    }
}

// The same 500-frame sine in every form. Only opposite channels read as antiphase, and an 8-bit
// file is refused with status 2.
INSTANTIATE_TEST_SUITE_P(Files, ToolCounts,
                         testing::Values(CountCase{"mono", 1, 16, false, 0,
                                                   "pulses=5 frames=500 antiphase=no\n", ""},
                                         CountCase{"stereo_antiphase", 2, 16, true, 0,
                                                   "pulses=5 frames=500 antiphase=yes\n", ""},
                                         CountCase{"stereo_in_phase", 2, 16, false, 0,
                                                   "pulses=5 frames=500 antiphase=no\n", ""},
                                         CountCase{"eight_bit", 2, 8, true, 2, "", "16-bit"}),
                         [](const auto& info) { return info.param.name; });

// Four ways a .wav can be damaged. Each must fail with status 2, no output, and a message naming
// the file and the problem.
TEST(ToolCount, DamagedFilesGetAClearMessage) {
    ScratchDir dir;
    const auto good = dir.file("move.wav");
    ASSERT_EQ(run_signal_tool({"--distance", "1", "--output", good}).exit_status, 0);

    const auto truncated = dir.file("truncated.wav");
    fs::copy_file(good, truncated);
    // Half the file: a whole header whose data size promises more bytes than follow.
    fs::resize_file(truncated, fs::file_size(good) / 2);
    const auto header_only = dir.file("header_only.wav");
    fs::copy_file(good, header_only);
    // 20 bytes, fewer than the 44-byte header.
    fs::resize_file(header_only, 20);
    const auto text = dir.file("notes.wav");
    std::ofstream(text) << "saw 3.2 mm, pins 10 mm\n";
    const auto empty = dir.file("empty.wav");
    std::ofstream{empty};

    for (const auto& [file, words] :
         std::vector<std::pair<std::string, std::string>>{{truncated, "truncated"},
                                                          {header_only, "WAV"},
                                                          {text, "not a WAV file"},
                                                          {empty, "WAV"}}) {
        const auto run = run_signal_tool({"--count", file});
        EXPECT_EQ(run.exit_status, 2) << file;
        EXPECT_EQ(run.out, "") << file;
        EXPECT_NE(run.err.find(file), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(words), std::string::npos) << run.err;
    }
}

// --- Help, version, interruption -------------------------------------------------------

TEST(ToolHelp, ExplainsEveryOptionDefaultAndExitStatus) {
    const auto run = run_signal_tool({"--help"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
    for (const char* part : {"--distance MM",
                             "--output FILE",
                             "--min-freq N",
                             "default 50",
                             "--max-freq N",
                             "10000",
                             "--ramp-time S",
                             "default 0.1",
                             "--steps-rev N",
                             "default 5000",
                             "--mm-rev MM",
                             "default 5",
                             "--count FILE",
                             "antiphase",
                             "no movement",
                             "Exit status",
                             "  0 ",
                             "  1 ",
                             "  2 ",
                             "Examples",
                             "steps_wanted=",
                             "millimetres",
                             "steps per second",
                             "seconds"}) {
        EXPECT_NE(run.out.find(part), std::string::npos) << "help lacks \"" << part << '"';
    }
    // Also when asked for among other arguments.
    EXPECT_EQ(run_signal_tool({"--distance", "1", "--help"}).out, run.out);
}

TEST(ToolHelp, Version) {
    const auto run = run_signal_tool({"--version"});
    EXPECT_EQ(run.exit_status, 0);
    // Three dotted numbers after the tool's name, and nothing else on the line.
    EXPECT_TRUE(std::regex_match(run.out, std::regex(R"(kerfplanner-signal \d+\.\d+\.\d+\n)")))
        << run.out;
}

// Ctrl-C during a long move: the tool stops, says so, and leaves nothing behind.
TEST(ToolInterrupt, LeavesNoFile) {
    // 5000 mm is 5,000,000 pulses at the defaults, long enough that 300 ms falls before the write
    // ends. Status 130 is 128 plus SIGINT's 2.
    ScratchDir dir;
    const auto file = dir.file("long.wav");
    const auto run =
        run_signal_tool({"--distance", "5000", "--output", file}, std::chrono::milliseconds(300));
    EXPECT_EQ(run.exit_status, 130) << run.out << run.err;
    EXPECT_NE(run.err.find("interrupted"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(dir.names().empty());
}

// A move needs its samples in memory until they are written: one that would need more
// than half of what the process may use is refused before it is rendered, and the message
// states both sizes. (The sanitizers reserve far more address space than this limit.)
TEST(ToolMemory, AMoveTooBigForTheMemoryLimitIsRefusedBeforeItRenders) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // Address and thread sanitizers reserve address space beyond the data limit set below, so the
    // tool could not start under it.
    GTEST_SKIP() << "the sanitizers need more memory than the limit the test sets";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    GTEST_SKIP() << "the sanitizers need more memory than the limit the test sets";
#endif
#endif
    ScratchDir dir;
    const auto file = dir.file("long.wav");
    // 256 MB of data memory; 20 m at the default settings needs about 350 MB of samples.
    const auto run = test::run_program("/bin/sh", {"-c", "ulimit -d 262144 && exec \"$0\" \"$@\"",
                                             KERF_SIGNAL_TOOL, "--distance", "20000", "--output",
                                             file});
    EXPECT_EQ(run.exit_status, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("Not enough memory for this move"), std::string::npos) << run.err;
    // Half of 262144 KiB is 134,217,728 bytes, which prints as 134 MB.
    EXPECT_NE(run.err.find("at most 134 MB"), std::string::npos) << run.err;
    // Refused before rendering, so not even a partial file may exist.
    EXPECT_TRUE(dir.names().empty());
}

}  // namespace
}  // namespace kerf
