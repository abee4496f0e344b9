// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The event log, its time stamps, and the callout of the last critical line.

#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QVariantAnimation>
#include <QWindow>

#include "callout_panel.h"
#include "event_log.h"
#include "image_button.h"
#include "translations.h"
#include "window_fixture.h"

namespace {

// Matches the stamp form without fixing any names: a day word, a one- or two-digit day, a month
// word, then " at " and a zero-padded hh:mm:ss time.
const QString kTimeStamp = QStringLiteral("\\S+ \\d{1,2} \\S+ at \\d\\d:\\d\\d:\\d\\d");

}  // namespace

// The locales here only change the day and month names; the order, the " at " and the
// colon-separated time stay the same.
TEST(LogTimeStamp, DayAndMonthNamesFromTheLocaleAndColonsAlways) {
    // The 3rd of December 2024 is a Tuesday, and the single-digit hour, minute and second check
    // the zero padding, giving 09:05:07.
    const QDateTime morning(QDate(2024, 12, 3), QTime(9, 5, 7));
    EXPECT_EQ(kerf::log_time_stamp(morning, QLocale(QLocale::English, QLocale::UnitedKingdom)),
              QStringLiteral("Tue 3 Dec at 09:05:07"));
    // log_line puts " : " between the stamp and the message, and a US locale still gives the day
    // before the month.
    EXPECT_EQ(kerf::log_line(QDateTime(QDate(2024, 1, 28), QTime(23, 59, 0)),
                             QLocale(QLocale::English, QLocale::UnitedStates),
                             QStringLiteral("Settings saved")),
              QStringLiteral("Sun 28 Jan at 23:59:00 : Settings saved"));

    // Finnish writes times with "." and German names differ: only the names follow.
    for (const QLocale& names : {QLocale(QLocale::German), QLocale(QLocale::Finnish)}) {
        // QLocale counts days from Monday as 1, so day 2 is Tuesday and month 12 is December; only
        // these two names come from the locale.
        const QString expected = names.dayName(2, QLocale::ShortFormat) + QStringLiteral(" 3 ") +
                                 names.monthName(12, QLocale::ShortFormat) +
                                 QStringLiteral(" at 09:05:07");
        EXPECT_EQ(kerf::log_time_stamp(morning, names), expected);
    }
}

// Under the German translation the stamp's words are German too: no English " at " is left.
TEST(LogTimeStamp, GermanWordsUnderTheGermanTranslation) {
    // The translation is installed globally on the application, so the stamp is taken and the
    // translation removed before any EXPECT runs; a failing expectation then cannot leave German
    // in place for later tests.
    ASSERT_TRUE(kerf::install_translations(*QCoreApplication::instance(),
                                           QLocale(QLocale::German, QLocale::Germany)));
    const QLocale german(QLocale::German, QLocale::Germany);
    const QString stamp = kerf::log_time_stamp(QDateTime(QDate(2024, 12, 3), QTime(9, 5, 7)), german);
    kerf::remove_translations(*QCoreApplication::instance());
    // The German form adds a period after the day number ("3.") and uses "um" where English uses
    // "at".
    EXPECT_EQ(stamp, german.dayName(2, QLocale::ShortFormat) + QStringLiteral(" 3. ") +
                         german.monthName(12, QLocale::ShortFormat) + QStringLiteral(" um 09:05:07"));
    EXPECT_FALSE(stamp.contains(QStringLiteral(" at ")));
}

