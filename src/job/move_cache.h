// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The cached step-signal files. Each kind of move has its files: the first under the
// kind's name (Start.wav, Fillcut.wav, Pin.wav, Home.wav), further ones for moves of other
// step counts numbered from 2 (Fillcut-2.wav), at most kFilesPerKind. Moves of equal step
// counts share a file; when every file of the kind is taken, the one used longest ago is
// given to the new count. A file is replayed only for what it was built for: the rounded
// step count and the motion settings, and only while the file on disk still holds what
// was written (its format, frames and pulses). A file written by anything else, replaced
// behind the program's back or cut short is rebuilt, never played.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "job_plan.h"
#include "synthesis/move.h"

namespace kerf {

// What a file was built for. Two moves of the same step count with the same settings
// move the carriage alike and share a file.
struct CacheKey {
    std::int64_t steps = 0;  // the pulses of the move: wanted steps, halves rounded up
    MotionSettings settings;
    bool operator==(const CacheKey& other) const;
};

CacheKey cache_key(double distance_mm, const MotionSettings& settings);

// What a file holds, read from the disk.
struct FileFacts {
    std::int64_t pulses = 0;
    std::int64_t frames = 0;
};

// Reads a step-signal file: its facts, or why it cannot be played (not a 44100 Hz 16-bit
// stereo WAV, truncated, missing, or not a plain file: a pipe or a device under the name is
// refused without waiting on it).
struct FileCheck {
    std::optional<FileFacts> facts;
    std::string problem;
};
FileCheck inspect_file(const std::string& path);

// One cached file: its kind of move and its number within the kind (0: the first).
struct CacheFile {
    CacheSlot kind = CacheSlot::home;
    int index = 0;
    CacheFile() = default;
    CacheFile(CacheSlot slot, int number = 0) : kind(slot), index(number) {}  // NOLINT: a kind is its first file
    bool operator==(const CacheFile&) const = default;
};

inline constexpr int kFilesPerKind = 8;

class MoveCache {
  public:
    // folder: where the files live; the four first paths in slot order start, fill, pin, home.
    MoveCache(std::string folder, std::array<std::string, 4> paths);

    const std::string& folder() const { return folder_; }
    // The file's path: the kind's path, or for a further file the kind's name with "-<n>"
    // before its extension (n = index + 1).
    std::string path(CacheFile file) const;

    // The file of the kind that holds, or is to hold, moves of `steps` steps.
    CacheFile file_for(CacheSlot kind, std::int64_t steps);

    // The file of the slot may be played for key: it was built for key and the file on
    // disk still holds what was written. Otherwise the record is dropped and the reason
    // is returned through why (empty when nothing was recorded for the slot).
    bool usable(CacheFile file, const CacheKey& key, std::string* why = nullptr);

    // What the file held when it was recorded (nothing when no file is recorded).
    std::optional<FileFacts> facts(CacheFile file) const;

    // The file is being rebuilt: nothing may be replayed from it until record().
    void forget(CacheFile file);
    // The writer has completed the file for key: remembers what it holds. Returns false,
    // forgetting the file, when it cannot be read back.
    bool record(CacheFile file, const CacheKey& key, std::string* why = nullptr);

    // The motion settings changed: forgets every file and deletes them all (every name a
    // file of a kind may have). Returns the paths that could not be deleted.
    std::vector<std::string> invalidate_all();

    // Creates the folder when it is missing; the reason when it cannot.
    std::optional<std::string> ensure_folder() const;

  private:
    struct Entry {
        CacheKey key;
        FileFacts facts;
    };
    struct File {
        std::optional<std::int64_t> steps;  // the step count the file is given to
        std::optional<Entry> entry;         // what was written into it
        std::uint64_t used = 0;             // when it was last handed out
    };
    static std::size_t index(CacheSlot slot) { return std::size_t(slot); }
    File* find(CacheFile file);

    std::string folder_;
    std::array<std::string, 4> paths_;
    std::array<std::vector<File>, 4> files_;
    std::uint64_t clock_ = 0;
};

}  // namespace kerf
