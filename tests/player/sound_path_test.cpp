// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The sound path outside the file: the chosen output, its volume and mute state, and the
// self-test that plays a test move while it records an input. Each test runs a sound server
// of its own, so that it can mute, turn down and add outputs without touching another's.

#include <gtest/gtest.h>

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "media_player.h"
#include "own_sound_server.h"
#include "sound_check.h"
#include "sound_devices.h"
#include "test_files.h"

namespace kerf::test {
namespace {

// Each test owns an OwnSoundServer as a member, built before SetUp runs; SetUp skips without
// pulseaudio, waits up to 10 s for the server to answer, then points PULSE_SERVER at it.
class SoundPath : public ::testing::Test {
  protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty()) {
            GTEST_SKIP() << "pulseaudio is not installed";
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.answers(); }, 10000))
            << server.log().toStdString();
        // Set only once the server answers, so every later sound connection of this process, and
        // of the processes it starts, goes to this test's own server.
        qputenv("PULSE_SERVER", server.server().toUtf8());
    }

    // pactl inherits PULSE_SERVER and so acts on this test's server; an assertion failing here
    // returns from this helper only, and the calling test goes on.
    void pactl(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral("pactl"), args);
        ASSERT_TRUE(p.waitForFinished(5000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }

    OwnSoundServer server;
};

TEST_F(SoundPath, ListsOutputsAndInputsWithTheMonitors) {
    // A second null sink, so the listing has to hold more than one output.
    pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
           QStringLiteral("sink_name=kerf_other")});
    const SoundDevices devices = list_sound_devices();
    ASSERT_TRUE(devices.error.isEmpty()) << devices.error.toStdString();
    QStringList outputs, monitors;
    for (const SoundDevice& d : devices.outputs) outputs << d.id;
    for (const SoundDevice& d : devices.inputs)
        if (d.is_monitor) {
            monitors << d.id;
        }
    // kerf_null and the default kerf_card come from the test's own server, kerf_other from the
    // pactl call above.
    EXPECT_TRUE(outputs.contains(QStringLiteral("kerf_null")));
    EXPECT_TRUE(outputs.contains(QStringLiteral("kerf_other")));
    EXPECT_TRUE(monitors.contains(QStringLiteral("kerf_null.monitor")));
    EXPECT_EQ(devices.default_output, QStringLiteral("kerf_card"));
}

// What the operator is told before a move, for each state of the chosen output.
struct VolumeCase {
    const char* name;
    // An argument list handed to pactl before the check.
    QStringList pactl;  // what is done to the output first (empty: nothing)
    QString device;     // the output asked for
    bool ok;
    // -1 means the volume percent is not compared.
    int percent;
    const char* says;  // a part of the message (empty: no message)
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.name; }

class VolumeCheck : public SoundPath, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(VolumeCheck, TellsWhatReachesTheDriver) {
    const VolumeCase& c = GetParam();
    if (!c.pactl.isEmpty()) pactl(c.pactl);
    const OutputVolume v = check_output_volume(c.device);
    EXPECT_TRUE(v.checked);
    EXPECT_EQ(v.ok, c.ok) << v.message.toStdString();
    if (c.percent >= 0) {
        EXPECT_EQ(v.volume_percent, c.percent);
    }
    // An empty says string means the message must be empty.
    if (*c.says == '\0') {
        EXPECT_TRUE(v.message.isEmpty()) << v.message.toStdString();
    } else {
        EXPECT_TRUE(v.message.contains(QString::fromUtf8(c.says))) << v.message.toStdString();
    }
}

// default_full passes an empty device and expects the default output's volume; muted mutes
// kerf_card, the default, and asks for the default; missing asks for a sink that does not exist.
// Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    States, VolumeCheck,
    ::testing::Values(
        VolumeCase{"full", {}, QStringLiteral("kerf_null"), true, 100, ""},
        VolumeCase{"default_full", {}, QString(), true, 100, ""},
        VolumeCase{"half",
                   {QStringLiteral("set-sink-volume"), QStringLiteral("kerf_null"),
                    QStringLiteral("50%")},
                   QStringLiteral("kerf_null"), true, 50, "is at 50 %"},
        VolumeCase{"muted",
                   {QStringLiteral("set-sink-mute"), QStringLiteral("kerf_card"),
                    QStringLiteral("1")},
                   QString(), false, -1, "is muted: the move was not started"},
        VolumeCase{"missing", {}, QStringLiteral("usb_card_gone"), false, -1,
                   "\u201cusb_card_gone\u201d chosen in Settings is not there"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundPath, AMissingOutputFailsTheMoveAndNamesItNeverPlayingElsewhere) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Pin.wav"));
    ASSERT_EQ(write_move_file(file, 1.0).end, MoveResult::End::written);
    MediaPlayer player;
    player.setFileName(file);
    // The second argument is what the operator is shown; the error must quote it.
    player.setOutputDevice(QStringLiteral("usb_card_gone"), QStringLiteral("USB Audio"));
    QSignalSpy states(&player, &MediaPlayer::stateChanged);
    player.play();
    EXPECT_EQ(player.state(), MediaPlayer::State::Stopped);
    EXPECT_TRUE(player.failed());
    EXPECT_TRUE(player.lastError().contains(QStringLiteral("\u201cUSB Audio\u201d")))
        << player.lastError().toStdString();
    // No state change at all: the player never went to Playing, so nothing can have sounded on
    // another output.
    EXPECT_EQ(states.count(), 0);
    EXPECT_FALSE(player.isOutputOpen());
}

// The self-test plays 1000 steps into kerf_null while it records kerf_null's monitor, so every
// step must be counted.
TEST_F(SoundPath, SelfTestCountsEveryStepAtTheMonitor) {
    const SoundCheckResult r =
        run_sound_check(QStringLiteral("kerf_null"), QStringLiteral("kerf_null.monitor"), 1000);
    EXPECT_TRUE(r.ran) << r.message.toStdString();
    EXPECT_TRUE(r.exact) << r.message.toStdString();
    EXPECT_EQ(r.sent, 1000);
    EXPECT_EQ(r.arrived, 1000);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("1000 of 1000 steps arrived")))
        << r.message.toStdString();
}

// The test move goes to an output the input does not hear: the difference is reported.
TEST_F(SoundPath, SelfTestReportsStepsThatDidNotArrive) {
    // The steps go to kerf_other while the input recorded is kerf_null's monitor, so none can
    // arrive.
    pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
           QStringLiteral("sink_name=kerf_other")});
    const SoundCheckResult r =
        run_sound_check(QStringLiteral("kerf_other"), QStringLiteral("kerf_null.monitor"), 500);
    EXPECT_TRUE(r.ran) << r.message.toStdString();
    EXPECT_FALSE(r.exact);
    EXPECT_EQ(r.sent, 500);
    EXPECT_EQ(r.arrived, 0);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("0 of 500 steps arrived")))
        << r.message.toStdString();
}

// Arrived is the first argument and sent the second: below sent is reported as lost, above it as
// extra.
TEST(SoundCheckMessage, SaysWhatADifferenceMayMean) {
    EXPECT_TRUE(sound_check_message(998, 1000).contains(QStringLiteral("2 lost on the way")));
    EXPECT_TRUE(sound_check_message(1003, 1000).contains(QStringLiteral("3 more than were sent")));
}

}  // namespace
}  // namespace kerf::test
