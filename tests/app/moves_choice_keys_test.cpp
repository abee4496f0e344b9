// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// A kept job is never started over, replaced or given up by a key: at the panel that offers
// it (after a restart or a pause) and after a failed move, Return, Space and Escape, once or
// twice in quick succession (a foot switch that bounces, a double tap), reach no button but
// the panel's safe default, which asks before anything moves; the stored job stays as it was
// until the operator answers.

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "image_button.h"
#include "moves_fixture.h"
#include "own_sound_server.h"
#include "push_button.h"
#include "resume_panel.h"

namespace {

const QByteArray kThreeCuts = "saw_width=3.2\ncut_width=3.2\npin_width=5\nno_cuts=3\nstart_x=4\n";
// The job of kThreeCuts kept at slot 2 (488 steps), as a Stop leaves it.
const QByteArray kKeptJob =
    "job/saw_width=3.2\njob/start_x=4\njob/cuts=3\njob/pin_width=5\njob/cut_width=3.2\n"
    "job/board=a\njob/fit=0\njob/units=mm\njob/steps_rev=200\njob/mm_rev=5\njob/slot=2\n"
    "job/pass=1\njob/carriage_steps=488\n";

enum class Where { restart, paused, failed };

struct Keys {
    Qt::Key key;
    int presses;
    int apart_ms;
};

std::string name(Where where, const Keys& keys) {
    std::string text = where == Where::restart ? "AfterRestart" : where == Where::paused ? "AfterPause" : "AfterFailure";
    text += keys.key == Qt::Key_Return ? "_Return" : keys.key == Qt::Key_Space ? "_Space" : "_Escape";
    text += "_" + std::to_string(keys.presses);
    if (keys.presses > 1) text += "x" + std::to_string(keys.apart_ms) + "ms";
    return text;
}

// A sound server and card of the table's own, so that it runs beside the other tests.
class OwnServerTest : public MovesTest {
  protected:
    static void SetUpTestSuite() {
        server_ = new kerf::test::OwnSoundServer;
        (void)QTest::qWaitFor([] { return server_->answers(); }, 10000);
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        MovesTest::SetUp();
        ASSERT_TRUE(server_->answers());
        qputenv("PULSE_SERVER", server_->server().toUtf8());
    }
    static kerf::test::OwnSoundServer* server_;
};
kerf::test::OwnSoundServer* OwnServerTest::server_ = nullptr;

class ChoiceKeys : public OwnServerTest, public testing::WithParamInterface<std::tuple<Where, Keys>> {
  protected:
    // The window with a kept job waiting for the operator's choice.
    kerf::MainWindow& kept_job(Where where) {
        if (where == Where::restart) return open_moves(kThreeCuts + kKeptJob);
        if (where == Where::failed) {
            // A move that fails: its file cannot be written (the data folder is blocked).
            QFile blocker(home_->path() + QStringLiteral("/blocked"));
            EXPECT_TRUE(blocker.open(QIODevice::WriteOnly));
            blocker.close();
            qputenv("XDG_DATA_HOME", blocker.fileName().toUtf8());
            kerf::MainWindow& w = open_moves(kThreeCuts);
            click(control<kerf::ImageButton>(w, "startstopbutton"));
            EXPECT_EQ(w.job().phase(), kerf::JobPhase::Failed);
            return w;
        }
        kerf::MainWindow& w = open_moves(kThreeCuts);
        click(control<kerf::ImageButton>(w, "startstopbutton"));
        EXPECT_TRUE(wait_for_cut());
        click(control<kerf::ImageButton>(w, "jobquit"));
        EXPECT_EQ(dialogs().size(), 1);
        if (!dialogs().isEmpty()) press(dialogs().front(), QMessageBox::Yes);
        EXPECT_EQ(w.job().phase(), kerf::JobPhase::Interrupted);
        return w;
    }

