// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The record of every move: its text and the faults it is refused for, the file replaced in
// one rename (also under a kill at any moment), a damaged file put aside, and the thread
// that writes the records in order.

#include "move_record.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/odd_files.h"
#include "support/scratch_dir.h"

namespace kerf {
namespace {

namespace fs = std::filesystem;
using test::ScratchDir;
using Kind = MoveRecord::Kind;
using Phase = MoveRecord::Phase;

// FNV-1a 64 as published; file_checksum is held to its test vectors below, so the check
// lines the tests make with it are the ones the record's own code must accept.
std::uint64_t fnv1a(const std::string& bytes) {
    // The hash starts from the FNV-1a 64-bit offset basis. Each byte is XORed in before the
    // multiply by the 64-bit FNV prime, which wraps modulo 2^64 in the unsigned type. Empty input
    // returns the start value unchanged, and the first checksum case expects exactly that.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// Formats the hash as exactly 16 lowercase hex digits, zero-padded; check[17] leaves room for the
// terminator. The body is signed byte for byte as given, so it must already end in a newline for
// the check to sit on a line of its own.
std::string signed_text(const std::string& body) {
    char check[17];
    std::snprintf(check, sizeof check, "%016llx", static_cast<unsigned long long>(fnv1a(body)));
    return body + "check=" + check + "\n";
}

// Reads in binary so carriage returns and non-ASCII bytes compare exactly against
// move_record_text.
std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Truncates and writes in binary, so zero bytes and exact lengths land as given. The temporary
// stream closes at the end of the statement, so the bytes are flushed before the caller reads them
// back.
void put_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A move of a job: to pass 3 of slot 2, cut short with the count known within four steps.
MoveRecord job_move() {
    MoveRecord r;
    r.sequence = 17;
    r.kind = Kind::job;
    r.phase = Phase::ended;
    r.from_steps = 1000;
    r.to_steps = 1250;
    // Slot and pass count from zero here: slot=1 and pass=2 are the slot 2 and pass 3 of the
    // comment above.
    r.stage = 9;
    r.slot = 1;
    r.pass = 2;
    r.steps_rev = 200;
    r.mm_rev = 1.27;
    r.file = "/home/op/.local/share/Kerfplanner/Pin.wav";
    // This is the FNV-1a of "foobar", the value FileChecksum expects for that file. The known
    // format below writes it in decimal as 9625390261332436968.
    r.checksum = 0x85944171f73967e8ULL;
    r.played = 40;
    r.played_at_most = 44;
    return r;
}

// A backward move of 900 steps below the origin, still begun, so stage, slot, pass and both played
// counts keep their defaults.
MoveRecord manual_move() {
    MoveRecord r;
    r.sequence = 18;
    r.kind = Kind::manual;
    r.phase = Phase::begun;
    r.from_steps = -300;
    r.to_steps = -1200;
    r.steps_rev = 51200;
    r.mm_rev = 5.08;
    r.file = "/tmp/manual.wav";
    return r;
}

// The text of a record without its check line, to change and sign again.
std::string body_of(const MoveRecord& r) {
    // The text ends in "check=...\n". Dropping that last newline makes rfind land on the newline
    // that ends the last body line, and the substr keeps everything up to and including it.
    std::string text = move_record_text(r);
    text.pop_back();
    return text.substr(0, text.rfind('\n') + 1);
}

// Only the first occurrence is replaced. A missing pattern fails the test but still returns the
// text unchanged, so the case goes on to report its own outcome.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Yields an empty string for a successful parse, so it can be streamed into any failure message.
std::string problem_of(const std::variant<MoveRecord, Text>& parsed) {
    const Text* problem = std::get_if<Text>(&parsed);
    return problem ? problem->english() : std::string();
}

// ---- The text -------------------------------------------------------------------------

TEST(MoveRecordText, EveryFieldComesBackAsItWas) {
    // Every integer field sits at its type's limit and mm_rev is the largest finite double, so the
    // text must carry every digit without overflow or rounding. A played count of -1 checks that
    // the sign survives.
    MoveRecord extremes = job_move();
    extremes.sequence = std::numeric_limits<std::uint64_t>::max();
    extremes.from_steps = std::numeric_limits<std::int64_t>::min();
    extremes.to_steps = std::numeric_limits<std::int64_t>::max();
    extremes.steps_rev = std::numeric_limits<std::int32_t>::min();
    extremes.checksum = std::numeric_limits<std::uint64_t>::max();
    extremes.mm_rev = 1.7976931348623157e308;
    extremes.played = -1;

    MoveRecord odd_name = manual_move();
    // A name may hold anything but a zero byte; the record is read line by line.
    odd_name.file = "/tmp/a=b\\n\\c\nd\re ü.wav";
    // The sum is not exactly 0.3, so any text shorter than 17 significant digits reads back as a
    // different double and fails the equality.
    odd_name.mm_rev = 0.1 + 0.2;  // needs all 17 digits

    MoveRecord start = job_move();
    start.phase = Phase::begun;
    start.stage = 1;
    start.slot = start.pass = 0;
    start.played = start.played_at_most = 0;
    // The smallest positive subnormal double, together with an empty file name that must come back
    // empty rather than missing.
    start.mm_rev = 4.9406564584124654e-324;
    start.file.clear();

    for (const MoveRecord& r : {job_move(), manual_move(), extremes, odd_name, start}) {
        const std::string text = move_record_text(r);
        const auto parsed = parse_move_record(text);
        ASSERT_TRUE(std::holds_alternative<MoveRecord>(parsed)) << problem_of(parsed) << "\n" << text;
        EXPECT_EQ(std::get<MoveRecord>(parsed), r) << text;
    }
}

// The format itself: a record written by this version must be read by every later one, so a
// change to it must show here.
TEST(MoveRecordText, HoldsTheKnownFormat) {
    // The body is given byte for byte: the version line, then one key=value line per field in
    // declaration order.
    const std::string body =
        "kerfplanner-move-record 1\n"
        "sequence=17\n"
        "kind=job\n"
        "phase=ended\n"
        "from_steps=1000\n"
        "to_steps=1250\n"
        "stage=9\n"
        "slot=1\n"
        "pass=2\n"
        "steps_rev=200\n"
        "mm_rev=1.27\n"
        "file=/home/op/.local/share/Kerfplanner/Pin.wav\n"
        "checksum=9625390261332436968\n"
        "played=40\n"
        "played_at_most=44\n";
    EXPECT_EQ(move_record_text(job_move()), signed_text(body));

    // Keys in another order, a key of a later version and no line break after the check.
    std::string reordered = replaced(body, "kind=job\n", "");
    // The kind line moves to the end and an unknown key follows it. The check is recomputed over
    // this body, so only the order and the extra key differ. The parse must still give job_move()
    // exactly, which means the unknown key is ignored.
    reordered += "kind=job\nspeed=fast\n";
    std::string text = signed_text(reordered);
    // Removes the newline after the check digits, so the last line ends at the end of the text.
    text.pop_back();
    const auto parsed = parse_move_record(text);
    ASSERT_TRUE(std::holds_alternative<MoveRecord>(parsed)) << problem_of(parsed);
    EXPECT_EQ(std::get<MoveRecord>(parsed), job_move());
}

// names is a substring the English refusal must contain. text builds the input only when the test
// runs.
struct Damage {
    const char* why;
    std::function<std::string()> text;
    const char* names;  // what the refusal must say
};

// Lets gtest print a case by its description; the struct's std::function member has no printer of
// its own.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.why; }

class DamagedText : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedText, IsRefusedSayingWhatIsWrong) {
    const std::string text = GetParam().text();
    const auto parsed = parse_move_record(text);
    ASSERT_TRUE(std::holds_alternative<Text>(parsed)) << text;
    EXPECT_NE(problem_of(parsed).find(GetParam().names), std::string::npos) << problem_of(parsed);
}

// A field's line changed and the text signed again: only the value is at fault.
std::function<std::string()> with_line(std::string from, std::string to) {
    // Re-signing makes the check match the changed body, so the refusal must come from the value
    // itself and not from the checksum. from and to are captured by value because the lambda
    // outlives the call.
    return [from, to] { return signed_text(replaced(body_of(job_move()), from, to)); };
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DamagedText,
    ::testing::Values(
        Damage{"an empty file", [] { return std::string(); }, "empty"},
        Damage{"some other file", [] { return signed_text("[General]\nsaw_width=3.2\n"); },
               "does not begin"},
        Damage{"cut off before its check", [] { return body_of(job_move()); }, "no check line"},
        Damage{"cut off inside the check",
               [] {
                   const std::string text = move_record_text(job_move());
                   // Dropping 6 characters removes the final newline and 5 hex digits. The check
                   // line is still there but its shorter value no longer matches.
                   return text.substr(0, text.size() - 6);
               },
               "does not match"},
        Damage{"cut off inside a value",
               [] {
                   const std::string body = body_of(job_move());
                   // Offset 10 past the key start keeps "to_steps=1", one digit of 1250, with no
                   // check line after it.
                   return body.substr(0, body.find("to_steps=") + 10);
               },
               "no check line"},
        Damage{"a value changed under the old check",
               [] { return replaced(move_record_text(job_move()), "to_steps=1250", "to_steps=1251"); },
               "does not match"},
        Damage{"a check that is no number", [] { return body_of(job_move()) + "check=xyz\n"; },
               "not a check"},
        Damage{"a later version", with_line("record 1\n", "record 2\n"), "version 2"},
        Damage{"a key missing", with_line("played=40\n", ""), "key played."},
        Damage{"a key twice", with_line("stage=9\n", "stage=9\nstage=10\n"), "stage twice"},
        Damage{"a line without a value", with_line("kind=job\n", "kind=job\njunk\n"), "Line 4"},
        Damage{"a step count with letters", with_line("from_steps=1000", "from_steps=10x0"),
               "from_steps"},
        Damage{"a step count with a decimal point", with_line("played_at_most=44", "played_at_most=44.0"),
               "played_at_most"},
        Damage{"steps per revolution beyond 32 bits",
               with_line("steps_rev=200", "steps_rev=4294967496"), "steps_rev"},
        Damage{"a negative checksum", with_line("checksum=9625390261332436968", "checksum=-1"),
               "checksum"},
        Damage{"no sequence number", with_line("sequence=17", "sequence="), "sequence"},
        Damage{"a decimal comma", with_line("mm_rev=1.27", "mm_rev=1,27"), "mm_rev"},
        Damage{"not a number", with_line("mm_rev=1.27", "mm_rev=nan"), "mm_rev"},
        Damage{"an unknown phase", with_line("phase=ended", "phase=paused"), "phase"},
        Damage{"an unknown kind", with_line("kind=job", "kind=jog"), "kind"},
        Damage{"an unknown escape in the file's name",
               with_line("file=/home/op/", "file=/home/op\\t/"), "file"}));

// ---- Where the carriage stands --------------------------------------------------------

struct Standing {
    const char* why;
    Phase phase;
    // played and played_at_most bound how far an ended move got; lowest and highest are the
    // expected positions.
    std::int64_t from, to, played, played_at_most;
    std::int64_t lowest, highest;
};

TEST(MoveRecordBounds, LieBetweenWhatSurelyAndWhatAtMostPlayed) {
    // Starting 5 below the largest int64 and allowing up to 10 played would run past the range, so
    // the expected highest is clamped to top.
    const std::int64_t top = std::numeric_limits<std::int64_t>::max();
    // For example, forward 100 to 250 with 40 to 60 played gives 140 to 160, and backward 250 to
    // 100 gives 210 down to 190. A begun move may be anywhere between its ends in either order.
    const Standing cases[] = {
        {"begun forward: anywhere on the way", Phase::begun, 100, 250, 0, 0, 100, 250},
        {"begun backward", Phase::begun, 250, 100, 0, 0, 100, 250},
        {"begun in place", Phase::begun, 5, 5, 0, 0, 5, 5},
        {"ended forward, count confirmed", Phase::ended, 100, 250, 150, 150, 250, 250},
        {"ended forward, cut short within bounds", Phase::ended, 100, 250, 40, 60, 140, 160},
        {"ended backward, count confirmed", Phase::ended, 250, 100, 150, 150, 100, 100},
        {"ended backward, cut short within bounds", Phase::ended, 250, 100, 40, 60, 190, 210},
        {"ended backward below the origin", Phase::ended, -10, -30, 5, 7, -17, -15},
        {"ended before a step played", Phase::ended, 100, 250, 0, 3, 100, 103},
        {"a count beyond the range stays in it", Phase::ended, top - 5, top, 2, 10, top - 3, top},
    };
    for (const Standing& c : cases) {
        // Only the fields the bounds depend on are set; the others keep their defaults.
        MoveRecord r;
        r.phase = c.phase;
        r.from_steps = c.from;
        r.to_steps = c.to;
        r.played = c.played;
        r.played_at_most = c.played_at_most;
        EXPECT_EQ(r.lowest(), c.lowest) << c.why;
        EXPECT_EQ(r.highest(), c.highest) << c.why;
    }
}

// ---- The checksum of a step-signal file -----------------------------------------------

TEST(FileChecksum, IsFnv1a64OfEveryByte) {
    ScratchDir dir;
    // The odd length and a byte pattern that changes with position make a piece read twice,
    // skipped or reordered change the hash.
    std::string long_file(200'003, '\0');  // crosses the pieces it is read in
    for (std::size_t i = 0; i < long_file.size(); ++i) long_file[i] = char(i * 7 + i / 256);
    const struct {
        std::string bytes;
        std::uint64_t expected;
    } cases[] = {
        {"", 0xcbf29ce484222325ULL},
        {"a", 0xaf63dc4c8601ec8cULL},
        {"foobar", 0x85944171f73967e8ULL},
        {long_file, fnv1a(long_file)},
    };
    for (const auto& c : cases) {
        // Each case overwrites the same name, and a shorter case truncates the file.
        put_file(dir.file("signal.wav"), c.bytes);
        EXPECT_EQ(file_checksum(dir.file("signal.wav")), c.expected) << c.bytes.size() << " bytes";
    }
    // A missing file gives no value, not the hash of an empty file, so absence stays distinct from
    // emptiness.
    EXPECT_EQ(file_checksum(dir.file("missing.wav")), std::nullopt);
}

TEST(FileChecksum, NeverWaitsOnAPipeOrDevice) {
    for (const test::OddKind kind : test::kOddKinds) {
        ScratchDir dir;
        const std::string path = dir.file("signal.wav");
        const std::string pipe = test::make_odd_file(kind, path);
        // An empty name from make_odd_file means that kind has no pipe, and the watch is given
        // none.
        test::PipeWatch watch(pipe.empty() ? std::vector<std::string>{} : std::vector{pipe});
        EXPECT_EQ(file_checksum(path), std::nullopt) << test::odd_name(kind);
        EXPECT_FALSE(watch.released()) << test::odd_name(kind) << ": waited on";
    }
}

// ---- Writing and reading the file -----------------------------------------------------

TEST(MoveRecordFile, AWriteLeavesExactlyTheNewRecord) {
    ScratchDir dir;
    // None of these folders exists yet.
    const std::string path = dir.file("records/kept/move-record");  // folders made on the way

    ASSERT_EQ(write_move_record(path, job_move()), std::nullopt);
    ASSERT_EQ(write_move_record(path, manual_move()), std::nullopt);
    EXPECT_EQ(file_text(path), move_record_text(manual_move()));
    const MoveRecordRead read = read_move_record(path);
    EXPECT_EQ(read.record, manual_move());
    EXPECT_EQ(read.problem, std::nullopt);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.file("records/kept")))
        names.push_back(entry.path().filename().string());
    // Only the record's own name remains, so no temporary file is left beside it.
    EXPECT_EQ(names, std::vector<std::string>{"move-record"});
}

// A crash between the temporary file and its rename leaves the temporary file; the next write
// replaces it, never writes through it.
TEST(MoveRecordFile, AStaleTemporaryFileIsReplaced) {
    const struct {
        const char* why;
        std::function<void(const std::string& temp, const std::string& outside)> leave;
    } cases[] = {
        {"a record cut off", [](const std::string& t, const std::string&) { put_file(t, "kerfplanner-move"); }},
        {"a longer record", [](const std::string& t, const std::string&) { put_file(t, std::string(5000, 'x')); }},
        {"an empty folder", [](const std::string& t, const std::string&) { fs::create_directory(t); }},
        {"a link to another file",
         [](const std::string& t, const std::string& outside) { fs::create_symlink(outside, t); }},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        const std::string path = dir.file("move-record");
        const std::string outside = dir.file("other");
        put_file(outside, "not ours");
        ASSERT_EQ(write_move_record(path, job_move()), std::nullopt);
        // The temporary name is the record's name plus ".tmp".
        c.leave(path + ".tmp", outside);

        EXPECT_EQ(write_move_record(path, manual_move()), std::nullopt) << c.why;
        EXPECT_EQ(read_move_record(path).record, manual_move()) << c.why;
        // The stale temporary entry is gone whatever it was.
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"move-record", "other"})) << c.why;
        // The link's target keeps its bytes, so the writer replaced the link instead of writing
        // through it.
        EXPECT_EQ(file_text(outside), "not ours") << c.why;
    }
}

