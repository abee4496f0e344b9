// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The sound output in the window: the choice on the Settings tab and in the settings file,
// the check of the output's volume before a run, and the self-test. Each test runs a sound
// server of its own, so that it can mute and turn down its sink without touching another's.

#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "image_button.h"
#include "moves_fixture.h"
#include "own_sound_server.h"
#include "tab_control.h"

namespace {

using kerf::test::OwnSoundServer;

class SoundSettingsTest : public MovesTest {
  protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty())
            GTEST_SKIP() << "pulseaudio is not installed";
        server_ = std::make_unique<OwnSoundServer>();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server_->answers(); }, 10000))
            << server_->log().toStdString();
        qputenv("PULSE_SERVER", server_->server().toUtf8());  // before the window is made
        WindowTest::SetUp();
    }
    void TearDown() override {
        MovesTest::TearDown();
        server_.reset();
    }

    void pactl(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral("pactl"), args);
        ASSERT_TRUE(p.waitForFinished(5000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }

    // A line input of the test server's own. PipeWire's PulseAudio service has no null
    // source; a pipe source (no one writes to it) is an input on both servers.
    void add_line_input(const QString& name) {
        QProcess p;
        p.start(QStringLiteral("pactl"), {QStringLiteral("load-module"), QStringLiteral("module-null-source"),
                                          QStringLiteral("source_name=") + name});
        ASSERT_TRUE(p.waitForFinished(5000));
        if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return;
        pactl({QStringLiteral("load-module"), QStringLiteral("module-pipe-source"), QStringLiteral("source_name=") + name,
               QStringLiteral("file=") + fifo_dir_.filePath(name)});
    }

    QTemporaryDir fifo_dir_;

    // Chooses an entry of a combo box by its id, as the operator does from the list.
    static void choose(QComboBox* box, const QString& id) {
        const int i = box->findData(id);
        ASSERT_GE(i, 0) << id.toStdString();
        box->setCurrentIndex(i);
    }

    std::unique_ptr<OwnSoundServer> server_;
};

TEST_F(SoundSettingsTest, TheChoiceIsSavedAndTheSystemDefaultIsExplained) {
    kerf::MainWindow& w = open_moves();
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem2"));
    // A settings file without the key: the system default, and what that means.
    EXPECT_EQ(control<QComboBox>(w, "sound_output")->currentText(), QStringLiteral("System default"));
    EXPECT_EQ(control<QComboBox>(w, "sound_output")->itemText(0), QStringLiteral("System default"));
    EXPECT_GE(control<QComboBox>(w, "sound_output")->findData(QStringLiteral("kerf_null")), 1);
    EXPECT_TRUE(control<QLabel>(w, "sound_output_note")->text().contains(QStringLiteral("every other program's sound")))
        << control<QLabel>(w, "sound_output_note")->text().toStdString();
    EXPECT_GE(control<QComboBox>(w, "sound_input")->findData(QStringLiteral("kerf_null.monitor")), 0);

    choose(control<QComboBox>(w, "sound_output"), QStringLiteral("kerf_null"));
    EXPECT_FALSE(control<QLabel>(w, "sound_output_note")->text().contains(QStringLiteral("every other program")));
    EXPECT_EQ(w.job().player().outputDevice(), QStringLiteral("kerf_null"));
    QTest::mouseClick(control<kerf::PushButton>(w, "Saveset"), Qt::LeftButton);
    close_dialogs();
    EXPECT_EQ(ini_value(QStringLiteral("sound_output")), QStringLiteral("kerf_null"));

    // Read back by a new window.
    close_window();
    kerf::MainWindow& again = open();
    EXPECT_EQ(again.sound_output_id(), QStringLiteral("kerf_null"));
    EXPECT_EQ(again.job().player().outputDevice(), QStringLiteral("kerf_null"));
}

// An output chosen earlier and unplugged since: the window names it, keeps it as the choice,
// and no move starts; nothing plays on another output.
TEST_F(SoundSettingsTest, AMissingSavedOutputIsNamedAndNeverReplaced) {
    kerf::MainWindow& w = open_moves("sound_output=usb_card_gone\nsound_output_name=USB Audio\n");
    EXPECT_EQ(control<QComboBox>(w, "sound_output")->currentText(), QStringLiteral("USB Audio (not connected)"));
    EXPECT_EQ(w.sound_output_id(), QStringLiteral("usb_card_gone"));
    EXPECT_EQ(w.job().player().outputDevice(), QStringLiteral("usb_card_gone"));

    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem3"));
    click(control<kerf::ImageButton>(w, "homebutton"));
    const QString says = QStringLiteral("\u201cUSB Audio\u201d chosen in Settings is not there");
    EXPECT_TRUE(control<QLabel>(w, "cutlabel")->text().contains(says)) << control<QLabel>(w, "cutlabel")->text().toStdString();
    EXPECT_EQ(log_with(says).size(), 1) << log_lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(control<QLabel>(w, "Calloutlabel")->text().contains(says));
    EXPECT_EQ(w.job().state(), kerf::RunState::Idle);
    EXPECT_TRUE(control<kerf::ImageButton>(w, "homebutton")->isEnabled());
    EXPECT_FALSE(w.job().player().isOutputOpen());

    // The job's Start says the same; saving keeps the choice.
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem1"));
    click(control<kerf::ImageButton>(w, "startstopbutton"));
    EXPECT_EQ(log_with(says).size(), 2);
    EXPECT_EQ(w.job().kind(), kerf::RunKind::None);
    EXPECT_EQ(ini_value(QStringLiteral("sound_output")), QStringLiteral("usb_card_gone"));
    EXPECT_EQ(ini_value(QStringLiteral("sound_output_name")), QStringLiteral("USB Audio"));
}

