// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The step-signal WAV file: a 44-byte header, then one stereo frame per mono sample,
// the right channel the negated left. Written under a temporary name and renamed when
// complete, so a cache name never holds a partial file.

#include "wav_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <vector>

#include "planner.h"
#include "pulse_counter.h"

// The operator's texts below are marked for lupdate, which reads the mark's name and text
// only. This file includes no Qt: without it the mark is what Qt defines it as, the text.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace kerf {
namespace {

std::string errno_text(int err) { return std::system_category().message(err); }

// Four ASCII characters as the 32-bit word that writes them in order.
constexpr std::int32_t fourcc(const char (&id)[5]) {
    return std::int32_t(
        std::uint32_t(std::uint8_t(id[0])) | std::uint32_t(std::uint8_t(id[1])) << 8 |
        std::uint32_t(std::uint8_t(id[2])) << 16 | std::uint32_t(std::uint8_t(id[3])) << 24);
}

// A file written through a buffer, never one system call per frame. Remembers the
// first error.
class OutFile {
  public:
    // A new file: whatever stood under the name (the temporary name is the writer's own)
    // is removed first. Opening a pipe left there would wait for a reader for ever, and a
    // link would be written through to its target.
    explicit OutFile(const std::string& path) : path_(path), buffer_(kBufferSize) {
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            error_ = errno;
            return;
        }
        fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ < 0) error_ = errno;
    }
    ~OutFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OutFile(const OutFile&) = delete;
    OutFile& operator=(const OutFile&) = delete;

    bool ok() const { return error_ == 0; }
    int error() const { return error_; }

    void word(std::int32_t v) {
        const auto u = std::uint32_t(v);
        byte(u & 0xFF);
        byte((u >> 8) & 0xFF);
        byte((u >> 16) & 0xFF);
        byte((u >> 24) & 0xFF);
    }
    // One frame: s on the left, -s on the right, each low byte first.
    void frame(std::int16_t s) {
        if (used_ + 4 > buffer_.size()) flush();
        const auto left = std::uint16_t(s);
        const auto right = std::uint16_t(-int{s});
        unsigned char* p = buffer_.data() + used_;
        p[0] = std::uint8_t(left & 0xFF);
        p[1] = std::uint8_t(left >> 8);
        p[2] = std::uint8_t(right & 0xFF);
        p[3] = std::uint8_t(right >> 8);
        used_ += 4;
    }
    void flush() {
        const unsigned char* p = buffer_.data();
        std::size_t left = used_;
        used_ = 0;
        while (error_ == 0 && left > 0) {
            const ssize_t n = ::write(fd_, p, left);
            if (n < 0) {
                if (errno == EINTR) continue;
                error_ = errno;
            } else {
                p += n;
                left -= std::size_t(n);
            }
        }
    }
    // Flushes and closes; false (with error()) when anything failed.
    bool close() {
        flush();
        if (fd_ >= 0) {
            if (::close(fd_) != 0 && error_ == 0) error_ = errno;
            fd_ = -1;
        }
        return error_ == 0;
    }

  private:
    static constexpr std::size_t kBufferSize = 256 * 1024;
    void byte(unsigned v) {
        if (used_ == buffer_.size()) flush();
        buffer_[used_++] = static_cast<unsigned char>(v);
    }

    std::string path_;
    std::vector<unsigned char> buffer_;
    std::size_t used_ = 0;
    int fd_ = -1;
    int error_ = 0;
};

// The last sample as the file holds it. The sound output falls back to silence after the
// file, and a sweep ends on the first sample at or past its last zero crossing, often a
// small positive value after a rise: its fall to silence would count as one pulse more than
// the file holds (and an amplifier driven into clipping makes it a real step). Such a last
// sample is written as 0, which ends the same rise without the fall; any other stays.
std::int16_t last_sample(std::int16_t last, std::int16_t before) {
    return last > 0 && before <= 0 ? 0 : last;
}

