// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "move_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <limits>
#include <map>
#include <string_view>
#include <system_error>

#include "regular_file.h"
#include "file_paths.h"

// The operator's texts below are marked for lupdate, which reads the mark's name and text
// only. This file includes no Qt: without it the mark is what Qt defines it as, the text.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace kerf {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMagic = "kerfplanner-move-record";
constexpr std::string_view kVersion = "1";
constexpr std::string_view kCheckKey = "check=";

// A record is a few hundred bytes; anything much larger is not one, and is not read whole.
constexpr std::size_t kMaxRecordBytes = 64 * 1024;

constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;

std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash = kFnvOffset) {
    for (const char c : bytes) {
        hash ^= std::uint64_t(static_cast<unsigned char>(c));
        hash *= kFnvPrime;
    }
    return hash;
}

std::string hex16(std::uint64_t value) {
    char digits[16];
    for (int i = 15; i >= 0; --i) {
        digits[i] = "0123456789abcdef"[value & 0xf];
        value >>= 4;
    }
    return std::string(digits, 16);
}

const char* kind_word(MoveRecord::Kind kind) {
    return kind == MoveRecord::Kind::job ? "job" : "manual";
}

const char* phase_word(MoveRecord::Phase phase) {
    return phase == MoveRecord::Phase::begun ? "begun" : "ended";
}

std::string escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

std::optional<std::string> unescaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\': out += '\\'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            default: return std::nullopt;
        }
    }
    return out;
}

