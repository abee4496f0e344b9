// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// Opening a file that must be a plain file (a step-signal file, the settings file) without
// ever waiting on it. A pipe (FIFO) opened for reading waits for a writer, for ever if none
// comes; a device may never end; a folder holds no file. The name is opened without
// waiting (O_NONBLOCK), then the open file says what it is (fstat): anything but a plain
// file, also behind a link, is closed again and refused with a text for the operator.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "text.h"

namespace kerf {

class RegularFile {
  public:
    // Opens path for reading.
    explicit RegularFile(const std::string& path);
    ~RegularFile();
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&&) = delete;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    // The open descriptor (blocking reads again: a plain file never waits); -1 when refused.
    int fd() const { return fd_; }
    // Its size in bytes when it was opened.
    std::int64_t size() const { return size_; }
    // Why it cannot be read ("<path>: is not a plain file (...)"); empty when ok().
    const Text& problem() const { return problem_; }
    // The refusal was for what stands under the name (a folder, a pipe, a device, a
    // socket), not a missing file or a missing permission.
    bool not_plain() const { return not_plain_; }

    // Reads up to max_bytes from the current position; false (problem() set) on a read
    // error.
    bool read_all(std::string& data, std::size_t max_bytes);

  private:
    std::string path_;
    int fd_ = -1;
    std::int64_t size_ = 0;
    bool not_plain_ = false;
    Text problem_;
};

// A file refused by RegularFile, as an exception for readers that report by throwing.
class FileRefused : public std::runtime_error {
  public:
    explicit FileRefused(Text text) : std::runtime_error(text.english()), text_(std::move(text)) {}
    const Text& text() const { return text_; }

  private:
    Text text_;
};

}  // namespace kerf
