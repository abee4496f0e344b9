// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// Reading back a 16-bit PCM WAV file, to count its pulses and check its channels.

#include "wav_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ios>
#include <optional>
#include <stdexcept>

#include "pulse_counter.h"
#include "regular_file.h"

namespace kerf {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Little-endian: p[0] is the lowest byte, and p must point at four readable bytes.
std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

// Every format error leaves read_wav as a std::runtime_error reading "<path>: <why>".
[[noreturn]] void fail(const std::string& path, const std::string& why) {
    throw std::runtime_error(path + ": " + why);
}

// Bytes outside printable ASCII become '?', so a broken chunk id still makes a readable message.
std::string printable_id(const unsigned char* id) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += (id[i] >= 0x20 && id[i] < 0x7F) ? char(id[i]) : '?';
    return s;
}

// Reads of an open file at chosen positions.
class ReadStream {
  public:
    // Reads with pread at its own position pos_, which advances by the bytes read; the
    // descriptor's file offset is not used.
    explicit ReadStream(int fd) : fd_(fd) {}
    void seek(std::streamoff pos) { pos_ = pos; }
    // Exactly n bytes from the position on; false when the file ends before.
    bool read(unsigned char* to, std::size_t n) {
        while (n > 0) {
            const ssize_t got = ::pread(fd_, to, n, off_t(pos_));
            if (got < 0 && errno == EINTR) continue;
            // got == 0 is the end of the file. A partial read loops for the rest, so only a whole
            // n bytes gives true.
            if (got <= 0) return false;
            to += got;
            n -= std::size_t(got);
            pos_ += got;
        }
        return true;
    }

  private:
    int fd_;
    std::streamoff pos_ = 0;
};

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int sample_rate = 0;
    int block_align = 0;
    int bits = 0;
};

// Field offsets in the chunk: 0 tag, 2 channels, 4 rate, 12 block align, 14 bits; the byte rate at
// 8 is not read. Checks run in order: format tag, bits, channels, block align.
Format parse_format(const std::string& path, const std::vector<unsigned char>& fmt) {
    if (fmt.size() < 16) {
        fail(path, "malformed WAV file: its \"fmt \" chunk has " + std::to_string(fmt.size()) +
                       " bytes, at least 16 are needed");
    }
    Format f;
    f.tag = le16(&fmt[0]);
    f.channels = le16(&fmt[2]);
    // The top bit is masked off so the rate always fits a non-negative int.
    f.sample_rate = int(le32(&fmt[4]) & 0x7FFFFFFF);
    f.block_align = le16(&fmt[12]);
    f.bits = le16(&fmt[14]);
    if (f.tag == kFormatExtensible) {
        // The sub-format GUID begins with the plain format tag.
        if (fmt.size() < 40) fail(path, "malformed WAV file: its extensible format is cut short");
        const std::uint16_t sub = le16(&fmt[24]);
        if (sub != kFormatPcm) {
            fail(path, "not a PCM WAV file (extensible sub-format " + std::to_string(sub) +
                           "); only 16-bit PCM can be read");
        }
    } else if (f.tag != kFormatPcm) {
        fail(path, "not a PCM WAV file (format " + std::to_string(f.tag) +
                       "); only 16-bit PCM can be read");
    }
    if (f.bits != 16) {
        fail(path, std::to_string(f.bits) + "-bit samples; only 16-bit PCM can be read");
    }
    if (f.channels != 1 && f.channels != 2) {
        fail(path, std::to_string(f.channels) + " channels; only mono or stereo can be read");
    }
    // Whole 16-bit frames: 2 bytes for mono, 4 for stereo.
    if (f.block_align != 2 * f.channels) {
        fail(path, "malformed WAV file: block align " + std::to_string(f.block_align) +
                       " does not match " + std::to_string(f.channels) + " channels of 16 bits");
    }
    return f;
}

}  // namespace

