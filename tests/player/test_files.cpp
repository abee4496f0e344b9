// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "test_files.h"

#include <QFile>
#include <QtEndian>

#include "synthesis/move_steps.h"

namespace kerf::test {
namespace {

// Appends v as four little-endian bytes, the byte order of every WAV header field on any host;
// put16 below does the same with two bytes.
void put32(QByteArray& b, std::uint32_t v) {
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}
void put16(QByteArray& b, std::uint16_t v) {
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

}  // namespace

// The path goes in the request's file, so run_move writes the signal there; the result comes back
// as run_move gives it, for the tests to compare its pulses and end.
MoveResult write_move_file(const QString& path, double distance_mm, const MotionSettings& settings) {
    MoveRequest request;
    request.distance_mm = distance_mm;
    request.settings = settings;
    request.file = path.toStdString();
    QuietSteps steps;
    return run_move(request, steps);
}

// block is bytes per frame. For the default shape that is 2 × 16 / 8 = 4, and the byte rate is
// 44100 × 4 = 176400. The RIFF size of 36 + data covers "WAVE" (4), the fmt chunk with its header
// (8 + 16) and the data header (8).
QByteArray make_wav(const WavShape& shape, const QByteArray& data) {
    const std::uint16_t block = std::uint16_t(shape.channels * shape.bits / 8);
    QByteArray b("RIFF");
    put32(b, std::uint32_t(36 + data.size()));
    b.append("WAVEfmt ");
    put32(b, 16);
    put16(b, shape.format);
    put16(b, shape.channels);
    put32(b, shape.sample_rate);
    put32(b, shape.sample_rate * block);
    put16(b, block);
    put16(b, shape.bits);
    b.append("data");
    put32(b, std::uint32_t(data.size()));
    b.append(data);
    return b;
}

QByteArray antiphase_frames(const std::vector<std::int16_t>& left) {
    QByteArray b;
    for (std::int16_t s : left) {
        put16(b, std::uint16_t(s));
        put16(b, std::uint16_t(std::int16_t(-s)));
    }
    return b;
}

// True only when the file opened and every byte was written; the QFile closes when it leaves
// scope.
bool write_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace kerf::test
