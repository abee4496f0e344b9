// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "carriage_position.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>


namespace kerf {

// Anything under 0.005 in size would print as 0.00, and negatives as -0.00. Zeroing it first drops
// the sign, so -0.004 gives "0.00". Otherwise there are two fixed decimals: 9.7225 gives "9.72".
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

// %1 appears twice in the text; QString::arg fills every occurrence of the lowest marker, so one
// argument serves both.
QString between_text(std::int64_t played, std::int64_t at_most, std::int64_t wanted,
                     double mm_per_step) {
    return QCoreApplication::translate(
               "kerf::CarriagePosition",
               "The sound output cannot say exactly how far the move got: stopped after between %1 "
               "and %2 of %3 steps (%4 mm to %5 mm of %6 mm). The position counts %1 steps; check "
               "where the carriage stands")
        .arg(played)
        .arg(at_most)
        .arg(wanted)
        .arg(mm_text(double(played) * mm_per_step), mm_text(double(at_most) * mm_per_step),
             mm_text(double(wanted) * mm_per_step));
}

// The distance is shown with up to 10 significant digits. The cases are tested in order: below
// zero, exactly zero, and otherwise a positive distance too short for a step. The step length is
// shown with 6 significant digits.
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
