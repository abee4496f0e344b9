// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// What the output stream carries: silence, and a move's signal from the next frame handed
// over once one is given, then silence again. The stream's frames are numbered from its
// opening, so that the sound server's play position tells how much of the signal was played.

#include <QByteArray>
#include <QtGlobal>

namespace kerf::player {

class StreamFeed {
  public:
    // Hands the next n bytes of the stream to out; n is rounded down to whole frames
    // (4 bytes). Returns the bytes written.
    qint64 fill(char* out, qint64 n);

    // The signal (interleaved 16-bit frames) follows lead_frames of silence from the next
    // frame handed over. volume 0.0 to 1.0 scales every sample; 1.0 leaves them unchanged.
    void start(QByteArray signal, double volume, qint64 lead_frames = 0);
    // The rest of the signal is dropped: silence from the next frame.
    void cancel();
    void set_volume(double volume);
    // A new stream: frame 0 is the next one handed over, and no signal.
    void reset();

    // Frames handed over since the stream opened.
    qint64 frames_handed() const { return handed_ / 4; }
    // The stream frame of the signal's first frame, or -1 before it was handed over.
    qint64 signal_start() const { return signal_start_; }
    qint64 signal_frames() const { return signal_.size() / 4; }
    // A signal was given and not cancelled.
    bool active() const { return active_; }
    // Every frame of the signal has been handed over.
    bool handed_all() const { return active_ && position_ >= signal_.size(); }
    // Frames handed over since start() that still lie ahead of the signal: its silent lead
    // and the signal itself.
    qint64 pending_frames() const {
        return active_ ? (lead_ + signal_.size() - position_) / 4 : 0;
    }

  private:
    QByteArray signal_;
    double volume_ = 1.0;
    bool active_ = false;
    qint64 lead_ = 0;      // bytes of silence still to go before the signal
    qint64 position_ = 0;  // bytes of the signal handed over
    qint64 handed_ = 0;    // bytes of the stream handed over
    qint64 signal_start_ = -1;
};

}  // namespace kerf::player