TEST(MoveRecordFile, AFailedWriteLeavesTheOldRecord) {
    const struct {
        const char* why;
        std::function<std::string(const ScratchDir&)> path;  // after the old record is written
        MoveRecord record;
        const char* names;
    } cases[] = {
        {"its folder cannot be made",
         [](const ScratchDir& d) {
             // A plain file stands where a folder is needed on the way to the record.
             put_file(d.file("plain"), "a file");
             return d.file("plain/move-record");
         },
         manual_move(), "plain"},
        {"a folder stands under its name",
         [](const ScratchDir& d) {
             // A folder with content cannot be replaced by renaming a file over it.
             fs::create_directories(d.file("taken/inside"));
             return d.file("taken");
         },
         manual_move(), "taken"},
        {"the temporary name is a folder in use",
         [](const ScratchDir& d) {
             fs::create_directories(d.file("move-record.tmp/inside"));
             return d.file("move-record");
         },
         manual_move(), "move-record.tmp"},
        {"a spindle advancement that is not a number",
         [](const ScratchDir& d) { return d.file("move-record"); },
         [] {
             MoveRecord r = manual_move();
             // An infinite value is refused before any file is made; the unchanged list of names
             // shows that.
             r.mm_rev = std::numeric_limits<double>::infinity();
             return r;
         }(),
         "spindle"},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        const std::string old_path = dir.file("move-record");
        ASSERT_EQ(write_move_record(old_path, job_move()), std::nullopt);
        const std::string path = c.path(dir);
        // The names are taken after the case's own setup, so only what the failed write leaves is
        // compared.
        const std::vector<std::string> before = dir.names();

        const std::optional<Text> failure = write_move_record(path, c.record);
        ASSERT_TRUE(failure) << c.why;
        EXPECT_NE(failure->english().find(c.names), std::string::npos) << c.why << ": " << failure->english();
        EXPECT_EQ(dir.names(), before) << c.why;
        EXPECT_EQ(read_move_record(old_path).record, job_move()) << c.why;
    }
}

