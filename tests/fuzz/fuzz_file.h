// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// A file for the fuzz targets whose parsers read from a path: one per process, in the
// system's temporary folder, removed at exit.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace kerf::fuzz {

class FuzzFile {
  public:
    explicit FuzzFile(const char* name) {
        const char* tmp = std::getenv("TMPDIR");
        dir_ = std::string(tmp && *tmp ? tmp : "/tmp") + "/kerf-fuzz-XXXXXX";
        if (!::mkdtemp(dir_.data())) std::abort();
        path_ = dir_ + "/" + name;
    }
    ~FuzzFile() {
        // Everything a run may leave: the file, its temporary neighbours.
        std::string command = "rm -rf '" + dir_ + "'";
        if (std::system(command.c_str()) != 0) {
        }
    }
    const std::string& path() const { return path_; }
    const std::string& dir() const { return dir_; }

    void write(const std::uint8_t* data, std::size_t size) const {
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        if (!f) std::abort();
        if (size && std::fwrite(data, 1, size, f) != size) std::abort();
        std::fclose(f);
    }

  private:
    std::string dir_;
    std::string path_;
};

// A property that does not hold: the input is a finding.
[[noreturn]] inline void property_failed(const char* what) {
    std::fprintf(stderr, "property failed: %s\n", what);
    std::abort();
}

}  // namespace kerf::fuzz
