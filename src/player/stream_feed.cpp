// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "stream_feed.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace kerf::player {

qint64 StreamFeed::fill(char* out, qint64 n) {
    // The request is cut to whole frames, and a negative request counts as none. For example, 10
    // bytes become 8.
    n = std::max<qint64>(n, 0) / 4 * 4;
    qint64 done = 0;
    // The silent lead goes first. If it outlasts this request, n drops to 0 and the branch below
    // writes nothing.
    if (active_ && lead_ > 0) {
        done = std::min(n, lead_);
        std::memset(out, 0, size_t(done));
        lead_ -= done;
        handed_ += done;
        out += done;
        n -= done;
    }
    if (active_ && lead_ == 0 && position_ < signal_.size()) {
        // The stream frame where the signal begins, counted after the lead. For example, 500
        // frames handed before start() plus a 100-frame lead give 600.
        if (signal_start_ < 0) signal_start_ = handed_ / 4;
        const qint64 k = std::min(n, signal_.size() - position_);
        const char* from = signal_.constData() + position_;
        // At full volume the bytes are copied unchanged. Otherwise each sample is scaled, rounded
        // and clamped to the 16-bit range.
        if (volume_ >= 1.0) {
            std::memcpy(out, from, size_t(k));
        } else {
            for (qint64 i = 0; i < k; i += 2) {
                const double v = std::nearbyint(qFromLittleEndian<qint16>(from + i) * volume_);
                qToLittleEndian<qint16>(qint16(std::clamp(v, -32768.0, 32767.0)), out + i);
            }
        }
        position_ += k;
        // The part of the request past the signal's end is silence.
        std::memset(out + k, 0, size_t(n - k));
    } else {
        std::memset(out, 0, size_t(n));
    }
    // The lead bytes were already counted above. The return value is always the whole rounded
    // request.
    handed_ += n;
    return done + n;
}

void StreamFeed::start(QByteArray signal, double volume, qint64 lead_frames) {
    signal_ = std::move(signal);
    // The lead is kept in bytes. A trailing partial frame of the signal is dropped, so position_
    // always steps in whole frames.
    lead_ = std::max<qint64>(lead_frames, 0) * 4;
    signal_.truncate(signal_.size() / 4 * 4);
    volume_ = std::clamp(volume, 0.0, 1.0);
    active_ = true;
    position_ = 0;
    signal_start_ = -1;
}

void StreamFeed::cancel() {
    active_ = false;
    lead_ = 0;
    signal_.clear();
    position_ = 0;
    signal_start_ = -1;
}

void StreamFeed::set_volume(double volume) { volume_ = std::clamp(volume, 0.0, 1.0); }

// Unlike cancel(), this also restarts the stream's frame count at 0.
void StreamFeed::reset() {
    cancel();
    handed_ = 0;
}

}  // namespace kerf::player