// Leaves the files no larger than `bytes` while it lives: a write beyond fails (EFBIG), as on
// a full disk, after the temporary file was made.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // SIGXFSZ is ignored, so growing past the limit makes the write fail with EFBIG instead of
        // ending the process.
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        // Only the soft limit changes, so the destructor can raise it back to the saved value.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }

  private:
    rlimit old_{};
    void (*old_handler_)(int) = nullptr;
};

TEST(MoveRecordFile, AWriteFailingHalfwayTakesItsTemporaryFileAway) {
    ScratchDir dir;
    const std::string path = dir.file("move-record");
    ASSERT_EQ(write_move_record(path, job_move()), std::nullopt);

    std::optional<Text> failure;
    {
        // 40 bytes is shorter than a whole record, so the write fails partway. The block ends the
        // limit before the checks that read and list files.
        FileSizeLimit limit(40);
        failure = write_move_record(path, manual_move());
    }
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->english().find("move-record.tmp"), std::string::npos) << failure->english();
    EXPECT_EQ(dir.names(), std::vector<std::string>{"move-record"});
    EXPECT_EQ(file_text(path), move_record_text(job_move()));
}

TEST(MoveRecordFile, NoFileIsNoRecordAndNoProblem) {
    ScratchDir dir;
    const MoveRecordRead read = read_move_record(dir.file("move-record"));
    EXPECT_EQ(read.record, std::nullopt);
    EXPECT_EQ(read.problem, std::nullopt);
    // An empty kept_as means nothing was put aside.
    EXPECT_EQ(read.kept_as, "");
    EXPECT_TRUE(dir.names().empty());
}

