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

    const qint64 played = player.currentTime();
    out << "played pulses=" << pulses_of(wav, played) << " frames=" << played << "\n" << std::flush;
    if (stopped) {
        err << kProgram << ": interrupted; playback stopped\n" << std::flush;
        return kExitInterrupted;
    }
    if (player.failed() || played != player.duration()) {
        const QString why = player.lastError();
        throw FileError(file + ": playback failed" +
                        (why.isEmpty() ? std::string() : ": " + why.toStdString()));
    }
    return kExitOk;
}

}  // namespace

Command play_command() {
    Command play = play_description();
    play.run = play_file;
    return play;
}

}  // namespace kerf::tool
