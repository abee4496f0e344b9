// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// kerfplanner-signal --list-devices and --check, on a sound server of the test's own (so it
// can add an output no input hears).

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "own_sound_server.h"
#include "process.h"

namespace kerf {
namespace {

using test::run_signal_tool;

class CheckTool : public testing::Test {
  protected:
    void SetUp() override {
        // Skipping here, before the wait on server_, means a machine without pulseaudio reports
        // the tests as skipped rather than failing after the 10 s wait below.
        if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty()) {
            GTEST_SKIP() << "pulseaudio is not installed";
        }
        // Waits up to 10000 ms for server_ to answer, so every test starts with a server that is
        // already running.
        ASSERT_TRUE(QTest::qWaitFor([&] { return server_.answers(); }, 10000));
        qputenv("PULSE_SERVER", server_.server().toUtf8());  // the tool inherits it
    }
    // Loads a null sink with the given name through pactl. pactl reaches server_ through the
    // PULSE_SERVER set in SetUp, so add_sink is only called from tests. It asserts that pactl
    // finishes within 5 s and exits 0.
    void add_sink(const char* name) {
        QProcess p;
        p.start(QStringLiteral("pactl"), {QStringLiteral("load-module"),
                                          QStringLiteral("module-null-sink"),
                                          QStringLiteral("sink_name=%1").arg(QLatin1String(name))});
        ASSERT_TRUE(p.waitForFinished(5000));
        ASSERT_EQ(p.exitCode(), 0);
    }
    test::OwnSoundServer server_;
};

// The listing prints a kind, a tab, then the name, so kerf_null shows up as an output and its
// monitor as an input. A value given to the flag, as in --list-devices=x, is refused with exit 1.
TEST_F(CheckTool, ListsTheNamesDeviceAndInputTake) {
    const auto r = run_signal_tool({"--list-devices"});
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_NE(r.out.find("output\tkerf_null\t"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("input\tkerf_null.monitor\t"), std::string::npos) << r.out;
    EXPECT_EQ(run_signal_tool({"--list-devices=x"}).exit_status, 1);
}

// The 700 steps go out on kerf_null and are heard on its own monitor, so all arrive. The count is
// checked in both the readable line and the key=value line.
TEST_F(CheckTool, EveryStepAtTheMonitorIsExitZero) {
    const auto r = run_signal_tool(
        {"--check", "--device", "kerf_null", "--input", "kerf_null.monitor", "--steps", "700"});
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("700 of 700 steps arrived"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("steps_sent=700 steps_arrived=700"), std::string::npos) << r.out;
}

// The steps go to kerf_other while the tool listens on kerf_null.monitor, so none of the 300 are
// heard and the check exits 2.
TEST_F(CheckTool, StepsThatDidNotArriveAreReportedAndFail) {
    add_sink("kerf_other");
    const auto r = run_signal_tool({"--check", "--device", "kerf_other", "--input",
                                    "kerf_null.monitor", "--steps", "300"});
    EXPECT_EQ(r.exit_status, 2);
    EXPECT_NE(r.out.find("0 of 300 steps arrived"), std::string::npos) << r.out;
}

// An output the server lacks gives exit 2 and is named on stderr. A step count of 0 is a bad
// argument, exit 1.
TEST_F(CheckTool, AMissingOutputIsNamed) {
    const auto r = run_signal_tool({"--check", "--device", "usb_card_gone"});
    EXPECT_EQ(r.exit_status, 2);
    EXPECT_NE(r.err.find("usb_card_gone"), std::string::npos) << r.err;
    EXPECT_EQ(run_signal_tool({"--check", "--steps", "0"}).exit_status, 1);
}

}  // namespace
}  // namespace kerf