TEST(MoveRecordFile, ADamagedRecordIsPutAsideUnderAFreeName) {
    ScratchDir dir;
    const std::string path = dir.file("move-record");
    const std::string damaged[] = {
        "kerfplanner-move-record 1\nsequence=3\n",  // torn: no check line
        "\x7f" "ELF something else",
        replaced(move_record_text(job_move()), "pass=2", "pass=3"),
    };
    // Each earlier damaged file still stands, so every new one takes the next free suffix.
    const std::string aside[] = {path + ".bad", path + ".bad2", path + ".bad3"};
    const char* fault[] = {"no check line", "does not begin", "does not match"};
    for (int i = 0; i < 3; ++i) {
        put_file(path, damaged[i]);
        const MoveRecordRead read = read_move_record(path);
        EXPECT_EQ(read.record, std::nullopt);
        EXPECT_EQ(read.kept_as, aside[i]);
        ASSERT_TRUE(read.problem);
        const std::string problem = read.problem->english();
        EXPECT_NE(problem.find(fault[i]), std::string::npos) << problem;
        EXPECT_NE(problem.find(aside[i]), std::string::npos) << problem;
        // symlink_status makes a dangling link under the name count as still present.
        EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
    }
    // Every one kept as it was.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(file_text(aside[i]), damaged[i]);

    // And the next record goes in as usual.
    ASSERT_EQ(write_move_record(path, manual_move()), std::nullopt);
    EXPECT_EQ(read_move_record(path).record, manual_move());
}

