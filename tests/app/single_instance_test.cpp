// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// One copy of the program per user: a second start hands over to the first and ends.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "single_instance.h"

namespace {

TEST(SingleInstance, ASecondClaimFailsAndRaisesTheFirst) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    kerf::SingleInstance first(dir.path());
    ASSERT_TRUE(first.claim());
    EXPECT_TRUE(first.problem().isEmpty()) << first.problem().toStdString();
    QSignalSpy raised(&first, &kerf::SingleInstance::raiseRequested);

    kerf::SingleInstance second(dir.path());
    EXPECT_FALSE(second.claim());
    EXPECT_FALSE(second.is_primary());
    EXPECT_TRUE(raised.wait(2000)) << "the first copy was not asked to come to the front";

    // Once the first has gone, a new start is the only copy again.
    kerf::SingleInstance* gone = new kerf::SingleInstance(dir.path(), QStringLiteral("other"));
    ASSERT_TRUE(gone->claim());
    delete gone;
    kerf::SingleInstance after(dir.path(), QStringLiteral("other"));
    EXPECT_TRUE(after.claim());
}

TEST(SingleInstance, ALockLeftByACrashedCopyIsTakenOver) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A lock file naming a process that does not exist, and a socket file nobody serves.
    QFile lock(QDir(dir.path()).filePath(QStringLiteral("kerfplanner.lock")));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("999999999\nkerf_app_tests\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    kerf::SingleInstance instance(dir.path());
    EXPECT_TRUE(instance.claim());
    EXPECT_TRUE(instance.is_primary());
}

// The program itself: started twice, the second says so and ends; the first runs on.
TEST(SingleInstance, TheProgramStartedTwice) {
    const QString program =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../../src/app/kerfplanner");
    if (!QFileInfo(program).isExecutable()) GTEST_SKIP() << "kerfplanner is not built";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted());
    const QString socket = home.filePath(QStringLiteral("kerfplanner.socket"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(socket); }, 10000));

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(program, {});
    ASSERT_TRUE(second.waitForFinished(10000)) << "the second copy did not end";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardError().contains("Kerfplanner is already running"));
    EXPECT_EQ(first.state(), QProcess::Running);

    first.terminate();
    if (!first.waitForFinished(5000)) first.kill();
    first.waitForFinished(5000);
}

}  // namespace
