// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "carriage_position.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <exception>

#include "synthesis/pulse_counter.h"
#include "synthesis/wav_reader.h"

namespace kerf {

std::int64_t pulses_in_prefix(const QString& path, std::int64_t frames) {
    WavData wav;
    try {
        wav = read_wav(path.toStdString());
    } catch (const std::exception&) {
        return -1;
    }
    if (wav.channels <= 0) return -1;
    const std::int64_t end = std::clamp<std::int64_t>(frames, 0, wav.frames());
    PulseCounter<std::int64_t> counter;
    for (std::int64_t i = 0; i < end; ++i) counter.add(wav.samples[std::size_t(i * wav.channels)]);
    return counter.count;
}

QString mm_text(double mm) {
    // "-0.00" reads as a fault where nothing moved.
    if (std::fabs(mm) < 0.005) mm = 0;
    return QString::number(mm, 'f', 2);
}

QString stopped_after_text(std::int64_t played, std::int64_t wanted, double mm_per_step) {
    return QCoreApplication::translate("kerf::CarriagePosition",
                                       "Stopped after %1 of %2 steps: %3 mm of %4 mm")
        .arg(played)
        .arg(wanted)
        .arg(mm_text(double(played) * mm_per_step), mm_text(double(wanted) * mm_per_step));
}

QString no_movement_text(double distance_mm, double mm_per_step) {
    const QString distance = QString::number(distance_mm, 'g', 10);
    if (distance_mm < 0)
        return QCoreApplication::translate("kerf::CarriagePosition",
                                           "No movement: the distance %1 mm is below zero. Type the "
                                           "distance without a sign; the direction switch on the "
                                           "machine sets the way.")
            .arg(distance);
    if (distance_mm == 0)
        return QCoreApplication::translate("kerf::CarriagePosition",
                                           "No movement: the distance is 0 mm.");
    return QCoreApplication::translate("kerf::CarriagePosition",
                                       "No movement: %1 mm is less than half a motor step (one "
                                       "step is %2 mm).")
        .arg(distance, QString::number(mm_per_step, 'g', 6));
}

}  // namespace kerf