TEST(MoveRecordFile, APipeOrFolderUnderTheNameIsRefusedAndLeft) {
    for (const test::OddKind kind : test::kOddKinds) {
        ScratchDir dir;
        const std::string path = dir.file("move-record");
        const std::string pipe = test::make_odd_file(kind, path);
        const std::vector<std::string> before = dir.names();
        test::PipeWatch watch(pipe.empty() ? std::vector<std::string>{} : std::vector{pipe});

        const MoveRecordRead read = read_move_record(path);
        EXPECT_EQ(read.record, std::nullopt) << test::odd_name(kind);
        EXPECT_TRUE(read.problem) << test::odd_name(kind);
        // A pipe or folder is refused and left in place, never moved aside.
        EXPECT_EQ(read.kept_as, "") << test::odd_name(kind);
        EXPECT_EQ(dir.names(), before) << test::odd_name(kind);
        EXPECT_FALSE(watch.released()) << test::odd_name(kind) << ": waited on";
    }
}

TEST(MoveRecordFile, RemovedWithWhatACrashLeftBeside) {
    ScratchDir dir;
    const std::string path = dir.file("move-record");
    // Called on an empty folder, this must succeed with nothing to remove.
    remove_move_record(path);  // nothing there: nothing to do

    ASSERT_EQ(write_move_record(path, job_move()), std::nullopt);
    put_file(path + ".tmp", "kerfplanner-move");
    // The stale temporary file goes along with the record.
    remove_move_record(path);
    EXPECT_TRUE(dir.names().empty());
    EXPECT_EQ(read_move_record(path).record, std::nullopt);
}

