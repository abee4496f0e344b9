// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// --play FILE: the file through the program's media player, until it has been played.

#include "play_command.h"

#include "player_commands.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <string>

#include "media_player.h"
#include "synthesis/wav_reader.h"

namespace kerf::tool {
namespace {

// Pulses of the first frames of a file, by the program's counting rule.
std::int64_t pulses_of(const WavData& wav, std::int64_t frames) {
    WavData part;
    part.channels = wav.channels;
    part.sample_rate = wav.sample_rate;
    frames = std::clamp<std::int64_t>(frames, 0, wav.frames());
    part.samples.assign(wav.samples.begin(), wav.samples.begin() + frames * wav.channels);
    return count_pulses(part);
}

// "stopped after 120 of 800 steps (5000 of 33000 frames)"
std::string how_far(const WavData& wav, std::int64_t played) {
    return "stopped after " + std::to_string(pulses_of(wav, played)) + " of " +
           std::to_string(count_pulses(wav)) + " steps (" + std::to_string(played) + " of " +
           std::to_string(wav.frames()) + " frames)";
}

int play_file(const Values& values, std::ostream& out, std::ostream& err) {
    const std::string file = values.at("--play");
    if (file.empty()) throw UsageError("--play: the file name is empty");

    WavData wav;
    try {
        wav = read_wav(file);
    } catch (const std::exception& e) {
        throw FileError(e.what());
    }

    // The player needs an event loop; the tool has no window.
    static int argc = 1;
    static char name[] = "kerfplanner-signal";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);

    MediaPlayer player;
    if (const auto device = values.find("--device"); device != values.end()) {
        if (device->second.empty()) throw UsageError("--device: the name is empty");
        player.setOutputDevice(QString::fromStdString(device->second));
    }
    player.setFileName(QString::fromStdString(file));
    if (!player.hasMedia()) {
        throw FileError(file + ": cannot be played: " + player.lastError().toStdString());
    }

    const StopFlag interrupted = interrupt_flag();
    bool stopped = false;
    QEventLoop loop;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        if (interrupted->load()) {
            player.stop();  // silent at once
            stopped = true;
        }
        if (player.state() != MediaPlayer::State::Playing) loop.quit();
    });
    player.play();
    if (player.state() == MediaPlayer::State::Playing && !interrupted->load()) {
        watch.start();
        loop.exec();
    } else if (player.state() == MediaPlayer::State::Playing) {
        player.stop();
        stopped = true;
    }

    // The line on standard output says the whole file was played: it comes only once the
    // output has confirmed the last frame. Any other end says on standard error how far the
    // file got, and standard output stays empty.
    const qint64 played = player.currentTime();
    const std::string reached = how_far(wav, played);
    if (stopped) {
        err << kProgram << ": interrupted; playback " << reached << "\n" << std::flush;
        return kExitInterrupted;
    }
    if (player.failed() || played != player.duration() || played != wav.frames()) {
        const QString why = player.lastError();
        throw FileError(file + ": playback failed" +
                        (why.isEmpty() ? std::string() : ": " + why.toStdString()) + "; " +
                        reached);
    }
    out << "played pulses=" << count_pulses(wav) << " frames=" << played << "\n" << std::flush;
    return kExitOk;
}

}  // namespace

Command play_command() {
    Command play = play_description();
    play.run = play_file;
    return play;
}

}  // namespace kerf::tool
