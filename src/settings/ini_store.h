// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The settings file Kerfplanner.ini: one section "program" of key=value lines.
// Writing a key replaces its value in place and keeps every other line of the file,
// comments and unknown keys included.

#include <memory>
#include <optional>
#include <string>

namespace kerf {

class IniStore {
public:
    // Reads what can be read of the file; a missing, unreadable, huge, binary or
    // malformed file never fails: what cannot be read counts as missing.
    explicit IniStore(std::string path);
    ~IniStore();
    IniStore(const IniStore&) = delete;
    IniStore& operator=(const IniStore&) = delete;

    const std::string& path() const { return path_; }

    // Value of a key of section "program"; nothing when the key is missing.
    // A key present with an empty value gives "".
    std::optional<std::string> text(const std::string& key) const;
    // "is_checked": whole number, any value but 0 is true; nothing when missing or not a number.
    std::optional<bool> boolean(const std::string& key) const;
    // "scale": decimal; nothing when missing, empty or not a number.
    std::optional<double> decimal(const std::string& key) const;

    // Sets a key in memory (added at the end of the section when new).
    void set_text(const std::string& key, const std::string& value);
    void set_boolean(const std::string& key, bool value);  // "1" / "0"
    void set_decimal(const std::string& key, double value);  // format_general
    // Takes a key of section "program" out (every line that sets it); nothing else changes.
    void remove(const std::string& key);

    // Forgets everything read from the file: the next save() writes only the keys set
    // after this (for a file that could not be read, kept aside elsewhere).
    void clear();

    // Writes the file (atomically: a new file beside it, then renamed over it). A UTF-8
    // byte-order mark the file began with is written back once. Throws std::runtime_error
    // naming the file when it cannot be written, and when the file was too large to be read
    // in full (writing it would lose its end): that file is left as it is.
    void save();

    // False when the file held more than the store reads (1 MiB): save() refuses.
    bool complete() const;
    // The file's bytes as read, or as last saved: what a later look at the file compares
    // with to tell whether something else changed it in between.
    const std::string& content() const;
    // The file's bytes as they are on disk now (what a store made now would read).
    static std::string current_content(const std::string& path);

private:
    struct Impl;
    std::string path_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kerf