// The lines for developers are kept but shown only while "Details" is ticked; the choice
// is kept in the settings file for the next start.
TEST_F(WindowTest, DetailLinesShowOnlyWithDetails) {
    // The settings file starts with Details unticked, which the assertion below checks.
    write_ini(full_ini());
    kerf::MainWindow& w = open();
    QCheckBox* details = control<QCheckBox>(w, "LogDetails");
    ASSERT_FALSE(details->isChecked());
    w.log(QStringLiteral("Moved 5.00 mm (5000 steps)"), false);
    w.log(QStringLiteral("playfilename: /tmp/Pin.wav"), false, kerf::LogKind::Detail);
    w.log(QStringLiteral("Job cancelled by user"), false);
    // section(" : ", 1) keeps everything after the first separator, so the stamp is dropped even
    // when a message itself holds " : ".
    const auto ends = [](const QStringList& lines) {
        QStringList messages;
        for (const QString& line : lines) messages << line.section(QStringLiteral(" : "), 1);
        return messages;
    };
    // While unticked, the detail line between the two operator lines is left out of the view.
    EXPECT_EQ(ends(log_lines()), QStringList({QStringLiteral("Moved 5.00 mm (5000 steps)"),
                                              QStringLiteral("Job cancelled by user")}));

    // Ticking shows the detail line in its original place between the others, not appended at the
    // end.
    details->click();
    const QStringList all = {QStringLiteral("Moved 5.00 mm (5000 steps)"),
                             QStringLiteral("playfilename: /tmp/Pin.wav"),
                             QStringLiteral("Job cancelled by user")};
    EXPECT_EQ(ends(log_lines()), all);
    // The setting is written as soon as the box is clicked, not only on close.
    EXPECT_EQ(ini_value(QStringLiteral("log_details")), QStringLiteral("1"));
    // A new detail line shows at once while ticked.
    w.log(QStringLiteral("Playing: /tmp/Pin.wav"), false, kerf::LogKind::Detail);
    EXPECT_EQ(ends(log_lines()).back(), QStringLiteral("Playing: /tmp/Pin.wav"));

    // Reopening reads log_details back, so the box starts ticked; unticking writes "0".
    close_window();
    kerf::MainWindow& again = open();
    EXPECT_TRUE(control<QCheckBox>(again, "LogDetails")->isChecked());
    control<QCheckBox>(again, "LogDetails")->click();
    EXPECT_EQ(ini_value(QStringLiteral("log_details")), QStringLiteral("0"));
}

// Many detail lines never push the operator's lines out of the log.
TEST_F(WindowTest, DetailLinesKeepTheOperatorsLines) {
    // The operator line is logged first, so it is the oldest of the 301 lines.
    kerf::MainWindow& w = open(false);
    w.log(QStringLiteral("Job cancelled by user"), false);
    for (int call = 1; call <= 300; ++call)
        w.log(QStringLiteral("detail %1").arg(call), false, kerf::LogKind::Detail);
    // Hidden detail lines do not count toward the view's 251-line limit.
    ASSERT_EQ(log_lines().size(), 1);
    EXPECT_TRUE(log_lines().front().endsWith(QStringLiteral(" : Job cancelled by user")));
    // With Details, the newest 251 lines of all.
    control<QCheckBox>(w, "LogDetails")->click();
    const QStringList lines = log_lines();
    // Of the 301 lines, the oldest 50 are dropped when details show: the operator line and details
    // 1 to 49. That leaves details 50 to 300, which is 251 lines.
    ASSERT_EQ(lines.size(), 251);
    EXPECT_TRUE(lines.front().endsWith(QStringLiteral(" : detail 50")));
    EXPECT_TRUE(lines.back().endsWith(QStringLiteral(" : detail 300")));
}

TEST_F(WindowTest, LogKeepsTheNewest251Lines) {
    kerf::MainWindow& w = open(false);
    for (int call = 1; call <= 300; ++call) w.log(QStringLiteral("line %1").arg(call), false);
    const QStringList lines = log_lines();
    ASSERT_EQ(lines.size(), 251);
    EXPECT_TRUE(lines.front().endsWith(QStringLiteral(" : line 50")));
    EXPECT_TRUE(lines.back().endsWith(QStringLiteral(" : line 300")));
    // The newest line is in view.
    EXPECT_EQ(control<QPlainTextEdit>(w, "LogMemo")->verticalScrollBar()->value(), control<QPlainTextEdit>(w, "LogMemo")->verticalScrollBar()->maximum());
    // A maximum above zero shows the memo really scrolls, so the check above is not passing just
    // because all the text fits.
    EXPECT_GT(control<QPlainTextEdit>(w, "LogMemo")->verticalScrollBar()->maximum(), 0);
}