// ---- A kill at any moment -------------------------------------------------------------

// The records a child writes, one for every sequence number: the file tells from its
// content alone which one it is meant to be. Their lengths differ, so that a mix of two
// would show.
MoveRecord record_number(std::uint64_t n) {
    // Parity picks the base record. The file name's length follows n % 17, so neighbouring records
    // differ in length.
    MoveRecord r = n % 2 ? job_move() : manual_move();
    r.sequence = n;
    r.phase = n % 3 ? Phase::begun : Phase::ended;
    r.from_steps = std::int64_t(n) * 37 - 5000;
    r.to_steps = r.from_steps + std::int64_t(n % 11) * 1000 - 4000;
    r.played = std::int64_t(n % 5);
    // played_at_most is never below played, as a cut-short move needs.
    r.played_at_most = r.played + std::int64_t(n % 3);
    r.file = "/data/" + std::string(n % 17, 'm') + "/move-" + std::to_string(n) + ".wav";
    r.checksum = n * 0x9e3779b97f4a7c15ULL;
    return r;
}

// Children write records in a loop and tell each one renamed into place through a pipe; each
// is killed at a random moment, some of them while they wait between the temporary file and
// its rename. What stands at the path must always be whole: the last record told, or the one
// after it if the kill came between the rename and the telling. The next child goes on over
// whatever the last one left.
TEST(MoveRecordCrash, AKillAtAnyMomentLeavesTheRecordBeforeOrAfter) {
    ScratchDir dir;
    const std::string path = dir.file("records/move-record");
    // The seed is printed with any failure, so a failing run can be repeated.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uint64_t last = 0;  // the last record known to stand at the path

    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const bool waits = round % 3 == 2;
        const int life_us = std::uniform_int_distribution<int>(0, 20'000)(random);
        int told[2];
        ASSERT_EQ(::pipe(told), 0);
        // The child inherits both pipe ends.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Never back into the test program: only _exit.
            ::close(told[0]);
            // This is set in the child only, before its first write.
            if (waits) ::setenv("KERF_RECORD_RENAME_DELAY_MS", "3", 1);
            else ::unsetenv("KERF_RECORD_RENAME_DELAY_MS");
            // The child starts after the last record known to stand, so the sequence goes on over
            // what the previous child left.
            for (std::uint64_t n = last + 1;; ++n) {
                // Any failed write or telling ends the child with its own code. That exit is not a
                // kill, so the check on its status catches it.
                if (write_move_record(path, record_number(n))) ::_exit(3);
                if (::write(told[1], &n, sizeof n) != sizeof n) ::_exit(4);
            }
        }
        ::close(told[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(life_us));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended on its own (status " << status << "): a write failed";

        std::uint64_t n = 0;
        while (::read(told[0], &n, sizeof n) == sizeof n) last = n;
        ::close(told[0]);

        if (!fs::exists(fs::symlink_status(path))) {
            // A missing record is allowed only before any was told.
            EXPECT_EQ(last, 0u) << "the record vanished";
            continue;
        }
        const std::string text = file_text(path);
        const auto parsed = parse_move_record(text);
        ASSERT_TRUE(std::holds_alternative<MoveRecord>(parsed)) << problem_of(parsed) << "\n" << text;
        const MoveRecord& stands = std::get<MoveRecord>(parsed);
        // The content must equal the record of its own sequence number, which shows it is not a
        // mix of two writes.
        EXPECT_EQ(stands, record_number(stands.sequence));
        EXPECT_TRUE(stands.sequence == last || stands.sequence == last + 1)
            << "record " << stands.sequence << " after " << last << " was told";
        last = stands.sequence;
    }
    // What the next start finds.
    const MoveRecordRead read = read_move_record(path);
    EXPECT_EQ(read.problem, std::nullopt);
    if (last > 0) {
        EXPECT_EQ(read.record, record_number(last));
    }
}

