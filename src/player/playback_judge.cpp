// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "playback_judge.h"

namespace kerf::player {

// NoError gets the sentence used when the output stopped early without reporting an error.
QString output_error_text(QAudio::Error error) {
    switch (error) {
        case QAudio::NoError:
            return QStringLiteral("The sound output stopped before the end of the move.");
        case QAudio::OpenError:
            return QStringLiteral("The sound output could not be opened.");
        case QAudio::IOError:
            return QStringLiteral("Writing to the sound output failed.");
        case QAudio::UnderrunError:
            return QStringLiteral(
                "The sound output ran out of samples in the middle of the move (underrun); "
                "the motor may have lost steps.");
        case QAudio::FatalError:
            return QStringLiteral(
                "The sound output failed: the sound device or the sound server was lost.");
    }
    // Reached only for values outside the enumerators listed above.
    return QStringLiteral("The sound output reported an unknown error.");
}

Judgement judge_output(QAudio::State state, QAudio::Error error, bool delivered_all) {
    switch (error) {
        case QAudio::OpenError:
        case QAudio::IOError:
        case QAudio::FatalError:
            return {true, output_error_text(error)};
        case QAudio::UnderrunError:
            // Running dry after every frame, trailing silence included, was handed over is
            // expected. So it falls through to the state check instead of failing here.
            if (!delivered_all) return {true, output_error_text(error)};
            break;
        case QAudio::NoError:
            break;
    }
    if (state == QAudio::StoppedState) {
        // An underrun after full delivery in StoppedState is reported with the NoError sentence.
        // For example: Stopped, UnderrunError and delivered_all true gives failed with the
        // "stopped before the end" text.
        return {true, output_error_text(error == QAudio::UnderrunError ? QAudio::NoError : error)};
    }
    // Still running with no hard error: not failed, with an empty reason.
    return {};
}

}  // namespace kerf::player
