// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "own_sound_server.h"

#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>

#include "sound_server.h"

namespace kerf::test {

namespace {

// Returns the system environment with PULSE_SERVER set to the given address, so a pactl or probe
// started from it talks to this server even if the test process already points PULSE_SERVER
// elsewhere.
QProcessEnvironment env_for(const QString& server) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PULSE_SERVER"), server);
    return env;
}

}  // namespace

// kind_ is read before start(), because start() passes it to the script and start_ear() chooses
// the ear's pipe settings by it; the ear is started only after start() has returned.
OwnSoundServer::OwnSoundServer() {
    kind_ = qEnvironmentVariable("KERF_SOUND_SERVER", QStringLiteral("pulseaudio"));
    start();
    start_ear();
}

// kill() waits for the old process group before start() runs again in the same dir_, so the new
// server's socket, and so server(), keep the same path; the ear is not restarted.
void OwnSoundServer::restart() {
    kill();
    start();
}

// PULSE_SERVER is removed so the script sets up its own server rather than reaching the one the
// test may already name; script.log is opened in append mode so a restart keeps what came before.
void OwnSoundServer::start() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KERF_PULSE_DIR"), dir_.path());
    env.insert(QStringLiteral("KERF_SOUND_SERVER"), kind_);
    env.remove(QStringLiteral("PULSE_SERVER"));
    process_.setProcessEnvironment(env);
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.setStandardErrorFile(dir_.filePath(QStringLiteral("script.log")), QIODevice::Append);
    process_.start(QStringLiteral(KERF_SOUND_SERVER_SCRIPT), {QStringLiteral("--exec")});
    // The card becomes the default output once the server has made it; the null sink's
    // monitor the default input (a pipe sink's monitor delivers nothing while nothing plays).
    const auto set_default = [&](const char* what, const char* name) {
        QProcess pactl;
        pactl.setProcessEnvironment(env_for(server()));
        pactl.start(QStringLiteral("pactl"), {QLatin1String(what), QLatin1String(name)});
        return pactl.waitForFinished(3000) && pactl.exitCode() == 0;
    };
    // Polls every 30 ms until both defaults are set, the script exits, or 20 s pass; each pactl
    // may block up to 3 s. On timeout it returns without a sign, and answers() is left to tell.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 20000 && process_.state() != QProcess::NotRunning) {
        if (set_default("set-default-sink", "kerf_card") &&
            set_default("set-default-source", "kerf_null.monitor")) {
            raise_card();
            return;
        }
        QThread::msleep(30);
    }
}

// The card's sink thread at a real card's priority, as the shared test server's.
void OwnSoundServer::raise_card() {
    // Output and error are merged, so only a script answer of exactly "yes" after trimming sets
    // card_realtime_; any other text, or no answer within 5 s, leaves it false.
    QProcess raise;
    raise.setProcessChannelMode(QProcess::MergedChannels);
    raise.start(QStringLiteral(KERF_SOUND_SERVER_SCRIPT),
                {QStringLiteral("--raise-card"), QString::number(process_.processId())});
    raise.waitForFinished(5000);
    card_realtime_ = raise.readAll().trimmed() == "yes";
}

void OwnSoundServer::start_ear() {
    ear_.setStandardOutputFile(QProcess::nullDevice());
    ear_.setStandardErrorFile(dir_.filePath(QStringLiteral("ear.log")));
    // PipeWire writes to the FIFO at its own clock, room or not (see scripts/test-sound-server).
    const bool pipewire = kind_ == QStringLiteral("pipewire");
    // For PipeWire the ear is given a 65536-byte pipe and told the writer drops, for PulseAudio a
    // 16384-byte pipe and no drops.
    ear_.start(QStringLiteral(KERF_TEST_EAR),
               {QStringLiteral("--fifo"), dir_.filePath(QStringLiteral("card")),
                QStringLiteral("--socket"), ear_socket(), QStringLiteral("--pipe-bytes"),
                pipewire ? QStringLiteral("65536") : QStringLiteral("16384"),
                QStringLiteral("--writer-drops"),
                pipewire ? QStringLiteral("yes") : QStringLiteral("no")});
    ear_.waitForStarted(5000);
    // Waits up to 5 s for the ear's socket to exist, so a CardRecorder made right after
    // construction can connect; a socket that never appears is not reported here.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 5000 && !QFile::exists(ear_socket())) QThread::msleep(10);
}

// The server goes first; the ear gets SIGTERM and, if it is still running after 3 s, SIGKILL.
OwnSoundServer::~OwnSoundServer() {
    kill();
    if (ear_.state() != QProcess::NotRunning) {
        ear_.terminate();
        if (!ear_.waitForFinished(3000)) {
            ear_.kill();
            ear_.waitForFinished(3000);
        }
    }
}

// The server is the leader of a process group of its own (scripts/test-sound-server --exec).
void OwnSoundServer::pause() { ::kill(-pid_t(process_.processId()), SIGSTOP); }
// The negative pid signals the whole group, so every process the script started is held or let go
// together.
void OwnSoundServer::resume() { ::kill(-pid_t(process_.processId()), SIGCONT); }

QString OwnSoundServer::socket() const { return dir_.filePath(QStringLiteral("native")); }

QString OwnSoundServer::server() const { return QStringLiteral("unix:") + socket(); }

QString OwnSoundServer::ear_socket() const { return dir_.filePath(QStringLiteral("ear")); }

// The probe runs only on the first call, writes its result to the resamples file and marks the
// folder started; every call then takes its answer from test::card_not_exact reading that folder.
QString OwnSoundServer::card_not_exact() {
    if (!probed_) {
        probed_ = true;
        QProcess probe;
        probe.setProcessEnvironment(env_for(server()));
        probe.setStandardOutputFile(dir_.filePath(QStringLiteral("resamples")));
        probe.setStandardErrorFile(dir_.filePath(QStringLiteral("ear.log")), QIODevice::Append);
        probe.start(QStringLiteral(KERF_TEST_EAR), {QStringLiteral("--probe"), ear_socket()});
        probe.waitForFinished(10000);
        QFile started(dir_.filePath(QStringLiteral("started")));
        if (started.open(QIODevice::WriteOnly)) started.write(kind_.toUtf8() + " (a test's own)\n");
    }
    return test::card_not_exact(dir_.path());
}

// Blocks up to 3 s; true only when pactl info finishes and exits 0.
bool OwnSoundServer::answers() const {
    QProcess pactl;
    pactl.setProcessEnvironment(env_for(server()));
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("info")});
    return pactl.waitForFinished(3000) && pactl.exitCode() == 0;
}

// Returns at once when the server is not running, so the destructor's call after a test's own
// kill() does nothing.
void OwnSoundServer::kill() {
    if (process_.state() == QProcess::NotRunning) return;
    const pid_t group = pid_t(process_.processId());
    ::kill(-group, SIGKILL);
    ::kill(-group, SIGCONT);  // a server held still goes too
    process_.waitForFinished(5000);
}

// Joins the three logs in this order, each under a "== name" header, skipping any file that is
// missing or empty.
QString OwnSoundServer::log() const {
    QString text;
    for (const char* name : {"log", "script.log", "ear.log"}) {
        QFile f(dir_.filePath(QLatin1String(name)));
        if (f.open(QIODevice::ReadOnly) && f.size() > 0)
            text +=
                QStringLiteral("== %1\n").arg(QLatin1String(name)) + QString::fromUtf8(f.readAll());
    }
    return text;
}

}  // namespace kerf::test