// A whole number of the type, as the record writes it: optional "-" (signed types only),
// decimal digits, nothing else; a value outside the type's range is refused.
template <typename T>
std::optional<T> parse_number(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    if (text.empty() || text.front() == '+') return std::nullopt;
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// A finite double: a record never holds another, and "nan" would not compare equal to
// itself after the round trip.
std::optional<double> parse_double(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    if (text.empty() || text.front() == '+') return std::nullopt;
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string shortest(double value) {
    char buffer[64];
    const auto [ptr, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, ptr) : std::string("nan");
}

// from + sign * by, held inside the range of the type: a hand-edited record must not make
// the bounds overflow.
std::int64_t moved(std::int64_t from, std::int64_t by, bool backwards) {
    std::int64_t result = 0;
    const bool overflow = backwards ? __builtin_sub_overflow(from, by, &result)
                                    : __builtin_add_overflow(from, by, &result);
    if (!overflow) return result;
    return (backwards ? by > 0 : by < 0) ? std::numeric_limits<std::int64_t>::min()
                                         : std::numeric_limits<std::int64_t>::max();
}

std::string errno_text(int error) { return std::system_category().message(error); }

Text write_failed(const std::string& where, int error) {
    return {QT_TRANSLATE_NOOP("kerf::Text", "The record of the move could not be written: %1: %2"),
            {where, errno_text(error)}};
}

// The sleep of the test hook (see the header).
void rename_delay_for_tests() {
    const char* value = std::getenv("KERF_RECORD_RENAME_DELAY_MS");
    if (!value || !*value) return;
    const long ms = std::strtol(value, nullptr, 10);
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Makes a rename or removal in the folder survive a power cut. A file system that cannot sync
// a folder (EINVAL) has nothing to sync.
int sync_folder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = 0;
    if (::fsync(fd) != 0 && errno != EINVAL) error = errno;
    ::close(fd);
    return error;
}

std::string folder_of(const std::string& path) {
    const std::string folder = fs::path(path).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

bool exists_as_anything(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// The first of path.bad, path.bad2, path.bad3... under which nothing stands.
std::optional<std::string> free_aside_name(const std::string& path) {
    for (int n = 1; n <= 1000; ++n) {
        std::string name = path + ".bad" + (n == 1 ? std::string() : std::to_string(n));
        if (!exists_as_anything(name)) return name;
    }
    return std::nullopt;
}

}  // namespace

std::int64_t MoveRecord::lowest() const {
    if (phase == Phase::begun) return std::min(from_steps, to_steps);
    const bool backwards = to_steps < from_steps;
    return std::min(moved(from_steps, played, backwards), moved(from_steps, played_at_most, backwards));
}

std::int64_t MoveRecord::highest() const {
    if (phase == Phase::begun) return std::max(from_steps, to_steps);
    const bool backwards = to_steps < from_steps;
    return std::max(moved(from_steps, played, backwards), moved(from_steps, played_at_most, backwards));
}

std::string move_record_text(const MoveRecord& r) {
    std::string text;
    text.reserve(512);
    text.append(kMagic).append(" ").append(kVersion).append("\n");
    const auto line = [&](const char* key, const std::string& value) {
        text.append(key).append("=").append(value).append("\n");
    };
    line("sequence", std::to_string(r.sequence));
    line("kind", kind_word(r.kind));
    line("phase", phase_word(r.phase));
    line("from_steps", std::to_string(r.from_steps));
    line("to_steps", std::to_string(r.to_steps));
    line("stage", std::to_string(r.stage));
    line("slot", std::to_string(r.slot));
    line("pass", std::to_string(r.pass));
    line("steps_rev", std::to_string(r.steps_rev));
    line("mm_rev", shortest(r.mm_rev));
    line("file", escaped(r.file));
    line("checksum", std::to_string(r.checksum));
    line("played", std::to_string(r.played));
    line("played_at_most", std::to_string(r.played_at_most));
    const std::uint64_t check = fnv1a(text);
    text.append(kCheckKey).append(hex16(check)).append("\n");
    return text;
}

std::variant<MoveRecord, Text> parse_move_record(const std::string& text) {
    if (text.empty()) return Text{QT_TRANSLATE_NOOP("kerf::Text", "The move record is empty."), {}};

    // The first line says what the file is and which version of it.
    const std::size_t first_end = std::min(text.find('\n'), text.size());
    const std::string_view first(text.data(), first_end);
    if (first.substr(0, kMagic.size()) != kMagic || first.size() < kMagic.size() + 2 ||
        first[kMagic.size()] != ' ') {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "The file does not begin as a move record does "
                                      "(\"kerfplanner-move-record\"): it is some other file."),
                    {}};
    }
    const std::string_view version = first.substr(kMagic.size() + 1);
    if (version != kVersion) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "The move record is of version %1, which this program "
                                      "does not know."),
                    {std::string(version)}};
    }

    // The check line is the last; everything before it is what it checks. A record cut off
    // anywhere lacks it or fails it.
    std::string_view body(text);
    if (body.ends_with('\n')) body.remove_suffix(1);
    const std::size_t last_start = body.rfind('\n') + 1;  // 0 for a record of one line
    const std::string_view last = body.substr(last_start);
    if (last_start == 0 || !last.starts_with(kCheckKey)) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "The move record has no check line at its end: it is "
                                      "incomplete."),
                    {}};
    }
    const std::string_view checked = body.substr(0, last_start);
    std::uint64_t check_value = 0;
    {
        const std::string_view digits = last.substr(kCheckKey.size());
        const auto [ptr, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), check_value, 16);
        if (digits.empty() || error != std::errc() || ptr != digits.data() + digits.size()) {
            return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                          "The move record's check line holds \"%1\", not a "
                                          "check."),
                        {std::string(digits)}};
        }
    }
    if (check_value != fnv1a(checked)) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "The move record's check does not match its content: it "
                                      "was changed or damaged."),
                    {}};
    }

    // The key lines between the first line and the check.
    std::map<std::string, std::string, std::less<>> values;
    std::size_t at = first_end + 1;
    std::int64_t line_number = 2;
    while (at < last_start) {
        const std::size_t end = checked.find('\n', at);
        const std::string_view line = checked.substr(at, end - at);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || equals == 0) {
            return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                          "Line %1 of the move record is not of the form "
                                          "key=value."),
                        {std::to_string(line_number)}};
        }
        const std::string key(line.substr(0, equals));
        if (!values.emplace(key, std::string(line.substr(equals + 1))).second) {
            return Text{QT_TRANSLATE_NOOP("kerf::Text", "The move record holds the key %1 twice."),
                        {key}};
        }
        at = end + 1;
        ++line_number;
    }

    const Text missing{QT_TRANSLATE_NOOP("kerf::Text", "The move record lacks the key %1."), {}};
    const Text wrong{QT_TRANSLATE_NOOP("kerf::Text",
                                       "The move record's %1 holds \"%2\", which is not a "
                                       "value of it."),
                     {}};
    std::optional<Text> fault;
    // Reads the key's value with parse into field; the first fault is the one reported.
    const auto take = [&](const char* key, auto& field, auto parse) {
        if (fault) return;
        const auto found = values.find(std::string_view(key));
        if (found == values.end()) {
            fault = Text{missing.pattern, {key}};
            return;
        }
        const auto value = parse(found->second);
        if (!value) {
            fault = Text{wrong.pattern, {key, found->second}};
            return;
        }
        field = *value;
    };
    const auto kind = [](std::string_view word) -> std::optional<MoveRecord::Kind> {
        if (word == "job") return MoveRecord::Kind::job;
        if (word == "manual") return MoveRecord::Kind::manual;
        return std::nullopt;
    };
    const auto phase = [](std::string_view word) -> std::optional<MoveRecord::Phase> {
        if (word == "begun") return MoveRecord::Phase::begun;
        if (word == "ended") return MoveRecord::Phase::ended;
        return std::nullopt;
    };
    const auto int64 = parse_number<std::int64_t>;
    const auto uint64 = parse_number<std::uint64_t>;

    MoveRecord r;
    take("sequence", r.sequence, uint64);
    take("kind", r.kind, kind);
    take("phase", r.phase, phase);
    take("from_steps", r.from_steps, int64);
    take("to_steps", r.to_steps, int64);
    take("stage", r.stage, int64);
    take("slot", r.slot, int64);
    take("pass", r.pass, int64);
    take("steps_rev", r.steps_rev, parse_number<std::int32_t>);
    take("mm_rev", r.mm_rev, parse_double);
    take("file", r.file, unescaped);
    take("checksum", r.checksum, uint64);
    take("played", r.played, int64);
    take("played_at_most", r.played_at_most, int64);
    if (fault) return *fault;
    return r;
}

