// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// What the operator is told: one dialog per mistake, settings that no move can use refused
// on saving, a settings file that cannot be read in full, the banner shown whole, the log
// read-only, and the settings in place before the window is shown.

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <filesystem>

#include "image_button.h"
#include "push_button.h"
#include "support/odd_files.h"
#include "synthesis/move.h"
#include "tab_control.h"
#include "window_fixture.h"
#include "window_geometry.h"

namespace {

TEST_F(WindowTest, ABadFieldAndAStartAtOnceGiveOneDialog) {
    write_ini(full_ini());
    kerf::MainWindow& w = open();
    // The operator types into a field and clicks Start straight away: leaving the field
    // arms its warning, the click refuses the job; both are the same mistake.
    leave_with(control<TFrame1>(w, "saw_width"), QStringLiteral("abc"));
    QTest::mouseClick(control<kerf::ImageButton>(w, "startstopbutton"), Qt::LeftButton);
    wait_for_timer_tick();
    const QString message =
        QStringLiteral("Saw width: type a number such as 3.2 (\"abc\" is not a number)");
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_EQ(dialogs().front()->text(), message);
    EXPECT_EQ(log_lines().size(), 1);
    EXPECT_TRUE(log_lines().back().endsWith(QStringLiteral(" : ") + message));
    EXPECT_EQ(w.job().state(), kerf::RunState::Idle);
    // Closed: back to the field, its text selected for mending.
    press(dialogs().front(), QMessageBox::Ok);
    w.activateWindow();  // a window manager gives the window back its activation
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(QTest::qWaitFor([&] { return control<TFrame1>(w, "saw_width")->Ed->hasFocus(); }, 1000));
    EXPECT_EQ(control<TFrame1>(w, "saw_width")->Ed->selectedText(), QStringLiteral("abc"));
}

// Enter, Enter, Enter from a field holding a comma: the warning on leaving it, its OK, then
// Start. The mistake was shown once: Start repeats it on the banner, not in a second dialog.
TEST_F(WindowTest, AWarnedMistakeIsNotShownInASecondDialog) {
    write_ini(full_ini());
    kerf::MainWindow& w = open();
    control<TFrame1>(w, "saw_width")->Ed->setFocus();
    control<TFrame1>(w, "saw_width")->Ed->setText(QStringLiteral("1,5,0"));
    QTest::keyClick(control<TFrame1>(w, "saw_width")->Ed, Qt::Key_Return);
    wait_for_timer_tick();
    ASSERT_EQ(dialogs().size(), 1);
    const QString message = dialogs().front()->text();
    QTest::keyClick(dialogs().front(), Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(dialogs().isEmpty());
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(control<kerf::ImageButton>(w, "startstopbutton")->hasFocus());
    QTest::keyClick(control<kerf::ImageButton>(w, "startstopbutton"), Qt::Key_Return);
    wait_for_timer_tick();
    EXPECT_TRUE(dialogs().isEmpty());
    EXPECT_EQ(control<QLabel>(w, "cutlabel")->text(), message);
    EXPECT_EQ(w.job().state(), kerf::RunState::Idle);
    ASSERT_TRUE(QTest::qWaitFor([&] { return control<TFrame1>(w, "saw_width")->Ed->hasFocus(); }, 1000));
}

// Settings that no move can use are refused by Save with the move's own message, and the
// file stays as it was, byte for byte.
TEST_F(WindowTest, SaveRefusesWhatNoMoveCanUse) {
    const QByteArray file = full_ini("; kept as it is\n");
    struct Case {
        const char* field;  // the field's object name
        const char* text;
    };
    const Case cases[] = {
        {"maxfreq", "30000"}, {"minfreq", "20000"},
        {"minfreq", "0"},     {"st_time", "0"},
        {"steps_rev", "0"},   {"mm_rev", "-5"},
    };
    for (const Case& c : cases) {
        write_ini(file);
        kerf::MainWindow& w = open();
        TFrame1* field = control<TFrame1>(w, c.field);
        SCOPED_TRACE(field->objectName().toStdString() + "=" + c.text);
        field->setText(QString::fromLatin1(c.text));
        kerf::MotionSettings s{50, 10000, 0.1, 5000, 5};
        if (field == control<TFrame1>(w, "maxfreq")) s.f_max = 30000;
        if (field == control<TFrame1>(w, "minfreq")) s.f_min = std::atof(c.text);
        if (field == control<TFrame1>(w, "st_time")) s.t_ramp = 0;
        if (field == control<TFrame1>(w, "steps_rev")) s.steps_rev = 0;
        if (field == control<TFrame1>(w, "mm_rev")) s.mm_rev = -5;
        const auto expected = kerf::check_motion_settings(s);
        ASSERT_TRUE(expected.has_value());

        control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem2"));
        QTest::mouseClick(control<kerf::PushButton>(w, "Saveset"), Qt::LeftButton);
        ASSERT_EQ(dialogs().size(), 1);
        EXPECT_EQ(dialogs().front()->text(), QString::fromStdString(expected->english()));
        EXPECT_EQ(read_ini(), file);
        EXPECT_EQ(log_lines().size(), 1);
        close_dialogs();
        close_window();
    }
}

struct BadFile {
    const char* name;
    QByteArray content;
    const char* named_keys;  // the keys the report names ("" for none)
    bool foreign;            // it holds what is not settings
};

void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class BadSettingsFile : public WindowTest, public testing::WithParamInterface<BadFile> {};

TEST_P(BadSettingsFile, IsReportedKeptAsideAndReviewed) {
    const BadFile& c = GetParam();
    write_ini(c.content);
    kerf::MainWindow& w = open();

    // Said on the banner and in the log, with the keys that could not be read.
    const QString report = control<QLabel>(w, "cutlabel")->text();
    EXPECT_TRUE(report.startsWith(
        QStringLiteral("The settings file Kerfplanner.ini could not be read in full")))
        << report.toStdString();
    EXPECT_EQ(report.contains(QStringLiteral("(it holds what is not settings)")), c.foreign);
    if (*c.named_keys) {
        EXPECT_TRUE(report.contains(QStringLiteral("; not read: ") + QString::fromLatin1(c.named_keys)))
            << report.toStdString();
    }
    EXPECT_TRUE(report.contains(QStringLiteral("It is kept as Kerfplanner.ini.bad.")));
    ASSERT_EQ(log_lines().size(), 1);
    EXPECT_TRUE(log_lines().front().endsWith(QStringLiteral(" : ") + report));
    // Kept aside before anything writes over it.
    QFile copy(ini_path() + QStringLiteral(".bad"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), c.content);
    // Not acknowledged: the Settings tab in front, no Program or Move tab.
    EXPECT_FALSE(control<QCheckBox>(w, "Safety_check")->isChecked());
    EXPECT_EQ(control<kerf::TabControl>(w, "TabControl1")->currentWidget(), control<QWidget>(w, "TabItem2"));
    EXPECT_FALSE(control<kerf::TabControl>(w, "TabControl1")->isTabVisible(control<QWidget>(w, "TabItem1")));
    EXPECT_EQ(read_ini(), c.content) << "nothing written yet";

    // The operator reviews the settings and ticks: every setting is written, nothing of
    // the old file is kept, and the next start reads it without a word.
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem4"));
    if (QString::fromLatin1(c.name) == QStringLiteral("BadNumberInOneKey")) {
        // A tick does not hold while a setting cannot be used.
        control<QCheckBox>(w, "Safety_check")->setChecked(true);
        ASSERT_EQ(dialogs().size(), 1);
        EXPECT_TRUE(dialogs().front()->text().startsWith(QStringLiteral("Spindle advancement: ")));
        EXPECT_FALSE(control<QCheckBox>(w, "Safety_check")->isChecked());
        EXPECT_EQ(read_ini(), c.content);
        close_dialogs();
    }
    control<TFrame1>(w, "steps_rev")->setText(QStringLiteral("400"));
    control<TFrame1>(w, "mm_rev")->setText(QStringLiteral("5"));
    control<QCheckBox>(w, "Safety_check")->setChecked(true);
    EXPECT_TRUE(dialogs().isEmpty());
    EXPECT_TRUE(control<kerf::TabControl>(w, "TabControl1")->isTabVisible(control<QWidget>(w, "TabItem1")));
    EXPECT_EQ(ini_value(QStringLiteral("steps_rev")), QStringLiteral("400"));
    EXPECT_EQ(ini_value(QStringLiteral("is_checked")), QStringLiteral("1"));
    if (c.foreign) {
        EXPECT_FALSE(read_ini().contains("junk"));
    }
    close_window();
    kerf::MainWindow& again = open();
    EXPECT_TRUE(again.settings_problem().isEmpty()) << again.settings_problem().toStdString();
    EXPECT_TRUE(control<QCheckBox>(again, "Safety_check")->isChecked());
    EXPECT_EQ(control<TFrame1>(again, "steps_rev")->text(), QStringLiteral("400"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadSettingsFile,
    testing::Values(
        BadFile{"Junk", "junk junk junk\nmore junk\n",
                "saw_width, distance, pin_width, cut_width, no_cuts, start_x, minfreq, maxfreq, "
                "steps_rev, mm_rev, st_time, scale, is_checked",
                true},
        BadFile{"Binary", QByteArray("\x7f" "ELF\0\x01\x02\xff\xfe junk", 14), "saw_width", true},
        BadFile{"MissingKey", WindowTest::full_ini().replace("steps_rev=5000\n", ""), "steps_rev",
                false},
        BadFile{"BadNumberInOneKey", WindowTest::full_ini("mm_rev=5mm\n"), "mm_rev", false},
        BadFile{"JunkAmongGoodLines", WindowTest::full_ini("junk\n"), "", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, AMissingFileIsAFirstStartNotAFault) {
    kerf::MainWindow& w = open();
    EXPECT_TRUE(w.settings_problem().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(ini_path() + QStringLiteral(".bad")));
    EXPECT_TRUE(log_lines().isEmpty());
}

// Something else under the settings file's name: a pipe once kept the window from ever
// appearing (the copy kept aside waited on it), and a link to /dev/zero would have been
// copied without end. Each is reported like a damaged file, left as it stands, and the
// window appears.
TEST_F(WindowTest, ANameThatIsNoPlainFileIsReportedAndLeftAlone) {
    namespace fs = std::filesystem;
    for (const kerf::test::OddKind kind : kerf::test::kOddKinds) {
        SCOPED_TRACE(kerf::test::odd_name(kind));
        const std::string path = ini_path().toStdString();
        const std::string pipe = kerf::test::make_odd_file(kind, path);
        const fs::file_type before = fs::symlink_status(path).type();
        kerf::test::PipeWatch watch({pipe});
        kerf::MainWindow& w = open();
        EXPECT_FALSE(watch.released()) << "the window waited on the pipe";
        EXPECT_TRUE(w.isVisible());
        const QString report = control<QLabel>(w, "cutlabel")->text();
        EXPECT_TRUE(report.startsWith(QStringLiteral("The settings file %1 is not a plain file")
                                          .arg(ini_path())))
            << report.toStdString();
        EXPECT_EQ(log_lines().size(), 1);
        EXPECT_FALSE(control<QCheckBox>(w, "Safety_check")->isChecked());
        EXPECT_EQ(control<kerf::TabControl>(w, "TabControl1")->currentWidget(), control<QWidget>(w, "TabItem2"));
        EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".bad")));

        // Nothing can be saved over it: the tick says so and the name keeps what it held.
        control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem4"));
        control<QCheckBox>(w, "Safety_check")->setChecked(true);
        ASSERT_EQ(dialogs().size(), 1);
        EXPECT_TRUE(dialogs().front()->text().startsWith(
            QStringLiteral("Cannot write the settings file %1: ").arg(ini_path())))
            << dialogs().front()->text().toStdString();
        close_dialogs();
        close_window();
        EXPECT_EQ(fs::symlink_status(path).type(), before);
        fs::remove(path);
        if (!pipe.empty()) fs::remove(pipe);
    }
}

TEST_F(WindowTest, SettingsAreInTheFieldsBeforeTheWindowIsShown) {
    write_ini(full_ini("start_x=12\nno_cuts=5\n"));
    const kerf::Engine engine = kerf::make_engine();
    kerf::MainWindow w(*engine.job, engine.settings_file);  // never shown, never activated
    EXPECT_EQ(control<TFrame1>(w, "start_x")->text(), QStringLiteral("12"));
    EXPECT_EQ(control<TFrame1>(w, "no_cuts")->text(), QStringLiteral("5"));
    EXPECT_TRUE(control<QCheckBox>(w, "Safety_check")->isChecked());
}

TEST_F(WindowTest, TheLogCannotBeTypedInto) {
    write_ini(full_ini());
    kerf::MainWindow& w = open();
    w.log(QStringLiteral("a line"), false);
    const QString before = control<QPlainTextEdit>(w, "LogMemo")->toPlainText();
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem3"));
    control<QPlainTextEdit>(w, "LogMemo")->setFocus();
    QTest::keyClicks(control<QPlainTextEdit>(w, "LogMemo"), QStringLiteral("typed"));
    QTest::keyClick(control<QPlainTextEdit>(w, "LogMemo"), Qt::Key_Backspace);
    QTest::keyClick(control<QPlainTextEdit>(w, "LogMemo"), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(control<QPlainTextEdit>(w, "LogMemo"), Qt::Key_Delete);
    EXPECT_EQ(control<QPlainTextEdit>(w, "LogMemo")->toPlainText(), before);
}

TEST_F(WindowTest, TheBannerShowsALongMessageWhole) {
    write_ini(full_ini());
    kerf::MainWindow& w = open();
    const QString text = QStringLiteral(
        "Error: The sound output kerf-no-such-output is missing. The carriage has not reached "
        "its place. Stopped after 9722 of 25000 steps: 9.72 mm of 25.00 mm.");
    w.set_banner(text, kerf::kBannerMoving);
    EXPECT_EQ(control<QLabel>(w, "cutlabel")->text(), text);
    EXPECT_TRUE(control<QLabel>(w, "cutlabel")->wordWrap());
    const QRect area = control<QLabel>(w, "cutlabel")->contentsRect();
    const QRect needed = QFontMetrics(control<QLabel>(w, "cutlabel")->font())
                             .boundingRect(QRect(0, 0, area.width(), 100000),
                                           Qt::TextWordWrap | Qt::AlignCenter, text);
    EXPECT_LE(needed.height(), area.height()) << "no line cut off";
    EXPECT_LE(needed.width(), area.width());
    EXPECT_LT(control<QLabel>(w, "cutlabel")->font().pixelSize(), 24);
    // A short one is back at full size.
    w.set_banner(QStringLiteral("Make the cut now"), kerf::kBannerCut);
    EXPECT_EQ(control<QLabel>(w, "cutlabel")->font().pixelSize(), 24);
}

TEST_F(WindowTest, ImageButtonsShowTheirFocus) {
    write_ini(full_ini());
    kerf::MainWindow& w = open();
    control<kerf::ImageButton>(w, "startstopbutton")->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(control<kerf::ImageButton>(w, "startstopbutton")->hasFocus());
    const QImage focused = control<kerf::ImageButton>(w, "startstopbutton")->grab().toImage();
    control<TFrame1>(w, "saw_width")->Ed->setFocus(Qt::TabFocusReason);
    const QImage rest = control<kerf::ImageButton>(w, "startstopbutton")->grab().toImage();
    EXPECT_NE(focused, rest);
    // The frame: blue pixels along the face's top edge.
    int blue = 0;
    for (int y = 0; y < 8; ++y) blue += focused.pixelColor(focused.width() / 2, y) == QColor(0, 0, 255);
    EXPECT_GE(blue, 1);
}

}  // namespace

// The window opens where it was closed, at its size; a settings file of an earlier version
// (no geometry) opens at a size that suits the screen, and a file that could not be read is
// not added to.
TEST_F(WindowTest, WindowRemembersItsSizeAndPosition) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const auto opened = [this] {
        const kerf::Engine engine = kerf::make_engine();
        kerf::MainWindow w(*engine.job, engine.settings_file);
        return QRect(w.pos(), w.size());
    };
    write_ini(full_ini());
    EXPECT_EQ(opened(), kerf::opening_geometry(std::nullopt, screen));

    {
        const kerf::Engine engine = kerf::make_engine();
        kerf::MainWindow w(*engine.job, engine.settings_file);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.resize(450, 380);
        w.move(screen.topLeft() + QPoint(20, 10));
        w.close();
    }
    EXPECT_EQ(ini_value(QStringLiteral("window_geometry")),
              QStringLiteral("%1,%2,450,380").arg(screen.left() + 20).arg(screen.top() + 10));
    EXPECT_EQ(opened(), QRect(screen.topLeft() + QPoint(20, 10), QSize(450, 380)));

    // Every other key as it was.
    QByteArray without = read_ini();
    without.replace(QByteArray("window_geometry=") + ini_value(QStringLiteral("window_geometry")).toLatin1() + '\n', "");
    EXPECT_EQ(without, full_ini());

    write_ini(full_ini("maxfreq=lots\n"));
    {
        const kerf::Engine engine = kerf::make_engine();
        kerf::MainWindow w(*engine.job, engine.settings_file);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.close();
    }
    EXPECT_EQ(ini_value(QStringLiteral("window_geometry")), QStringLiteral("<missing>"));
}