// The chosen output's state before a run: what the window shows and whether the run starts.
struct VolumeCase {
    const char* name;
    QStringList pactl;
    bool starts;
    const char* says;  // in the log and on the Settings tab
};

void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.name; }

class VolumeBeforeARun : public SoundSettingsTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(VolumeBeforeARun, StartsOrSaysWhyNot) {
    const VolumeCase& c = GetParam();
    kerf::MainWindow& w = open_moves("start_x=4\n");
    pactl(c.pactl);
    click(control<kerf::ImageButton>(w, "startstopbutton"));
    const QString says = QString::fromUtf8(c.says);
    if (c.starts) {
        ASSERT_TRUE(wait_for_cut()) << control<QLabel>(w, "cutlabel")->text().toStdString();
        EXPECT_EQ(control<QLabel>(w, "cutlabel")->text(), QStringLiteral("Make the cut now"));
        ASSERT_EQ(log_with(says).size(), 1);
        EXPECT_TRUE(log_with(says).front().contains(QStringLiteral("Warning: ")));
    } else {
        EXPECT_TRUE(control<QLabel>(w, "cutlabel")->text().contains(says)) << control<QLabel>(w, "cutlabel")->text().toStdString();
        EXPECT_EQ(w.job().state(), kerf::RunState::Idle);
        EXPECT_EQ(control<kerf::ImageButton>(w, "startstopbutton")->imageIndex(), 0);
        EXPECT_TRUE(control<kerf::ImageButton>(w, "startstopbutton")->isEnabled());
        EXPECT_TRUE(control<kerf::TabControl>(w, "TabControl1")->isTabEnabled(control<QWidget>(w, "TabItem2")));
        EXPECT_EQ(log_with(says).size(), 1);
        EXPECT_FALSE(w.job().player().isOutputOpen()) << "nothing was played";
    }
    EXPECT_TRUE(control<QLabel>(w, "sound_output_note")->text().contains(says)) << control<QLabel>(w, "sound_output_note")->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Sink, VolumeBeforeARun,
    ::testing::Values(
        VolumeCase{"muted",
                   {QStringLiteral("set-sink-mute"), QStringLiteral("kerf_card"), QStringLiteral("1")},
                   false, "is muted: the move was not started"},
        VolumeCase{"half",
                   {QStringLiteral("set-sink-volume"), QStringLiteral("kerf_card"),
                    QStringLiteral("50%")},
                   true, "is at 50 %"}),
    [](const auto& info) { return std::string(info.param.name); });

// No sound server at all: the log says once that the volume is not checked; each move
// still fails with its own reason.
TEST_F(SoundSettingsTest, WithoutASoundServerTheLogSaysSoOnce) {
    server_->kill();
    kerf::MainWindow& w = open_moves();
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem3"));
    for (int i = 0; i < 2; ++i) {
        click(control<kerf::ImageButton>(w, "homebutton"));
        ASSERT_TRUE(wait_for_banner(QStringLiteral("Error: "))) << control<QLabel>(w, "cutlabel")->text().toStdString();
        click(control<kerf::ImageButton>(w, "Homequit"));
        ASSERT_TRUE(wait_for_idle());
    }
    EXPECT_EQ(log_with(QStringLiteral("No PulseAudio-compatible sound server answers")).size(), 1);
}