TEST_F(WindowTest, LogLineForm) {
    kerf::MainWindow& w = open(false);
    EXPECT_TRUE(log_lines().isEmpty());  // emptied at creation
    w.log(QStringLiteral("Settings saved"), false);
    // The anchors make the stamp the whole start of the line and the message its whole end.
    const QRegularExpression form(QStringLiteral("^") + kTimeStamp +
                                  QStringLiteral(" : Settings saved$"));
    ASSERT_EQ(log_lines().size(), 1);
    // On a mismatch the actual line is printed.
    EXPECT_TRUE(form.match(log_lines().front()).hasMatch()) << log_lines().front().toStdString();
}

TEST_F(WindowTest, CriticalLinesBecomeTheCalloutText) {
    kerf::MainWindow& w = open(false);
    // No critical line has been logged yet, so the callout label has no text.
    EXPECT_TRUE(control<QLabel>(w, "Calloutlabel")->text().isEmpty());
    w.log(QStringLiteral("first problem"), true);
    // The callout quotes the whole line, stamp included.
    const QString critical = log_lines().back();
    EXPECT_EQ(control<QLabel>(w, "Calloutlabel")->text(),
              QStringLiteral("Last logged critical information: ") + critical);
    // A later non-critical line leaves the last critical text in the callout.
    w.log(QStringLiteral("all well"), false);
    EXPECT_EQ(control<QLabel>(w, "Calloutlabel")->text(),
              QStringLiteral("Last logged critical information: ") + critical);
}

TEST_F(WindowTest, BannerClickBeforeAnyCriticalLineShowsNothing) {
    kerf::MainWindow& w = open(false);
    w.log(QStringLiteral("nothing serious"), false);
    // Clicking the banner label opens the callout only when there is critical text to show.
    QTest::mouseClick(control<QLabel>(w, "cutlabel"), Qt::LeftButton);
    EXPECT_FALSE(control<kerf::CalloutPanel>(w, "CalloutPanel1")->isVisible());
}

