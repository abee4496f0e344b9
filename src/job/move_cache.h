#pragma once
// The cached step-signal files. Each kind of move has one file (Start.wav, Fillcut.wav,
// Pin.wav, Home.wav). A file is replayed only for what it was built for: the rounded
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
// stereo WAV, truncated, missing).
struct FileCheck {
    std::optional<FileFacts> facts;
    std::string problem;
};
FileCheck inspect_file(const std::string& path);

class MoveCache {
  public:
    // folder: where the files live; the four paths in slot order start, fill, pin, home.
    MoveCache(std::string folder, std::array<std::string, 4> paths);

    const std::string& folder() const { return folder_; }
    const std::string& path(CacheSlot slot) const;

    // The file of the slot may be played for key: it was built for key and the file on
    // disk still holds what was written. Otherwise the record is dropped and the reason
    // is returned through why (empty when nothing was recorded for the slot).
    bool usable(CacheSlot slot, const CacheKey& key, std::string* why = nullptr);

    // The slot's file is being rebuilt: nothing may be replayed from it until record().
    void forget(CacheSlot slot);
    // The writer has completed the slot's file for key: remembers what it holds. Returns
    // false, forgetting the slot, when the file cannot be read back.
    bool record(CacheSlot slot, const CacheKey& key, std::string* why = nullptr);

    // The motion settings changed: forgets every slot and deletes the four files. Returns
    // the paths that could not be deleted.
    std::vector<std::string> invalidate_all();

    // Creates the folder when it is missing; the reason when it cannot.
    std::optional<std::string> ensure_folder() const;

  private:
    struct Entry {
        CacheKey key;
        FileFacts facts;
    };
    static std::size_t index(CacheSlot slot) { return std::size_t(slot); }

    std::string folder_;
    std::array<std::string, 4> paths_;
    std::array<std::optional<Entry>, 4> entries_;
};

}  // namespace kerf
