// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The signals to end reach the event loop; a signal ignored at the start (nohup) stays
// ignored, and the earlier handlers come back afterwards.

#include "quit_signals.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <csignal>

namespace {

TEST(QuitSignals, ReachTheEventLoopAndKeepWhatWasIgnored) {
    const auto earlier_hup = std::signal(SIGHUP, SIG_IGN);  // as under nohup
    {
        kerf::QuitSignals signals;
        QSignalSpy received(&signals, &kerf::QuitSignals::received);
        ::raise(SIGHUP);  // ignored: the program goes on
        ::raise(SIGTERM);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, 5000));
        QTest::qWait(50);
        ASSERT_EQ(received.size(), 1);
        EXPECT_EQ(received.front().front().toInt(), SIGTERM);
        ::raise(SIGINT);
        ASSERT_TRUE(received.wait(5000));
        EXPECT_EQ(received.back().front().toInt(), SIGINT);
    }
    // The handlers of before: SIGHUP still ignored, SIGTERM the default again.
    EXPECT_EQ(std::signal(SIGHUP, earlier_hup), SIG_IGN);
    const auto term = std::signal(SIGTERM, SIG_DFL);
    EXPECT_EQ(term, SIG_DFL);
}

}  // namespace
