// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The sound server's outputs and inputs, and the check of an output's volume before a move:
// what reaches the motor driver is the file's amplitude times the output's volume, and a
// muted output moves nothing. Through libpulse; PipeWire's PulseAudio service answers the
// same. Blocking (a few milliseconds; at most a couple of seconds when the server hangs).

#include <QList>
#include <QString>

namespace kerf {

struct SoundDevice {
    QString id;           // the sound server's name; QAudioDevice::id() of the same output
    QString description;  // the name the operator knows it by
    bool is_monitor = false;  // an input that hears an output (what it plays, exactly)
};

struct SoundDevices {
    QList<SoundDevice> outputs;
    QList<SoundDevice> inputs;  // monitors of the outputs included
    QString default_output;     // ids of the system defaults
    QString default_input;
    QString error;  // no sound server answered: why, and the lists are empty
};

SoundDevices list_sound_devices();

// The chosen output's volume and mute state. device: an output's id, or empty for the
// system default; description names it in messages (the server's name for it otherwise).
struct OutputVolume {
    bool ok = true;          // a move may start (false: muted, or the output is missing)
    bool checked = false;    // a sound server answered (otherwise ok, and message says so)
    bool muted = false;
    int volume_percent = -1; // the output's volume (the loudest channel), -1 when unknown
    QString message;         // empty when all is well; a warning when ok, the reason when not
};

OutputVolume check_output_volume(const QString& device, const QString& description = {});

}  // namespace kerf
