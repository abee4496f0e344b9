// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The program ended from outside in the middle of a move (a logout or a shutdown sends
// SIGTERM, Ctrl-C in its terminal SIGINT, a closed terminal SIGHUP): it ends as closing
// its window ends it, the sound stops and how far the move came is said at the next start:
// the count the card heard, within 2 steps and never above it, or bounds that hold it.

#include <signal.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <cstdio>

#include "moves_fixture.h"
#include "sound_server.h"

namespace {

using kerf::test::CardRecorder;

TEST_F(MovesTest, ASignalToEndKeepsTheMoveCutShortForTheNextStart) {
    const struct {
        const char* name;
        int signal;
    } cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 1000 mm at most 2000 steps/s: 40000 steps, twenty seconds.
        write_settings("distance=1000\nmaxfreq=2000\n");
        CardRecorder card;
        ASSERT_TRUE(card.started()) << card.why().toStdString();
        QProcess program;
        program.setProgram(QStringLiteral(KERF_MOVING_PROGRAM));
        program.setArguments({QStringLiteral("1000")});
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start();
        ASSERT_TRUE(program.waitForStarted(10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return program.canReadLine(); }, 30000))
            << "the move did not start";
        EXPECT_EQ(program.readLine(), QByteArray("moving\n"));
        QTest::qWait(1000);  // at speed
        ::kill(pid_t(program.processId()), c.signal);
        // It ends at once, and of itself: not killed by the signal.
        ASSERT_TRUE(program.waitForFinished(10000)) << "still running after the signal";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 128 + c.signal);

        const std::int64_t heard = kerf::test::driver_pulses(card.finish());
        const QString kept = ini_value(QStringLiteral("interrupted_move"));
        const QRegularExpressionMatch count =
            QRegularExpression(
                QStringLiteral(
                    "^(?:Stopped after (\\d+)|The sound output cannot say exactly how far the "
                    "move got: stopped after between (\\d+) and (\\d+)) of 40000 steps"))
                .match(kept);
        ASSERT_TRUE(count.hasMatch()) << kept.toStdString();
        std::printf("%s: heard %lld, kept \"%s\"\n", c.name, (long long)heard,
                    kept.toStdString().c_str());
        if (count.capturedLength(1) > 0) {
            const std::int64_t steps = count.captured(1).toLongLong();
            EXPECT_LE(steps, heard) << "the position is ahead of the carriage";
            EXPECT_LE(heard, steps + 2);
        } else {
            EXPECT_LE(count.captured(2).toLongLong(), heard);
            EXPECT_LE(heard, count.captured(3).toLongLong());
        }

        kerf::MainWindow& again = open();
        EXPECT_EQ(control<QLabel>(again, "cutlabel")->text(),
                  QStringLiteral("Kerfplanner was closed during a move: ") + kept);
        EXPECT_EQ(ini_value(QStringLiteral("interrupted_move")), QString());  // said once
        close_window();
    }
}

}  // namespace
