// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// An exception that escapes any handler is logged as a critical line and shown in an error
// box, and the program runs on.

#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "frameUnit.h"
#include "push_button.h"
#include "window_fixture.h"

namespace {

struct Thrown {
    const char* name;
    std::function<void()> raise;
    const char* message;
};

}  // namespace

TEST_F(WindowTest, ExceptionsFromHandlersAreReportedAndTheProgramRunsOn) {
    kerf::MainWindow& w = open();
    const Thrown cases[] = {
        {"runtime error", [] { throw std::runtime_error("disk full"); }, "disk full"},
        {"logic error", [] { throw std::out_of_range("index 7"); }, "index 7"},
        {"not a std::exception", [] { throw 42; }, "Unknown error"},
    };
    for (const Thrown& c : cases) {
        SCOPED_TRACE(c.name);
        // A handler of a timer's tick, run by the event loop.
        QTimer::singleShot(0, &w, c.raise);
        ASSERT_TRUE(QTest::qWaitFor([] { return !dialogs().isEmpty(); }, 2000));
        ASSERT_EQ(dialogs().size(), 1);
        EXPECT_EQ(dialogs().front()->icon(), QMessageBox::Critical);
        EXPECT_EQ(dialogs().front()->text(), QString::fromLatin1(c.message));
        const QString line = QStringLiteral("Exception caught: ") + QString::fromLatin1(c.message);
        EXPECT_TRUE(log_lines().back().endsWith(QStringLiteral(" : ") + line));
        EXPECT_TRUE(control<QLabel>(w, "Calloutlabel")->text().endsWith(line));  // critical
        press(dialogs().front(), QMessageBox::Ok);
    }
    // Still running: timers tick and buttons work.
    bool ticked = false;
    QTimer::singleShot(0, &w, [&] { ticked = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticked; }, 2000));
}

TEST_F(WindowTest, FailedSaveFromTheButtonIsReportedThenWorksOnceCorrected) {
    write_ini(full_ini());
    kerf::MainWindow& w = open();
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem2"));
    control<TFrame1>(w, "st_time")->setText(QStringLiteral("fast"));
    QTest::mouseClick(control<kerf::PushButton>(w, "Saveset"), Qt::LeftButton);
    ASSERT_EQ(dialogs().size(), 1);
    const QString message = QStringLiteral(
        "Time to reach max. frequency: type a number such as 0.1 (\"fast\" is not a number)");
    EXPECT_EQ(dialogs().front()->text(), message);
    // In the operator's words, not as a program's exception.
    EXPECT_TRUE(log_lines().back().endsWith(QStringLiteral(" : ") + message));
    press(dialogs().front(), QMessageBox::Ok);

    control<TFrame1>(w, "st_time")->setText(QStringLiteral("0.15"));
    QTest::mouseClick(control<kerf::PushButton>(w, "Saveset"), Qt::LeftButton);
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_EQ(dialogs().front()->text(), QStringLiteral("Settings saved"));
    press(dialogs().front(), QMessageBox::Ok);
    EXPECT_TRUE(log_lines().back().endsWith(QStringLiteral(" : Settings saved")));
    EXPECT_EQ(ini_value(QStringLiteral("st_time")), QStringLiteral("0.15"));
}