    // Every key of the job in the settings file.
    QStringList job_keys() const {
        QStringList keys;
        for (const char* key : {"slot", "pass", "carriage_steps", "saw_width", "cuts"})
            keys << ini_value(QStringLiteral("job/") + QLatin1String(key));
        return keys;
    }
};

TEST_P(ChoiceKeys, NoKeyStartsReplacesOrDiscardsTheKeptJob) {
    const auto [where, keys] = GetParam();
    kerf::MainWindow& w = kept_job(where);
    const kerf::JobPhase phase = w.job().phase();
    ASSERT_TRUE(w.job().resume_offer().has_value());
    const QStringList stored = job_keys();
    ASSERT_NE(stored.front(), QStringLiteral("<missing>"));
    const std::int64_t carriage = w.job().resume_offer()->carriage.lowest;
    // The operator's hands come to the keys after the panel appeared.
    QTest::qWait(600);

    for (int i = 0; i < keys.presses; ++i) {
        if (i > 0) QTest::qWait(keys.apart_ms);
        QWidget* target = QApplication::activeModalWidget();
        if (!target) target = QApplication::focusWidget();
        if (!target) target = &w;
        QTest::keyClick(target, keys.key);
        QCoreApplication::processEvents();
    }
    QTest::qWait(50);

    // Whatever the keys did, nothing moved and the job is as it was.
    EXPECT_EQ(w.job().kind() == kerf::RunKind::None, phase != kerf::JobPhase::Failed);
    EXPECT_EQ(w.job().phase(), phase);
    ASSERT_TRUE(w.job().resume_offer().has_value()) << "the kept job is still offered";
    EXPECT_EQ(w.job().resume_offer()->carriage.lowest, carriage);
    EXPECT_EQ(job_keys(), stored) << "the stored job is unchanged";
    EXPECT_NE(w.job().player().state(), kerf::MediaPlayer::State::Playing);
    // At most a question is open, and its default is No.
    for (QMessageBox* box : dialogs())
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No)) << box->text().toStdString();
    close_dialogs();
    EXPECT_EQ(job_keys(), stored);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChoiceKeys,
    testing::Combine(testing::Values(Where::restart, Where::paused, Where::failed),
                     testing::Values(Keys{Qt::Key_Return, 1, 0}, Keys{Qt::Key_Return, 2, 200},
                                     Keys{Qt::Key_Return, 2, 600}, Keys{Qt::Key_Return, 2, 1200},
                                     Keys{Qt::Key_Space, 1, 0}, Keys{Qt::Key_Space, 2, 200},
                                     Keys{Qt::Key_Space, 2, 600}, Keys{Qt::Key_Space, 2, 1200},
                                     Keys{Qt::Key_Escape, 1, 0}, Keys{Qt::Key_Escape, 2, 200},
                                     Keys{Qt::Key_Escape, 2, 600}, Keys{Qt::Key_Escape, 2, 1200})),
    [](const auto& info) { return name(std::get<0>(info.param), std::get<1>(info.param)); });

// The default of the panel is the due pass, and it asks before the carriage moves; Start
// with a kept job asks too, names the job, and No keeps it.
using KeptJob = OwnServerTest;

TEST_F(KeptJob, StartAndGiveUpAskBeforeAKeptJobIsLost) {
    kerf::MainWindow& w = open_moves(kThreeCuts + kKeptJob);
    ASSERT_TRUE(w.job().resume_offer().has_value());

    click(control<kerf::ImageButton>(w, "startstopbutton"));
    ASSERT_EQ(dialogs().size(), 1);
    QMessageBox* question = dialogs().front();
    EXPECT_TRUE(question->text().contains(QStringLiteral("12.20 mm from the job's origin")))
        << question->text().toStdString();
    EXPECT_TRUE(question->text().contains(QStringLiteral("Start a new job and give this one up?")));
    EXPECT_EQ(question->defaultButton(), question->button(QMessageBox::No));
    press(question, QMessageBox::No);
    EXPECT_EQ(w.job().kind(), kerf::RunKind::None);
    EXPECT_EQ(ini_value(QStringLiteral("job/carriage_steps")), QStringLiteral("488"));

    click(control<kerf::PushButton>(w, "resume_give_up"));
    ASSERT_EQ(dialogs().size(), 1);
    question = dialogs().front();
    EXPECT_TRUE(question->text().contains(QStringLiteral("The carriage stands 12.20 mm from the job's origin.")))
        << question->text().toStdString();
    EXPECT_EQ(question->defaultButton(), question->button(QMessageBox::No));
    press(question, QMessageBox::No);
    EXPECT_TRUE(w.job().resume_offer().has_value());
    EXPECT_EQ(ini_value(QStringLiteral("job/carriage_steps")), QStringLiteral("488"));

    // Yes to Start gives the kept job up and starts the new one.
    click(control<kerf::ImageButton>(w, "startstopbutton"));
    ASSERT_EQ(dialogs().size(), 1);
    press(dialogs().front(), QMessageBox::Yes);
    ASSERT_TRUE(wait_for_cut());
    EXPECT_FALSE(w.job().resume_offer().has_value());
    EXPECT_EQ(w.job().stage_number(), 1);
}

}  // namespace