TEST_F(WindowTest, CalloutShowsFadesInAndHidesAfterFiveSeconds) {
    kerf::MainWindow& w = open(false);
    w.log(QStringLiteral("File: x not deleted, might cause problems writing new file."), true);
    // Logging a critical line does not open the callout by itself; only the click does.
    ASSERT_FALSE(control<kerf::CalloutPanel>(w, "CalloutPanel1")->isVisible());
    QTest::mouseClick(control<QLabel>(w, "cutlabel"), Qt::LeftButton);
    ASSERT_TRUE(control<kerf::CalloutPanel>(w, "CalloutPanel1")->isVisible());
    // The panel is a child of the window, full width and a quarter of its height.
    EXPECT_EQ(control<kerf::CalloutPanel>(w, "CalloutPanel1")->geometry().width(), w.width());
    EXPECT_EQ(control<kerf::CalloutPanel>(w, "CalloutPanel1")->height(), w.height() / 4);
    EXPECT_EQ(control<kerf::CalloutPanel>(w, "CalloutPanel1")->parentWidget(), &w);

    // Opacity from 0.5 rising linearly to 2.0 over 5 s, drawn clamped to 1.
    const std::pair<int, double> course[] = {{0, 0.5},    {1000, 0.8}, {1500, 0.95},
                                             {1667, 1.0}, {3000, 1.0}, {4999, 1.0}};
    for (const auto& [ms, opacity] : course) {
        // setCurrentTime drives the animation directly, so each point is checked without waiting.
        // At 1000 ms, 0.5 + 1.5 × 1000 / 5000 = 0.8. At 1667 ms the value passes 1.0 and is
        // clamped.
        control<QVariantAnimation>(w, "FloatAnimation1")->setCurrentTime(ms);
        EXPECT_NEAR(control<kerf::CalloutPanel>(w, "CalloutPanel1")->opacity(), opacity, 0.001) << ms << " ms";
        EXPECT_TRUE(control<kerf::CalloutPanel>(w, "CalloutPanel1")->isVisible()) << ms << " ms";
    }
    // At the end of the 5 s animation the panel hides.
    control<QVariantAnimation>(w, "FloatAnimation1")->setCurrentTime(5000);
    EXPECT_FALSE(control<kerf::CalloutPanel>(w, "CalloutPanel1")->isVisible());

    // It turns visible again with the next click, from the start.
    QTest::mouseClick(control<QFrame>(w, "cutpanel"), Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_TRUE(control<kerf::CalloutPanel>(w, "CalloutPanel1")->isVisible());
    EXPECT_EQ(control<QVariantAnimation>(w, "FloatAnimation1")->currentTime(), 0);
    EXPECT_NEAR(control<kerf::CalloutPanel>(w, "CalloutPanel1")->opacity(), 0.5, 0.001);
}

TEST_F(WindowTest, SecondClickResizesButDoesNotExtendTheCallout) {
    kerf::MainWindow& w = open(false);
    w.log(QStringLiteral("problem"), true);
    QTest::mouseClick(control<QLabel>(w, "cutlabel"), Qt::LeftButton);
    // Ends with a 3000 ms animation time carried into the second click.
    control<QVariantAnimation>(w, "FloatAnimation1")->setCurrentTime(3000);
    w.resize(600, 800);
    // A click while the callout is still showing keeps the animation time, so the 5 s are not
    // extended. It does resize the panel to the new window: 800 / 4 = 200 high and 600 wide.
    QTest::mouseClick(control<QLabel>(w, "cutlabel"), Qt::LeftButton);
    EXPECT_EQ(control<QVariantAnimation>(w, "FloatAnimation1")->currentTime(), 3000);
    EXPECT_EQ(control<kerf::CalloutPanel>(w, "CalloutPanel1")->size(), QSize(600, 200));
    control<QVariantAnimation>(w, "FloatAnimation1")->setCurrentTime(5000);
    EXPECT_FALSE(control<kerf::CalloutPanel>(w, "CalloutPanel1")->isVisible());
}

TEST_F(WindowTest, CalloutEndsByItselfInRealTime) {
    kerf::MainWindow& w = open(false);
    w.log(QStringLiteral("problem"), true);
    QTest::mouseClick(control<QLabel>(w, "cutlabel"), Qt::LeftButton);
    ASSERT_TRUE(control<kerf::CalloutPanel>(w, "CalloutPanel1")->isVisible());
    // The animation's 5 s run on the real clock, and 8000 ms leaves room for a slow event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !control<kerf::CalloutPanel>(w, "CalloutPanel1")->isVisible(); }, 8000));
}

TEST_F(WindowTest, ClicksGoThroughTheCalloutToTheControlsBelow) {
    write_ini(full_ini());
    kerf::MainWindow& w = open();
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem3"));
    // Without a running move the Stop button would be hidden; showing it gives the click a target
    // under the callout.
    control<kerf::ImageButton>(w, "Homequit")->show();  // a manual move is running: its Stop button is there
    // A callout of 185 covers the Stop button; at this height the chart area stays below
    // the size at which the banner and the run buttons grow.
    w.resize(447, 740);
    w.log(QStringLiteral("problem"), true);
    QTest::mouseClick(control<QLabel>(w, "cutlabel"), Qt::LeftButton);
    ASSERT_TRUE(control<kerf::CalloutPanel>(w, "CalloutPanel1")->isVisible());
    // Lets queued events run before positions are read.
    QTest::qWait(50);
    // The Stop button's centre, in window coordinates.
    const QPoint stop = control<kerf::ImageButton>(w, "Homequit")->mapTo(&w, control<kerf::ImageButton>(w, "Homequit")->rect().center());
    // Without this check the click would not cross the callout, and the test would prove nothing.
    ASSERT_TRUE(control<kerf::CalloutPanel>(w, "CalloutPanel1")->geometry().contains(stop));
    QSignalSpy stops(control<kerf::ImageButton>(w, "Homequit"), &QPushButton::clicked);
    // The click goes to the window, not the button, so it is routed by position just as a real
    // click would be and meets the callout first.
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, stop);
    EXPECT_EQ(stops.count(), 1);
}