// A refusal by RegularFile is thrown as FileRefused, carrying its Text. Every later error comes
// from fail. The descriptor stays open until the function returns.
WavData read_wav(const std::string& path) {
    // Only a plain file is read: a pipe under the name would keep the reader waiting for a
    // writer for ever, a device may never end.
    const RegularFile file(path);
    if (!file.ok()) throw FileRefused(file.problem());
    // The size at opening bounds every chunk check below.
    const std::streamoff file_size = file.size();
    ReadStream in(file.fd());

    // Any short read, whether end of file or a read error, is reported as "read error".
    const auto read_exact = [&](void* to, std::streamoff n) {
        if (!in.read(static_cast<unsigned char*>(to), std::size_t(n))) fail(path, "read error");
    };

    if (file_size < 12) fail(path, "not a WAV file: too short for a RIFF header");
    unsigned char riff[12];
    read_exact(riff, 12);
    if (std::memcmp(riff, "RIFF", 4) != 0) fail(path, "not a WAV file: no RIFF header");
    if (std::memcmp(riff + 8, "WAVE", 4) != 0) fail(path, "not a WAV file: RIFF form is not WAVE");

    std::optional<Format> format;
    std::streamoff data_at = -1;
    std::uint32_t data_size = 0;
    std::streamoff pos = 12;
    // Walks the chunks while at least a chunk header fits; fewer than 8 trailing bytes are
    // ignored.
    while (file_size - pos >= 8) {
        unsigned char head[8];
        read_exact(head, 8);
        const std::uint32_t size = le32(head + 4);
        const std::streamoff body = pos + 8;
        const std::streamoff available = file_size - body;
        // The data chunk is only checked against what the file holds and located here; its samples
        // are read after the walk.
        if (std::memcmp(head, "data", 4) == 0) {
            if (std::streamoff(size) > available) {
                fail(path, "truncated WAV file: its data chunk declares " + std::to_string(size) +
                               " bytes, the file holds only " + std::to_string(available));
            }
            data_at = body;
            data_size = size;
        } else if (std::streamoff(size) > available) {
            fail(path, "truncated or malformed WAV file: chunk \"" + printable_id(head) +
                           "\" declares " + std::to_string(size) + " bytes, the file holds only " +
                           std::to_string(available));
        } else if (std::memcmp(head, "fmt ", 4) == 0) {
            if (format) fail(path, "malformed WAV file: two \"fmt \" chunks");
            std::vector<unsigned char> fmt(size);
            read_exact(fmt.data(), size);
            format = parse_format(path, fmt);
        }
        // Stops at once when both chunks are known, so chunks after them are never examined. If
        // "data" comes before "fmt ", the walk goes on past the data.
        if (data_at >= 0 && format) break;
        // Chunks of odd size are followed by one pad byte.
        pos = body + std::streamoff(size) + (size & 1);
        // A seek is needed because the stream stands after the header or after the fmt body, not
        // at the next chunk.
        in.seek(pos);
    }
    if (!format) fail(path, "malformed WAV file: no \"fmt \" chunk");
    if (data_at < 0) fail(path, "malformed WAV file: no \"data\" chunk");
    // For example, 10 bytes of stereo data with block align 4 fail here.
    if (data_size % std::uint32_t(format->block_align) != 0) {
        fail(path, "malformed WAV file: the data chunk (" + std::to_string(data_size) +
                       " bytes) is not a whole number of frames");
    }

    WavData wav;
    wav.channels = format->channels;
    wav.sample_rate = format->sample_rate;
    // One int16 per channel sample, interleaved: data_size / 2 samples.
    wav.samples.resize(data_size / 2);
    in.seek(data_at);
    // 64 KiB per read, that is 32768 samples. For example, 100000 samples are read as 32768,
    // 32768, 32768 and 1696.
    std::vector<unsigned char> block(1 << 16);
    std::size_t done = 0;
    while (done < wav.samples.size()) {
        const std::size_t n = std::min(block.size() / 2, wav.samples.size() - done);
        read_exact(block.data(), std::streamoff(2 * n));
        for (std::size_t i = 0; i < n; ++i) {
            wav.samples[done + i] = std::int16_t(le16(&block[2 * i]));
        }
        done += n;
    }
    return wav;
}

// Steps over frames and feeds only each frame's first sample to a fresh counter. The counter
// starts with a previous sample of 0 and no latch.
std::int64_t count_pulses(const WavData& wav) {
    if (wav.channels <= 0) return 0;
    PulseCounter<std::int64_t> counter;
    for (std::size_t i = 0; i < wav.samples.size(); i += std::size_t(wav.channels)) {
        counter.add(wav.samples[i]);
    }
    return counter.count;
}

// A stereo file with no samples gives true. The comparison is done in int, so -(-32768) is 32768,
// and a left sample of -32768 always gives false.
bool is_antiphase(const WavData& wav) {
    if (wav.channels != 2) return false;
    for (std::size_t i = 0; i + 1 < wav.samples.size(); i += 2) {
        if (int{wav.samples[i + 1]} != -int{wav.samples[i]}) return false;
    }
    return true;
}

}  // namespace kerf
