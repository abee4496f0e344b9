// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The sound output is checked before every move of a job, not only its first: an output
// muted or turned to 0 % between two cuts would move nothing while the banner turned green.
// A sound server of the test's own, so that muting it disturbs no other test.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "job_controller.h"
#include "own_sound_server.h"

namespace kerf {
namespace {

constexpr int kMoveTimeoutMs = 30000;

MotionSettings fast() {
    MotionSettings s;
    s.f_min = 1000;
    s.f_max = 19000;
    s.t_ramp = 0.01;
    s.steps_rev = 200;
    s.mm_rev = 5;
    return s;
}

class OutputWatch : public testing::Test {
  protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty())
            GTEST_SKIP() << "pulseaudio is not installed";
        server_ = std::make_unique<test::OwnSoundServer>();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server_->answers(); }, 10000))
            << server_->log().toStdString();
        qputenv("PULSE_SERVER", server_->server().toUtf8());  // before anything plays
        const auto path = [&](const char* name) {
            return dir_.filePath(QLatin1String(name)).toStdString();
        };
        controller_ = std::make_unique<JobController>(MoveCache(
            dir_.path().toStdString(),
            {path("Start.wav"), path("Fillcut.wav"), path("Pin.wav"), path("Home.wav")}));
        QObject::connect(controller_.get(), &JobController::bannerChanged, controller_.get(),
                         [this](const QString& text, BannerTone tone) {
                             banner_ = text;
                             tone_ = tone;
                         });
    }

    // pactl on the test's server, on its default sink.
    void pactl(const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PULSE_SERVER"), server_->server());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("pactl"), args);
        ASSERT_TRUE(p.waitForFinished(5000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }

    bool wait_for(RunState state) {
        return QTest::qWaitFor([&] { return controller_->state() == state; }, kMoveTimeoutMs);
    }

    std::unique_ptr<test::OwnSoundServer> server_;
    QTemporaryDir dir_;
    std::unique_ptr<JobController> controller_;
    QString banner_;
    BannerTone tone_ = BannerTone::Idle;
};

struct Turn {
    const char* name;
    QStringList down;  // pactl arguments that silence the output
    QStringList up;    // and that bring it back
    const char* said;  // a word of the refusal
};

class SilencedBetweenCuts : public OutputWatch, public testing::WithParamInterface<Turn> {};

TEST_P(SilencedBetweenCuts, ContinueIsRefusedAndTheJobWaitsForTheSameCut) {
    const Turn& turn = GetParam();
    JobController& c = *controller_;
    ASSERT_FALSE(c.start_job(JobInputs{3.2, 5, 2, 10, 10}, fast()).has_value());
    ASSERT_TRUE(wait_for(RunState::AwaitingCut)) << banner_.toStdString();
    ASSERT_EQ(tone_, BannerTone::Cut);
    const std::int64_t stage = c.stage_number();
    const std::int64_t steps = c.carriage_steps();

    pactl(turn.down);
    // The watch hears of it within a moment; then Continue moves nothing.
    QTest::qWait(300);
    c.continue_job();
    EXPECT_EQ(c.state(), RunState::AwaitingCut);
    EXPECT_EQ(c.stage_number(), stage);
    EXPECT_EQ(c.carriage_steps(), steps);
    EXPECT_NE(tone_, BannerTone::Cut);
    EXPECT_TRUE(banner_.contains(QLatin1String(turn.said))) << banner_.toStdString();

    // Brought back, the same Continue performs the next pass.
    pactl(turn.up);
    QTest::qWait(300);
    c.continue_job();
    EXPECT_EQ(c.stage_number(), stage + 1);
    ASSERT_TRUE(wait_for(RunState::AwaitingCut)) << banner_.toStdString();
    EXPECT_GT(c.carriage_steps(), steps);
    c.stop();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SilencedBetweenCuts,
    testing::Values(
        Turn{"mute",
             {QStringLiteral("set-sink-mute"), QStringLiteral("@DEFAULT_SINK@"), QStringLiteral("1")},
             {QStringLiteral("set-sink-mute"), QStringLiteral("@DEFAULT_SINK@"), QStringLiteral("0")},
             "muted"},
        Turn{"volume0",
             {QStringLiteral("set-sink-volume"), QStringLiteral("@DEFAULT_SINK@"), QStringLiteral("0%")},
             {QStringLiteral("set-sink-volume"), QStringLiteral("@DEFAULT_SINK@"), QStringLiteral("100%")},
             "0 %"}),
    [](const testing::TestParamInfo<Turn>& info) { return std::string(info.param.name); });

TEST_F(OutputWatch, AManualMoveAtZeroVolumeIsRefused) {
    pactl({QStringLiteral("set-sink-volume"), QStringLiteral("@DEFAULT_SINK@"), QStringLiteral("0%")});
    EXPECT_FALSE(controller_->move_by(5.0, fast()));
    EXPECT_EQ(controller_->state(), RunState::Idle);
    EXPECT_TRUE(banner_.contains(QStringLiteral("0 %"))) << banner_.toStdString();
    EXPECT_EQ(controller_->carriage_steps(), 0);
}

TEST_F(OutputWatch, AVolumeBelowFullIsWarnedOnTheBanner) {
    pactl({QStringLiteral("set-sink-volume"), QStringLiteral("@DEFAULT_SINK@"), QStringLiteral("60%")});
    ASSERT_TRUE(controller_->move_by(1.0, fast()));
    EXPECT_TRUE(banner_.contains(QStringLiteral("60 %"))) << banner_.toStdString();
    EXPECT_EQ(tone_, BannerTone::Moving);
    ASSERT_TRUE(wait_for(RunState::Idle));
    EXPECT_EQ(controller_->carriage_steps(), 40);
}

}  // namespace
}  // namespace kerf
