// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "move_cache.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <system_error>

#include "file_paths.h"
#include "synthesis/planner.h"
#include "synthesis/regular_file.h"
#include "translated_text.h"
#include "synthesis/wav_reader.h"

namespace kerf {

// Two keys match only when the pulse count and the five motion fields named here are equal. The
// doubles are compared exactly, so settings that differ by any rounding miss the file, and it is
// rebuilt.
bool CacheKey::operator==(const CacheKey& other) const {
    const MotionSettings& a = settings;
    const MotionSettings& b = other.settings;
    return steps == other.steps && a.f_min == b.f_min && a.f_max == b.f_max &&
           a.t_ramp == b.t_ramp && a.steps_rev == b.steps_rev && a.mm_rev == b.mm_rev;
}

CacheKey cache_key(double distance_mm, const MotionSettings& settings) {
    CacheKey key;
    key.settings = settings;
    // The 9e18 bound keeps the count below 2^63 (about 9.22e18), so the conversion to int64 stays
    // in range. NaN, infinities and larger counts become -1.
    const double steps = wanted_steps(distance_mm, settings);
    // The pulses the planner makes of the distance (halves round up): two distances share
    // a file only when their files would be alike. Keys of distances that cannot be
    // planned never match a file.
    key.steps = std::isfinite(steps) && std::fabs(steps) < 9e18
                    ? std::int64_t(target_pulses(steps))
                    : -1;
    return key;
}

// Every failure becomes problem text with facts left empty: a FileRefused text is translated, and
// any other exception gives its what().
FileCheck inspect_file(const std::string& path) {
    FileCheck check;
    try {
        const WavData wav = read_wav(path);
        if (wav.channels != 2 || wav.sample_rate != 44100) {
            check.problem = "it is not a 44100 Hz stereo step signal";
            return check;
        }
        // Facts are set only on success, so callers test facts rather than problem.
        check.facts = FileFacts{count_pulses(wav), wav.frames()};
    } catch (const FileRefused& e) {
        check.problem = translated(e.text()).toStdString();
    } catch (const std::exception& e) {
        check.problem = e.what();
    }
    return check;
}

MoveCache::MoveCache(std::string folder, std::array<std::string, 4> paths)
    : folder_(std::move(folder)), paths_(std::move(paths)) {
    // Each kind starts with one slot, its first file, so index 0 can be found before file_for has
    // ever been called.
    for (auto& files : files_) files.resize(1);
}

std::string MoveCache::path(CacheFile file) const {
    const std::string& first = paths_[index(file.kind)];
    // Index 0 or below is the kind's own path. Index 1 of "Fillcut.wav" gives "Fillcut-2.wav" in
    // the same folder.
    if (file.index <= 0) return first;
    const std::filesystem::path p(first);
    std::filesystem::path other = p.parent_path() / p.stem();
    other += "-" + std::to_string(file.index + 1);
    other += p.extension();
    return other.string();
}

MoveCache::File* MoveCache::find(CacheFile file) {
    auto& files = files_[index(file.kind)];
    if (file.index < 0 || std::size_t(file.index) >= files.size()) return nullptr;
    return &files[std::size_t(file.index)];
}

// The order of preference is a file already given to this count, then one given to none, then a
// new file up to kFilesPerKind, then the one handed out longest ago. Each hand-out stamps the file
// with the rising clock_, which orders use.
CacheFile MoveCache::file_for(CacheSlot kind, std::int64_t steps) {
    auto& files = files_[index(kind)];
    const auto hand_out = [&](std::size_t i) {
        files[i].used = ++clock_;
        return CacheFile(kind, int(i));
    };
    for (std::size_t i = 0; i < files.size(); ++i)
        if (files[i].steps == steps) return hand_out(i);
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Only an unset count counts as free; a file given to 0 steps is taken.
        if (!files[i].steps) {
            files[i].steps = steps;
            return hand_out(i);
        }
    }
    if (files.size() < std::size_t(kFilesPerKind)) {
        files.push_back(File{steps, std::nullopt, 0});
        return hand_out(files.size() - 1);
    }
    std::size_t oldest = 0;
    for (std::size_t i = 1; i < files.size(); ++i)
        if (files[i].used < files[oldest].used) oldest = i;
    // Giving the oldest file to the new count drops its entry, so usable() refuses it until
    // record() runs again.
    files[oldest] = File{steps, std::nullopt, 0};
    return hand_out(oldest);
}

// The cheap checks come first: a record exists, then the key matches. Only then is the file reread
// and its pulses and frames compared with what record() stored. Any mismatch drops the entry, so
// later calls fail without reading the disk.
bool MoveCache::usable(CacheFile file, const CacheKey& key, std::string* why) {
    if (why) why->clear();
    File* f = find(file);
    if (!f || !f->entry) return false;
    auto& entry = f->entry;
    if (!(entry->key == key)) {
        entry.reset();
        if (why) *why = "it was made for another distance or other settings";
        return false;
    }
    const FileCheck check = inspect_file(path(file));
    if (!check.facts) {
        entry.reset();
        if (why) *why = check.problem;
        return false;
    }
    // Only the counts are compared: a replacement file with equal pulses and frames passes.
    if (check.facts->pulses != entry->facts.pulses || check.facts->frames != entry->facts.frames) {
        if (why)
            *why = "it holds " + std::to_string(check.facts->pulses) + " steps in " +
                   std::to_string(check.facts->frames) + " frames instead of " +
                   std::to_string(entry->facts.pulses) + " in " +
                   std::to_string(entry->facts.frames);
        // The entry is dropped only after the message, which reads its facts.
        entry.reset();
        return false;
    }
    return true;
}

std::optional<FileFacts> MoveCache::facts(CacheFile file) const {
    const auto& files = files_[index(file.kind)];
    if (file.index < 0 || std::size_t(file.index) >= files.size()) return std::nullopt;
    const auto& entry = files[std::size_t(file.index)].entry;
    if (!entry) return std::nullopt;
    return entry->facts;
}

void MoveCache::forget(CacheFile file) {
    if (File* f = find(file)) f->entry.reset();
}

// The finished file is read back rather than trusted, and the slot is given to key.steps so that
// file_for finds it for this count.
bool MoveCache::record(CacheFile file, const CacheKey& key, std::string* why) {
    File* f = find(file);
    if (!f) {
        if (why) *why = "the program has no such file";
        return false;
    }
    const FileCheck check = inspect_file(path(file));
    if (!check.facts) {
        f->entry.reset();
        if (why) *why = check.problem;
        return false;
    }
    f->entry = Entry{key, *check.facts};
    f->steps = key.steps;
    return true;
}

std::vector<std::string> MoveCache::invalidate_all() {
    std::vector<std::string> kept;
    for (std::size_t k = 0; k < files_.size(); ++k) {
        files_[k].assign(1, File{});
        for (int i = 0; i < kFilesPerKind; ++i) {
            const std::string name = path(CacheFile(CacheSlot(k), i));
            const std::filesystem::path file(name);
            std::error_code error;
            if (std::filesystem::exists(file, error)) std::filesystem::remove(file, error);
            if (std::filesystem::exists(file, error)) kept.push_back(name);
        }
    }
    return kept;
}

std::optional<std::string> MoveCache::ensure_folder() const {
    try {
        // The qualified name calls the free function; the unqualified name would find this member.
        kerf::ensure_folder(folder_);
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

}  // namespace kerf
