#include "move_cache.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <system_error>

#include "file_paths.h"
#include "synthesis/planner.h"
#include "synthesis/wav_reader.h"

namespace kerf {

bool CacheKey::operator==(const CacheKey& other) const {
    const MotionSettings& a = settings;
    const MotionSettings& b = other.settings;
    return steps == other.steps && a.f_min == b.f_min && a.f_max == b.f_max &&
           a.t_ramp == b.t_ramp && a.steps_rev == b.steps_rev && a.mm_rev == b.mm_rev;
}

CacheKey cache_key(double distance_mm, const MotionSettings& settings) {
    CacheKey key;
    key.settings = settings;
    const double steps = wanted_steps(distance_mm, settings);
    // The pulses the planner makes of the distance (halves round up): two distances share
    // a file only when their files would be alike. Keys of distances that cannot be
    // planned never match a file.
    key.steps = std::isfinite(steps) && std::fabs(steps) < 9e18
                    ? std::int64_t(target_pulses(steps))
                    : -1;
    return key;
}

FileCheck inspect_file(const std::string& path) {
    FileCheck check;
    try {
        const WavData wav = read_wav(path);
        if (wav.channels != 2 || wav.sample_rate != 44100) {
            check.problem = "it is not a 44100 Hz stereo step signal";
            return check;
        }
        check.facts = FileFacts{count_pulses(wav), wav.frames()};
    } catch (const std::exception& e) {
        check.problem = e.what();
    }
    return check;
}

MoveCache::MoveCache(std::string folder, std::array<std::string, 4> paths)
    : folder_(std::move(folder)), paths_(std::move(paths)) {}

const std::string& MoveCache::path(CacheSlot slot) const { return paths_[index(slot)]; }

bool MoveCache::usable(CacheSlot slot, const CacheKey& key, std::string* why) {
    auto& entry = entries_[index(slot)];
    if (why) why->clear();
    if (!entry) return false;
    if (!(entry->key == key)) {
        entry.reset();
        if (why) *why = "it was made for another distance or other settings";
        return false;
    }
    const FileCheck check = inspect_file(path(slot));
    if (!check.facts) {
        entry.reset();
        if (why) *why = check.problem;
        return false;
    }
    if (check.facts->pulses != entry->facts.pulses || check.facts->frames != entry->facts.frames) {
        if (why)
            *why = "it holds " + std::to_string(check.facts->pulses) + " steps in " +
                   std::to_string(check.facts->frames) + " frames instead of " +
                   std::to_string(entry->facts.pulses) + " in " +
                   std::to_string(entry->facts.frames);
        entry.reset();
        return false;
    }
    return true;
}

void MoveCache::forget(CacheSlot slot) { entries_[index(slot)].reset(); }

bool MoveCache::record(CacheSlot slot, const CacheKey& key, std::string* why) {
    auto& entry = entries_[index(slot)];
    const FileCheck check = inspect_file(path(slot));
    if (!check.facts) {
        entry.reset();
        if (why) *why = check.problem;
        return false;
    }
    entry = Entry{key, *check.facts};
    return true;
}

std::vector<std::string> MoveCache::invalidate_all() {
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        entries_[i].reset();
        const std::filesystem::path file(paths_[i]);
        std::error_code error;
        if (std::filesystem::exists(file, error)) std::filesystem::remove(file, error);
        if (std::filesystem::exists(file, error)) kept.push_back(paths_[i]);
    }
    return kept;
}

std::optional<std::string> MoveCache::ensure_folder() const {
    try {
        kerf::ensure_folder(folder_);
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

}  // namespace kerf
