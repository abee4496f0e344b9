// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "track_bar.h"

#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace kerf {

TrackBar::TrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setRange(static_cast<int>(kMinimum * kStepsPerUnit),
             static_cast<int>(kMaximum * kStepsPerUnit));
    // Arrow keys move the value by 100 thousandths (0.1 of a unit) and Page Up or Page Down by
    // 1000 (a whole unit), within the range 0 to 10000 set above.
    setSingleStep(kStepsPerUnit / 10);
    setPageStep(kStepsPerUnit);
    setTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QSlider::valueChanged, this,
            [this](int raw) { Q_EMIT tracking(static_cast<double>(raw) / kStepsPerUnit); });
}

double TrackBar::value() const { return static_cast<double>(QSlider::value()) / kStepsPerUnit; }

void TrackBar::setValue(double value) {
    if (!std::isfinite(value)) value = 0.0;
    value = std::clamp(value, kMinimum, kMaximum);
    // The value is rounded to the nearest thousandth, not cut off: 2.3456 becomes 2345.6, is
    // stored as 2346, and value() reads it back as 2.346.
    QSlider::setValue(static_cast<int>(std::lround(value * kStepsPerUnit)));
}

void TrackBar::wheelEvent(QWheelEvent* event) {
    if (!hasFocus()) {
        event->ignore();  // to the scroll area below
        return;
    }
    QSlider::wheelEvent(event);
}

}  // namespace kerf
