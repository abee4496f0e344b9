// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The data folder of the step-signal files changes under a running window: removed, or made
// read-only (writes fail with EROFS through the fault shim, tests/faults: permissions alone
// do not stop root, who runs the tests in CI). What the window shows, and that a file is
// never played for a move it was not made for.

#include <QDir>
#include <QLabel>
#include <QTest>
#include <cerrno>

#include "image_button.h"
#include "moves_fixture.h"
#include "tab_control.h"

namespace {

class DataFolderTest : public MovesTest {
  protected:
    void TearDown() override {
        qunsetenv("KERF_FAULT_PATH");
        MovesTest::TearDown();
    }
    static bool shim_loaded() { return qEnvironmentVariable("LD_PRELOAD").contains(QStringLiteral("fault_shim")); }
    // Makes writes under the data folder fail as on a read-only file system.
    void make_read_only() {
        qputenv("KERF_FAULT_CALL", "write");
        qputenv("KERF_FAULT_ERRNO", QByteArray::number(EROFS));
        qputenv("KERF_FAULT_PATH", data_dir().toUtf8());
    }
    kerf::MainWindow& open_on_move_tab() {
        kerf::MainWindow& w = open_moves("distance=2\n");
        control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem3"));
        return w;
    }
    bool move(kerf::MainWindow& w, const QString& distance) {
        control<TFrame1>(w, "distance")->setText(distance);
        click(control<kerf::ImageButton>(w, "homebutton"));
        return QTest::qWaitFor([&] { return w.job().state() != kerf::RunState::Preparing &&
                                            w.job().state() != kerf::RunState::Playing; },
                               30000);
    }
};

TEST_F(DataFolderTest, ARemovedDataFolderIsMadeAgainAndItsFilesAnew) {
    kerf::MainWindow& w = open_on_move_tab();
    ASSERT_TRUE(move(w, QStringLiteral("2")));
    ASSERT_EQ(control<QLabel>(w, "cutlabel")->text(), QStringLiteral("Finished movement"));
    ASSERT_TRUE(QDir(data_dir()).removeRecursively());

    clear_banners();
    ASSERT_TRUE(move(w, QStringLiteral("2")));
    EXPECT_EQ(control<QLabel>(w, "cutlabel")->text(), QStringLiteral("Finished movement"))
        << banners().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(planner_banners().isEmpty()) << "made anew, not played from memory of a file gone";
    EXPECT_EQ(file_pulses(cache("Home.wav")), steps_for(2));
}

TEST_F(DataFolderTest, AReadOnlyDataFolderFailsEveryMoveAndKeepsWhatItHolds) {
    if (!shim_loaded()) GTEST_SKIP() << "runs under the fault shim (ctest sets LD_PRELOAD)";
    kerf::MainWindow& w = open_on_move_tab();
    ASSERT_TRUE(move(w, QStringLiteral("2")));
    ASSERT_EQ(control<QLabel>(w, "cutlabel")->text(), QStringLiteral("Finished movement"));
    make_read_only();

    // The same distance: the file is there, but no move starts that cannot be recorded
    // first (a crash during it would leave no word of where the carriage stands).
    ASSERT_TRUE(move(w, QStringLiteral("2")));
    EXPECT_EQ(w.job().state(), kerf::RunState::Failed);
    EXPECT_TRUE(control<QLabel>(w, "cutlabel")->text().contains(QStringLiteral("cannot be recorded")))
        << control<QLabel>(w, "cutlabel")->text().toStdString();
    EXPECT_TRUE(control<QLabel>(w, "cutlabel")->text().endsWith(QStringLiteral("The carriage has not moved.")));
    EXPECT_EQ(w.job().carriage_steps(), 0);
    click(control<kerf::ImageButton>(w, "Homequit"));

    // Another distance cannot be written: the move waits for Stop, saying why; nothing
    // half-written is left, and the earlier move's file stays its own.
    ASSERT_TRUE(move(w, QStringLiteral("3")));
    EXPECT_EQ(w.job().state(), kerf::RunState::Failed);
    EXPECT_TRUE(control<QLabel>(w, "cutlabel")->text().startsWith(QStringLiteral("Error: "))) << control<QLabel>(w, "cutlabel")->text().toStdString();
    EXPECT_TRUE(control<QLabel>(w, "cutlabel")->text().contains(QStringLiteral("Read-only file system")))
        << control<QLabel>(w, "cutlabel")->text().toStdString();
    EXPECT_FALSE(control<QLabel>(w, "Calloutlabel")->text().isEmpty());
    EXPECT_EQ(w.job().player().state(), kerf::MediaPlayer::State::Stopped);
    EXPECT_EQ(QDir(data_dir()).entryList(QDir::Files), QStringList({QStringLiteral("Home.wav")}));
    EXPECT_EQ(file_pulses(cache("Home.wav")), steps_for(2));
    click(control<kerf::ImageButton>(w, "Homequit"));
    // The error stays on the banner until the operator starts something new.
    EXPECT_TRUE(control<QLabel>(w, "cutlabel")->text().startsWith(QStringLiteral("Error: "))) << control<QLabel>(w, "cutlabel")->text().toStdString();

    // Writable again: the move of 3 mm is made and played.
    qunsetenv("KERF_FAULT_PATH");
    ASSERT_TRUE(move(w, QStringLiteral("3")));
    EXPECT_EQ(control<QLabel>(w, "cutlabel")->text(), QStringLiteral("Finished movement"));
    EXPECT_EQ(file_pulses(w.job().play_file()), steps_for(3));
}

}  // namespace
