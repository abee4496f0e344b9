// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "step_signal_file.h"

#include <QCoreApplication>
#include <QtEndian>
#include <exception>

#include "synthesis/regular_file.h"
#include "synthesis/wav_reader.h"

namespace kerf::player {

// Returns the frame bytes, or nothing with error set; the path itself is never opened here.
std::optional<QByteArray> load_step_signal(const QString& path, QString& error) {
    if (path.isEmpty()) {
        error = QCoreApplication::translate("kerf::StepSignalFile", "No file name given.");
        return std::nullopt;
    }
    WavData wav;
    try {
        wav = read_wav(path.toStdString());
    } catch (const FileRefused& e) {
        // A folder, a pipe or a device under the name, in the operator's language.
        const QString why = QCoreApplication::translate(kTextContext, e.text().pattern);
        error = QCoreApplication::translate("kerf::StepSignalFile", "Cannot play %1")
                    .arg(QString::fromStdString(fill_in(why.toStdString(), e.text().args)));
        return std::nullopt;
    } catch (const std::exception& e) {
        // Any other failure reading the file shows its exception text as is, untranslated.
        error = QCoreApplication::translate("kerf::StepSignalFile", "Cannot play %1")
                    .arg(QString::fromUtf8(e.what()));
        return std::nullopt;
    }
    // There is no conversion or resampling: a mono file, or a stereo one at 48000 Hz, is refused.
    if (wav.channels != kChannels || wav.sample_rate != kSampleRate) {
        error = QCoreApplication::translate(
                    "kerf::StepSignalFile",
                    "Cannot play %1: it has %2 channel(s) at %3 frames per second; the step "
                    "signal must be stereo at %4 frames per second.")
                    .arg(path)
                    .arg(wav.channels)
                    .arg(wav.sample_rate)
                    .arg(kSampleRate);
        return std::nullopt;
    }
    // Each 16-bit sample becomes two little-endian bytes in the order read. For example, 1000
    // stereo frames are 2000 samples, giving 4000 bytes.
    QByteArray bytes(qsizetype(wav.samples.size() * 2), Qt::Uninitialized);
    qToLittleEndian<qint16>(wav.samples.data(), qsizetype(wav.samples.size()), bytes.data());
    return bytes;
}

}  // namespace kerf::player
