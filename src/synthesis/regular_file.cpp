// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

// The operator's texts below are marked for lupdate; without Qt the mark is the text.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace kerf {

// Opens with O_NONBLOCK so that a pipe with no writer does not hold up the open. On any failure
// fd_ stays -1, so ok() is false. problem_ then holds the operator's text, with the path as %1
// and, for system errors, the system's message as %2.
RegularFile::RegularFile(const std::string& path) : path_(path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        problem_ = Text{QT_TRANSLATE_NOOP("kerf::Text", "%1: cannot open: %2"),
                        {path, std::system_category().message(errno)}};
        return;
    }
    struct stat st {};
    // fstat asks the open descriptor rather than the name, so the type checked is that of the file
    // actually opened, also when the name is a link.
    if (::fstat(fd, &st) != 0) {
        problem_ = Text{QT_TRANSLATE_NOOP("kerf::Text", "%1: cannot read: %2"),
                        {path, std::system_category().message(errno)}};
        ::close(fd);
        return;
    }
    // Only this refusal sets not_plain_. The descriptor is closed before returning, so a refused
    // file keeps nothing open.
    if (!S_ISREG(st.st_mode)) {
        not_plain_ = true;
        problem_ = S_ISDIR(st.st_mode)
                       ? Text{QT_TRANSLATE_NOOP("kerf::Text", "%1: is a folder, not a file"), {path}}
                       : Text{QT_TRANSLATE_NOOP("kerf::Text",
                                                "%1: is not a plain file (a device, a pipe or a "
                                                "socket)"),
                              {path}};
        ::close(fd);
        return;
    }
    // A plain file's reads never wait; clear the flag all the same.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // fd_ is set only after every check has passed, so ok() being true means a plain file is open.
    // size_ is the size at this moment; later growth is not seen.
    fd_ = fd;
    size_ = std::int64_t(st.st_size);
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(other.fd_), size_(other.size_), not_plain_(other.not_plain_),
      problem_(std::move(other.problem_)) {
    // The moved-from object gives up the descriptor, so only one destructor closes it.
    other.fd_ = -1;
}

RegularFile::~RegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

// Appends to data and never clears it, so bytes already in data count towards max_bytes. If data
// already holds max_bytes or more, nothing is read and the result is true. End of file and
// reaching the limit both return true, so a longer file is cut at max_bytes without any error. A
// refused file returns false and keeps its constructor problem. For example, with max_bytes 40000
// and empty data, the reads ask for 16384, 16384, then 7232 bytes.
bool RegularFile::read_all(std::string& data, std::size_t max_bytes) {
    if (fd_ < 0) return false;
    char chunk[16384];
    while (data.size() < max_bytes) {
        const std::size_t want = std::min(sizeof chunk, max_bytes - data.size());
        const ssize_t n = ::read(fd_, chunk, want);
        // A read interrupted by a signal is retried, not reported.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem_ = Text{QT_TRANSLATE_NOOP("kerf::Text", "%1: read error: %2"),
                            {path_, std::system_category().message(errno)}};
            return false;
        }
        if (n == 0) break;
        data.append(chunk, std::size_t(n));
    }
    return true;
}

}  // namespace kerf