// ---- The writer's thread --------------------------------------------------------------

// Everything the done functions saw, from the writer's thread.
struct Seen {
    // The done calls run on the writer's thread, so every member is touched only under this lock.
    std::mutex mutex;
    std::vector<MoveRecord> written;
    std::vector<std::string> failures;
    std::vector<std::string> faults;  // what the test found wrong inside done
    std::vector<std::thread::id> threads;

    // An empty path skips the in-place check for callers that do not need it.
    MoveRecordWriter::Done done(const std::string& path = {}) {
        return [this, path](std::optional<Text> failure, const MoveRecord& record) {
            std::lock_guard lock(mutex);
            written.push_back(record);
            threads.push_back(std::this_thread::get_id());
            if (failure) failures.push_back(failure->english());
            // Once done is called the record stands at the path.
            if (!path.empty() && !failure && read_move_record(path).record != record)
                faults.push_back("record " + std::to_string(record.sequence) + " not in place");
        };
    }
};

TEST(MoveRecordWriter, WritesInTheOrderAskedAndTellsWhenInPlace) {
    ScratchDir dir;
    const std::string path = dir.file("move-record");
    Seen seen;
    {
        MoveRecordWriter writer(path);
        EXPECT_EQ(writer.path(), path);
        for (std::uint64_t n = 1; n <= 200; ++n) writer.write(record_number(n), seen.done(path));
        // The counts are checked only after the block ends, when the writer is gone.
        writer.shutdown();
    }
    ASSERT_EQ(seen.written.size(), 200u);
    for (std::uint64_t n = 1; n <= 200; ++n) EXPECT_EQ(seen.written[n - 1], record_number(n));
    EXPECT_TRUE(seen.failures.empty()) << seen.failures.front();
    EXPECT_TRUE(seen.faults.empty()) << seen.faults.front();
    // No done ran on the test's thread while the writer was running.
    for (const std::thread::id id : seen.threads) EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_EQ(read_move_record(path).record, record_number(200));
}