// Removes a file that is not complete; a file that stays is reported. Where there is
// none there is nothing to report (a read-only folder refuses even to look for one).
void remove_incomplete(const std::string& path, MoveSteps& steps) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return;
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        steps.log(Text{QT_TRANSLATE_NOOP("kerf::Text", "File: %1 not deleted: %2"),
                       {path, errno_text(errno)}},
                  true);
    }
}

}  // namespace

WriteResult writestreamtofile(const SampleStream& aMS, const std::atomic<bool>& stop,
                              const std::string& am_name, MoveSteps& steps) {
    WriteResult result;
    const std::int64_t stream_bytes = 2 * std::int64_t(aMS.size());
    const std::int64_t data_bytes = 2 * stream_bytes;
    const std::string part = am_name + ".part";

    steps.writer_start();
    // Whatever ends the writer before the file is complete leaves no file under am_name:
    // a file of an earlier move there must not be played for this one.
    const auto fail = [&](const Text& message) {
        result.error = message.english();
        steps.error(message);  // the cause first, then any file that could not be removed
        remove_incomplete(part, steps);
        remove_incomplete(am_name, steps);
        return result;
    };
    const auto cancel = [&] {
        remove_incomplete(part, steps);
        remove_incomplete(am_name, steps);
        return result;
    };

    if (data_bytes > kMaxDataBytes) {
        return fail(
            Text{QT_TRANSLATE_NOOP("kerf::Text",
                                   "The step signal is too long for a WAV file: %1 bytes of "
                                   "sound data, at most %2."),
                 {std::to_string(data_bytes), std::to_string(kMaxDataBytes)}});
    }
    const auto D = std::int32_t(data_bytes);
    const std::int32_t header[11] = {
        fourcc("RIFF"), 36 + D, fourcc("WAVE"), fourcc("fmt "), 16, 0x00020001,
        44100,          176400, 0x00100004,     fourcc("data"), D};

    std::int32_t pulses = 0;
    {
        OutFile out(part);
        if (!out.ok()) {
            return fail(
                Text{QT_TRANSLATE_NOOP("kerf::Text", "Cannot create the sound file %1 (as %2): %3"),
                     {am_name, part, errno_text(out.error())}});
        }
        for (std::int32_t w : header) out.word(w);

        // Progress about every hundredth of the stream: where position mod chunk is 1 or
        // 2. The remainder is kept as the position advances, not divided for each sample.
        const std::int64_t chunk = stream_bytes / 100 > 0 ? stream_bytes / 100 : 1;
        std::int64_t remainder = 0;
        PulseCounter<std::int32_t> counter;
        for (std::size_t i = 0; i < aMS.size(); ++i) {
            std::int16_t s = aMS[i];
            if (i + 1 == aMS.size()) s = last_sample(s, i > 0 ? aMS[i - 1] : 0);
            out.frame(s);
            counter.add(s);
            remainder += 2;
            if (remainder >= chunk) remainder -= chunk;
            if (remainder >= chunk) remainder -= chunk;
            if (remainder == 1 || remainder == 2) {
                if (stop.load(std::memory_order_relaxed)) {
                    result.pulses = counter.count;
                    out.close();
                    return cancel();
                }
                if (!out.ok()) break;
                steps.progress();
            }
        }
        pulses = counter.count;
        result.pulses = pulses;
        if (stop.load()) {
            out.close();
            return cancel();
        }
        if (!out.close()) {
            return fail(
                Text{QT_TRANSLATE_NOOP("kerf::Text", "Cannot write the sound file %1 (as %2): %3"),
                     {am_name, part, errno_text(out.error())}});
        }
    }
    if (std::rename(part.c_str(), am_name.c_str()) != 0) {
        const int err = errno;
        return fail(Text{QT_TRANSLATE_NOOP("kerf::Text",
                                           "Cannot put the sound file in place: renaming %1 to %2 "
                                           "failed: %3"),
                         {part, am_name, errno_text(err)}});
    }
    result.complete = true;
    steps.done(am_name, pulses);
    return result;
}

}  // namespace kerf