std::optional<std::uint64_t> file_checksum(const std::string& path) {
    RegularFile file(path);
    if (!file.ok()) return std::nullopt;
    // In pieces: a step-signal file may be tens of megabytes.
    constexpr std::size_t kPiece = 1 << 16;
    std::uint64_t hash = kFnvOffset;
    std::string piece;
    for (;;) {
        piece.clear();
        if (!file.read_all(piece, kPiece)) return std::nullopt;
        hash = fnv1a(piece, hash);
        if (piece.size() < kPiece) return hash;
    }
}

std::optional<Text> write_move_record(const std::string& path, const MoveRecord& record) {
    if (!std::isfinite(record.mm_rev)) {
        // It would not read back: the next start would put the record aside as damaged.
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "The record of the move could not be written: its "
                                      "spindle advancement (%1) is not a number."),
                    {shortest(record.mm_rev)}};
    }
    const std::string folder = folder_of(path);
    try {
        ensure_folder(folder);
    } catch (const std::exception& e) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text", "The record of the move could not be written. %1"),
                    {e.what()}};
    }

    // A folder, a pipe or a device under the name is not an old record: leave it be.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "The record of the move could not be written: %1 is not "
                                      "a plain file."),
                    {path}};
    }

    // A temporary file left by a crash is of no use: the record it holds was never renamed
    // into place, so the move it tells of never started.
    const std::string temp = path + ".tmp";
    std::error_code ec;
    fs::remove(temp, ec);
    if (ec) return write_failed(temp, ec.value());

    // O_EXCL: whatever came under the name since (a link planted there) is not written through.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) return write_failed(temp, errno);
    const auto abandon = [&](int error) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return write_failed(temp, error);
    };

    const std::string data = move_record_text(record);
    for (std::size_t done = 0; done < data.size();) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return abandon(errno);
        if (n == 0) return abandon(ENOSPC);
        done += std::size_t(n);
    }
    // The content must be on the disk before the rename makes it the record: else a power
    // cut could leave the new name with nothing behind it.
    if (::fsync(fd) != 0) return abandon(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return abandon(errno);

    rename_delay_for_tests();

    if (::rename(temp.c_str(), path.c_str()) != 0) return abandon(errno);
    if (const int error = sync_folder(folder)) return write_failed(folder, error);
    return std::nullopt;
}