TEST_F(SoundSettingsTest, TheSelfTestCountsEveryStepAtTheMonitor) {
    kerf::MainWindow& w = open_moves();
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem2"));
    choose(control<QComboBox>(w, "sound_output"), QStringLiteral("kerf_null"));
    // The input follows the output: its monitor.
    EXPECT_EQ(w.sound_output_id(), QStringLiteral("kerf_null"));
    EXPECT_EQ(control<QComboBox>(w, "sound_input")->currentData().toString(), QStringLiteral("kerf_null.monitor"));
    QTest::mouseClick(control<kerf::PushButton>(w, "sound_check_button"), Qt::LeftButton);
    // Before the test move: what it does to the carriage (1000 steps at 40 steps per mm).
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_EQ(dialogs().front()->text(),
              QStringLiteral("The check plays a test move of 1000 steps on %1: if the motor driver is "
                             "connected, the carriage moves 25.00 mm. Start the check?")
                  .arg(control<QComboBox>(w, "sound_output")->currentText()));
    EXPECT_FALSE(w.sound_check_running()) << "nothing moves before the answer";
    press(dialogs().front(), QMessageBox::Yes);
    // No run may start while the test move plays.
    EXPECT_FALSE(control<kerf::PushButton>(w, "sound_check_button")->isEnabled());
    EXPECT_FALSE(control<kerf::TabControl>(w, "TabControl1")->isTabEnabled(control<QWidget>(w, "TabItem1")));
    EXPECT_FALSE(control<kerf::TabControl>(w, "TabControl1")->isTabEnabled(control<QWidget>(w, "TabItem3")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.sound_check_running(); }, 30000));
    EXPECT_TRUE(control<QLabel>(w, "sound_check_result")->text().startsWith(QStringLiteral("1000 of 1000 steps arrived")))
        << control<QLabel>(w, "sound_check_result")->text().toStdString();
    EXPECT_EQ(log_with(QStringLiteral("1000 of 1000 steps arrived")).size(), 1);
    // After it: how far the carriage went.
    EXPECT_TRUE(control<QLabel>(w, "sound_check_result")->text().endsWith(QStringLiteral(
        "\nThe test move played 1000 steps: the carriage moved 25.00 mm if the motor driver is connected.")));
    EXPECT_EQ(log_with(QStringLiteral("The test move played 1000 steps: the carriage moved 25.00 mm")).size(), 1);
    EXPECT_TRUE(control<kerf::PushButton>(w, "sound_check_button")->isEnabled());
    EXPECT_TRUE(control<kerf::TabControl>(w, "TabControl1")->isTabEnabled(control<QWidget>(w, "TabItem1")));
    EXPECT_TRUE(control<kerf::TabControl>(w, "TabControl1")->isTabEnabled(control<QWidget>(w, "TabItem3")));
}

// The self-test records the input that goes with the chosen output: its monitor, following
// every change of output, unless the operator picked a line input; that choice is kept in
// the settings file.
TEST_F(SoundSettingsTest, TheRecordingInputFollowsTheOutputAndIsRemembered) {
    pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"), QStringLiteral("sink_name=kerf_second")});
    add_line_input(QStringLiteral("kerf_line_in"));
    kerf::MainWindow& w = open_moves();
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem2"));
    auto* output = control<QComboBox>(w, "sound_output");
    auto* input = control<QComboBox>(w, "sound_input");
    const auto recorded_by = [&] { return input->currentData().toString(); };

    struct Step {
        const char* output;
        const char* picked_input;  // what the operator picks then, or nothing
        const char* recorded_by;
    };
    const Step steps[] = {
        {"kerf_null", nullptr, "kerf_null.monitor"},
        {"kerf_second", nullptr, "kerf_second.monitor"},
        // Another output's monitor hears nothing of this one: the input stays the output's own.
        {"kerf_second", "kerf_null.monitor", "kerf_second.monitor"},
        {"kerf_null", nullptr, "kerf_null.monitor"},
        {"kerf_second", nullptr, "kerf_second.monitor"},
        // A line input picked stays whatever the output.
        {"kerf_second", "kerf_line_in", "kerf_line_in"},
        {"kerf_null", nullptr, "kerf_line_in"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.output) + " " + (s.picked_input ? s.picked_input : "-"));
        choose(output, QString::fromLatin1(s.output));
        if (s.picked_input) choose(input, QString::fromLatin1(s.picked_input));
        EXPECT_EQ(recorded_by(), QString::fromLatin1(s.recorded_by));
    }

    // Kept across a restart: the line input, and the output's monitor once it is chosen again.
    QTest::mouseClick(control<kerf::PushButton>(w, "Saveset"), Qt::LeftButton);
    close_dialogs();
    EXPECT_EQ(ini_value(QStringLiteral("sound_input")), QStringLiteral("kerf_line_in"));
    close_window();
    kerf::MainWindow& again = open();
    control<kerf::TabControl>(again, "TabControl1")->setCurrentWidget(control<QWidget>(again, "TabItem2"));
    EXPECT_EQ(control<QComboBox>(again, "sound_input")->currentData().toString(), QStringLiteral("kerf_line_in"));
    choose(control<QComboBox>(again, "sound_input"), QStringLiteral("kerf_second.monitor"));
    EXPECT_EQ(control<QComboBox>(again, "sound_input")->currentData().toString(), QStringLiteral("kerf_null.monitor"))
        << "a monitor is the chosen output's";
    QTest::mouseClick(control<kerf::PushButton>(again, "Saveset"), Qt::LeftButton);
    close_dialogs();
    EXPECT_EQ(ini_value(QStringLiteral("sound_input")), QString());
}

TEST_F(SoundSettingsTest, TheSelfTestWaitsForTheEndOfARun) {
    kerf::MainWindow& w = open_moves("start_x=4\n");
    click(control<kerf::ImageButton>(w, "startstopbutton"));
    ASSERT_TRUE(wait_for_cut());
    EXPECT_FALSE(control<kerf::PushButton>(w, "sound_check_button")->isEnabled());
    w.sound_check_clicked();  // reached all the same: refused with a message, nothing runs
    EXPECT_FALSE(w.sound_check_running());
    EXPECT_EQ(log_with(QStringLiteral("cannot be checked while")).size(), 1);
    close_dialogs();
}

}  // namespace