TEST(MoveRecordWriter, ABegunMoveGetsItsFilesChecksum) {
    ScratchDir dir;
    const std::string signal = dir.file("Pin.wav");
    // These bytes hash to the checksum the first case expects.
    put_file(signal, "foobar");
    const auto record = [&](Phase phase, std::string file, std::uint64_t checksum) {
        MoveRecord r = job_move();
        r.phase = phase;
        r.file = std::move(file);
        r.checksum = checksum;
        return r;
    };
    const struct {
        const char* why;
        MoveRecord record;
        std::uint64_t checksum;
    } cases[] = {
        {"begun, not yet computed", record(Phase::begun, signal, 0), 0x85944171f73967e8ULL},
        {"begun, computed by the caller", record(Phase::begun, signal, 42), 42},
        {"ended: the file was checked when it began", record(Phase::ended, signal, 0), 0},
        {"begun, the file is missing", record(Phase::begun, dir.file("gone.wav"), 0), 0},
        {"begun, no file", record(Phase::begun, "", 0), 0},
    };
    Seen seen;
    MoveRecordWriter writer(dir.file("move-record"));
    for (const auto& c : cases) writer.write(c.record, seen.done(writer.path()));
    writer.shutdown();

    ASSERT_EQ(seen.written.size(), std::size(cases));
    EXPECT_TRUE(seen.failures.empty()) << seen.failures.front();
    EXPECT_TRUE(seen.faults.empty()) << seen.faults.front();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        MoveRecord expected = cases[i].record;
        expected.checksum = cases[i].checksum;
        // done sees the record as written, with its checksum filled in.
        EXPECT_EQ(seen.written[i], expected) << cases[i].why;
    }
}

TEST(MoveRecordWriter, ClosingWritesWhatIsQueuedThenRefuses) {
    ScratchDir dir;
    const std::string path = dir.file("move-record");
    Seen seen;
    {
        MoveRecordWriter writer(path);
        for (std::uint64_t n = 1; n <= 50; ++n) writer.write(record_number(n), seen.done());
    }  // the destructor
    // The destructor wrote all 50 queued records before it returned.
    EXPECT_EQ(seen.written.size(), 50u);
    EXPECT_EQ(read_move_record(path).record, record_number(50));

    MoveRecordWriter writer(path);
    writer.write(record_number(51), seen.done());
    writer.shutdown();
    writer.shutdown();  // twice is harmless
    // After shutdown, write does not queue. It calls done with a failure naming the closing.
    writer.write(record_number(52), seen.done());
    // Told at once, on the caller's thread.
    ASSERT_EQ(seen.written.size(), 52u);
    EXPECT_EQ(seen.written.back(), record_number(52));
    EXPECT_EQ(seen.threads.back(), std::this_thread::get_id());
    ASSERT_EQ(seen.failures.size(), 1u);
    EXPECT_NE(seen.failures[0].find("closing"), std::string::npos) << seen.failures[0];
    // The refused record never reached the file.
    EXPECT_EQ(read_move_record(path).record, record_number(51));
}

TEST(MoveRecordWriter, AFailureIsToldAndTheWriterGoesOn) {
    ScratchDir dir;
    put_file(dir.file("plain"), "a file");
    Seen seen;
    // Every write fails, because a plain file stands where the folder must be.
    MoveRecordWriter writer(dir.file("plain/move-record"));
    // A done that throws must not end the thread: the next record still gets written (or
    // here, still fails and is told).
    writer.write(record_number(1), [](std::optional<Text>, const MoveRecord&) {
        throw std::runtime_error("caller's fault");
    });
    writer.write(record_number(2), seen.done());
    writer.shutdown();
    ASSERT_EQ(seen.failures.size(), 1u);
    EXPECT_NE(seen.failures[0].find("plain"), std::string::npos) << seen.failures[0];
    // Index 0 is record 2, because the throwing done for record 1 never reached seen.
    EXPECT_EQ(seen.written.at(0), record_number(2));
}

}  // namespace
}  // namespace kerf