MoveRecordRead read_move_record(const std::string& path) {
    MoveRecordRead result;
    if (!exists_as_anything(path)) return result;  // no move recorded yet

    Text why;
    {
        RegularFile file(path);
        if (file.not_plain()) {
            result.problem = Text{QT_TRANSLATE_NOOP("kerf::Text",
                                                    "The record of the last move cannot be read: "
                                                    "%1. It was left where it is."),
                                  {file.problem().english()}};
            return result;
        }
        std::string data;
        if (file.ok() && file.read_all(data, kMaxRecordBytes + 1)) {
            if (data.size() > kMaxRecordBytes) {
                why = Text{QT_TRANSLATE_NOOP("kerf::Text",
                                             "The file is larger than a move record can be."),
                           {}};
            } else {
                auto parsed = parse_move_record(data);
                if (auto* record = std::get_if<MoveRecord>(&parsed)) {
                    result.record = std::move(*record);
                    return result;
                }
                why = std::get<Text>(parsed);
            }
        } else {
            why = file.problem();
        }
    }

    // Put aside, never deleted: what it holds may tell how it came about, and the next
    // record must not replace it.
    const std::optional<std::string> aside = free_aside_name(path);
    if (aside && ::rename(path.c_str(), aside->c_str()) == 0) {
        sync_folder(folder_of(path));
        result.kept_as = *aside;
        result.problem = Text{QT_TRANSLATE_NOOP("kerf::Text",
                                                "The record of the last move, %1, cannot be read. "
                                                "%2 It was kept as %3."),
                              {path, why.english(), *aside}};
    } else {
        const std::string reason = aside ? errno_text(errno) : std::string("no free name");
        result.problem = Text{QT_TRANSLATE_NOOP("kerf::Text",
                                                "The record of the last move, %1, cannot be read. "
                                                "%2 It could not be put aside (%3): the next "
                                                "record will replace it."),
                              {path, why.english(), reason}};
    }
    return result;
}

void remove_move_record(const std::string& path) {
    std::error_code ec;
    bool removed = fs::remove(path, ec);
    removed = fs::remove(path + ".tmp", ec) || removed;
    if (removed) sync_folder(folder_of(path));
}

// ---- The writer's thread ---------------------------------------------------------------

MoveRecordWriter::MoveRecordWriter(std::string path)
    : path_(std::move(path)), thread_([this] { run(); }) {}

MoveRecordWriter::~MoveRecordWriter() { shutdown(); }

void MoveRecordWriter::write(MoveRecord record, Done done) {
    {
        std::lock_guard lock(mutex_);
        if (!closing_) {
            queue_.push_back(Task{std::move(record), std::move(done)});
            wake_.notify_one();
            return;
        }
    }
    if (done) {
        done(Text{QT_TRANSLATE_NOOP("kerf::Text",
                                    "The record of the move was not written: the program is "
                                    "closing."),
                  {}},
             record);
    }
}

void MoveRecordWriter::remove() {
    std::lock_guard lock(mutex_);
    if (closing_) return;
    queue_.push_back(Task{MoveRecord{}, {}, true});
    wake_.notify_one();
}

void MoveRecordWriter::shutdown() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void MoveRecordWriter::run() {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return closing_ || !queue_.empty(); });
            if (queue_.empty()) return;  // closing, and everything asked for is written
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        if (task.remove) {
            remove_move_record(path_);
            continue;
        }
        std::optional<Text> failure;
        try {
            MoveRecord& r = task.record;
            if (r.phase == MoveRecord::Phase::begun && !r.file.empty() && r.checksum == 0)
                r.checksum = file_checksum(r.file).value_or(0);
            failure = write_move_record(path_, r);
        } catch (const std::exception& e) {
            failure = Text{QT_TRANSLATE_NOOP("kerf::Text",
                                             "The record of the move could not be written: %1"),
                           {e.what()}};
        }
        // The caller's function must not end the thread: the records after it still count.
        try {
            if (task.done) task.done(std::move(failure), task.record);
        } catch (...) {
        }
    }
}

}  // namespace kerf
