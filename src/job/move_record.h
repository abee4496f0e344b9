// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The record of every move, kept in a file of its own. Before a move starts the program
// writes what the move is (begun); when it ends, what the output played (ended). The file
// is replaced in one rename, so a crash at any moment (SIGKILL, a power cut) leaves either
// the record before or the record after, never a torn one: at the next start the program
// knows whether a move was under way and between which positions the carriage stands.
//
// The record as text:
//
//   kerfplanner-move-record 1
//   sequence=17
//   kind=job
//   ...
//   check=<FNV-1a 64 of every byte above this line, 16 hex digits>
//
// Numbers in the C locale whatever the program's; mm_rev in the shortest form that reads
// back to the same double. The step-signal file's name has "\" written as "\\", a line
// break as "\n" and a carriage return as "\r". Keys this version does not know are passed
// over (the check still covers them), so a later program may add keys without a new
// version.
//
// Test hook: when the environment variable KERF_RECORD_RENAME_DELAY_MS holds a positive
// number, write_move_record() sleeps that many milliseconds between the synced temporary
// file and the rename, so that a test can kill the program in that moment. It is read
// afresh on every write.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>

#include "text.h"

namespace kerf {

struct MoveRecord {
    enum class Kind { job, manual };
    enum class Phase { begun, ended };

    std::uint64_t sequence = 0;   // grows by one with every move recorded
    Kind kind = Kind::job;
    Phase phase = Phase::begun;
    std::int64_t from_steps = 0;  // where the carriage stood when the move began (a job: steps
                                  // from the job's origin)
    std::int64_t to_steps = 0;    // where the move would bring it
    std::int64_t stage = 0;       // a job's stage the move goes to (1 = the move to the start
                                  // position); 0 for a manual move
    std::int64_t slot = 0;        // 0-based slot and pass of that stage
    std::int64_t pass = 0;
    std::int32_t steps_rev = 0;   // the machine the steps belong to
    double mm_rev = 0;
    std::string file;             // the step-signal file the move plays
    std::uint64_t checksum = 0;   // FNV-1a 64 of that file's bytes (0: not computed)
    // Once ended: the steps surely played and at most played (equal when the output
    // confirmed the count exactly). Counted along the move, whichever way it runs.
    std::int64_t played = 0;
    std::int64_t played_at_most = 0;

    bool exact() const { return played == played_at_most; }
    // Where the carriage stands, lower and upper bound, in steps. Ended: from + played ..
    // from + played_at_most (a move that runs backwards, to < from: from - played_at_most ..
    // from - played). Begun: anywhere between from and to.
    std::int64_t lowest() const;
    std::int64_t highest() const;

    bool operator==(const MoveRecord&) const = default;
};

// The record as text (see above), and back. A text without its check line, whose check does
// not match, of a version this program does not know, that lacks a key or holds a value
// that is not one of its key's (not a number of its kind, an unknown kind or phase word) is
// refused with a text naming what is wrong.
std::string move_record_text(const MoveRecord& record);
std::variant<MoveRecord, Text> parse_move_record(const std::string& text);

// FNV-1a 64 of a file's bytes, read through RegularFile so that a pipe or a device under the
// name is never waited on; nothing when it cannot be read.
std::optional<std::uint64_t> file_checksum(const std::string& path);

// Writes the record to path atomically: a temporary file beside it (path + ".tmp", whatever
// stood under that name removed first), the text written, synced and closed, renamed over
// path, then the folder synced so that the rename itself survives a power cut. The folder is
// made when it is missing. A folder, pipe or device under path is refused, not replaced.
// Returns why it failed, or nothing; after a failure the old record is as it was and the
// temporary file is gone (a failure of the last sync alone leaves the new record in place).
std::optional<Text> write_move_record(const std::string& path, const MoveRecord& record);

// What stands at path at the program's start.
struct MoveRecordRead {
    std::optional<MoveRecord> record;  // none: no file (no move recorded yet), or unreadable
    std::optional<Text> problem;       // the file could not be read or parsed: what is wrong,
                                       // and where it was kept
    std::string kept_as;               // where an unreadable file was put aside
};
// Reads the record through RegularFile. A file that cannot be read or parsed is renamed
// aside to path + ".bad" (".bad2", ".bad3"... when that name is taken), never deleted, so
// that the next write does not replace what may tell how it came about. A folder, pipe or
// device under path is refused and left where it is.
MoveRecordRead read_move_record(const std::string& path);

// Takes the record away (the job was finished or given up, nothing is under way), and a
// temporary file a crash may have left beside it. A missing record is fine.
void remove_move_record(const std::string& path);

// A thread of its own that writes the records in the order they were asked for, so that the
// GUI thread never waits on the disk.
class MoveRecordWriter {
  public:
    using Done = std::function<void(std::optional<Text> failure, const MoveRecord& written)>;

    explicit MoveRecordWriter(std::string path);
    // Writes what is queued, then joins the thread.
    ~MoveRecordWriter();
    MoveRecordWriter(const MoveRecordWriter&) = delete;
    MoveRecordWriter& operator=(const MoveRecordWriter&) = delete;

    // Queues the record. A begun record that names a file but has no checksum gets the
    // file's checksum first, on the writer's thread (0 when the file cannot be read: the
    // record is written all the same, the move is under way either way). `done` is called
    // ON THE WRITER'S THREAD once the record was renamed into place or the write failed,
    // with the failure or nothing and the record as written; callers post it to their own
    // thread. After shutdown() nothing is written: `done` is called at once, on the
    // caller's thread, with a text saying the program is closing.
    void write(MoveRecord record, Done done);
    // Queues taking the record away, in order with the writes (a job finished or given up).
    void remove();
    // Writes what is queued, then joins the thread. Called by the owner (not from `done`);
    // calling it again does nothing.
    void shutdown();

    const std::string& path() const { return path_; }

  private:
    struct Task {
        MoveRecord record;
        Done done;
        bool remove = false;
    };
    void run();

    const std::string path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> queue_;
    bool closing_ = false;
    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace kerf
