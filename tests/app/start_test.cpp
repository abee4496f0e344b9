// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// Start-up, access states, the Enter key and the number format.

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <clocale>

#include "frameUnit.h"
#include "image_button.h"
#include "push_button.h"
#include "tab_control.h"
#include "track_bar.h"
#include "window_fixture.h"

namespace {

QStringList visible_tabs(const kerf::MainWindow& w) {
    QStringList tabs;
    for (int i = 0; i < control<kerf::TabControl>(w, "TabControl1")->count(); ++i)
        if (control<kerf::TabControl>(w, "TabControl1")->isTabVisible(i)) tabs << control<kerf::TabControl>(w, "TabControl1")->widget(i)->objectName();
    return tabs;
}

}  // namespace

TEST_F(WindowTest, FirstStartWithoutSettingsFile) {
    kerf::MainWindow& w = open();
    EXPECT_EQ(visible_tabs(w),
              (QStringList{QStringLiteral("TabItem2"), QStringLiteral("TabItem4")}));
    EXPECT_EQ(control<kerf::TabControl>(w, "TabControl1")->currentWidget(), control<QWidget>(w, "TabItem4"));
    EXPECT_EQ(control<kerf::TabControl>(w, "TabControl1")->tabText(control<QWidget>(w, "TabItem4")), QStringLiteral("Before you begin"));

    const std::pair<TFrame1*, const char*> defaults[] = {
        {control<TFrame1>(w, "saw_width"), "3.2"},  {control<TFrame1>(w, "distance"), "100"}, {control<TFrame1>(w, "Pin_width"), "10"}, {control<TFrame1>(w, "cut_width"), "10"},
        {control<TFrame1>(w, "no_cuts"), "2"},      {control<TFrame1>(w, "start_x"), "0"},    {control<TFrame1>(w, "minfreq"), "50"},   {control<TFrame1>(w, "maxfreq"), "10000"},
        {control<TFrame1>(w, "steps_rev"), "5000"}, {control<TFrame1>(w, "mm_rev"), "5"},     {control<TFrame1>(w, "st_time"), "0.1"},
    };
    for (const auto& [field, text] : defaults)
        EXPECT_EQ(field->text(), QString::fromLatin1(text)) << field->objectName().toStdString();
    EXPECT_EQ(control<kerf::TrackBar>(w, "TrackBar1")->value(), 0.0);
    EXPECT_FLOAT_EQ(w.viewing_scale(), 1.0f);
    EXPECT_FALSE(control<QCheckBox>(w, "Safety_check")->isChecked());
    EXPECT_TRUE(control<QFrame>(w, "Safety_Panel")->isVisible());
    // No cached file is known yet: each is built anew when it is first wanted.
    const kerf::CacheKey any = kerf::cache_key(1, kerf::MotionSettings{});
    for (auto slot : {kerf::CacheSlot::start, kerf::CacheSlot::fill, kerf::CacheSlot::pin,
                      kerf::CacheSlot::home})
        EXPECT_FALSE(w.job().cache().usable(slot, any));
    EXPECT_EQ(w.job().state(), kerf::RunState::Idle);

    // Starting writes nothing: no settings file, no data folder.
    EXPECT_FALSE(QFileInfo::exists(ini_path()));
    EXPECT_FALSE(QFileInfo::exists(data_dir()));
}

TEST_F(WindowTest, FilesLieInTheProgramsOwnDataFolder) {
    kerf::MainWindow& w = open(false);
    EXPECT_EQ(w.settings_file(), config_dir() + QStringLiteral("/Kerfplanner.ini"));
    const auto path = [&](kerf::CacheSlot slot) {
        return QString::fromStdString(w.job().cache().path(slot));
    };
    EXPECT_EQ(path(kerf::CacheSlot::fill), data_dir() + QStringLiteral("/Fillcut.wav"));
    EXPECT_EQ(path(kerf::CacheSlot::home), data_dir() + QStringLiteral("/Home.wav"));
    EXPECT_EQ(path(kerf::CacheSlot::start), data_dir() + QStringLiteral("/Start.wav"));
    EXPECT_EQ(path(kerf::CacheSlot::pin), data_dir() + QStringLiteral("/Pin.wav"));
    // A fresh account may lack the data folder: it is made before a file is first written.
    ASSERT_FALSE(QFileInfo::exists(data_dir()));
    EXPECT_FALSE(w.job().cache().ensure_folder().has_value());
    EXPECT_TRUE(QFileInfo(data_dir()).isDir());
}

TEST_F(WindowTest, StoredAcknowledgementStartsOnProgramTab) {
    write_ini(full_ini());
    kerf::MainWindow& w = open();
    EXPECT_EQ(visible_tabs(w),
              (QStringList{QStringLiteral("TabItem1"), QStringLiteral("TabItem3"),
                           QStringLiteral("TabItem2"), QStringLiteral("TabItem4")}));
    EXPECT_EQ(control<kerf::TabControl>(w, "TabControl1")->currentWidget(), control<QWidget>(w, "TabItem1"));
    EXPECT_EQ(control<kerf::TabControl>(w, "TabControl1")->tabText(control<QWidget>(w, "TabItem4")), QStringLiteral("About"));
    EXPECT_TRUE(control<QCheckBox>(w, "Safety_check")->isChecked());
    // The acknowledgement can be withdrawn on the About tab.
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem4"));
    EXPECT_TRUE(control<QCheckBox>(w, "Safety_check")->isVisible());
}

TEST_F(WindowTest, AcknowledgementSwitchesTheTabs) {
    kerf::MainWindow& w = open();
    QTest::mouseClick(control<QCheckBox>(w, "Safety_check"), Qt::LeftButton, {}, QPoint(8, control<QCheckBox>(w, "Safety_check")->height() / 2));
    ASSERT_TRUE(control<QCheckBox>(w, "Safety_check")->isChecked());
    EXPECT_EQ(visible_tabs(w).size(), 4);
    EXPECT_EQ(control<kerf::TabControl>(w, "TabControl1")->currentWidget(), control<QWidget>(w, "TabItem1"));
    EXPECT_EQ(control<kerf::TabControl>(w, "TabControl1")->tabText(control<QWidget>(w, "TabItem4")), QStringLiteral("About"));
    // Saved at once, with the settings it acknowledges: a restart does not ask again.
    EXPECT_EQ(ini_value(QStringLiteral("is_checked")), QStringLiteral("1"));
    EXPECT_EQ(ini_value(QStringLiteral("steps_rev")), QStringLiteral("5000"));
    // A box ticked during the run stays visible and can be unticked again.
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem4"));
    ASSERT_TRUE(control<QCheckBox>(w, "Safety_check")->isVisible());
    QTest::mouseClick(control<QCheckBox>(w, "Safety_check"), Qt::LeftButton, {}, QPoint(8, control<QCheckBox>(w, "Safety_check")->height() / 2));
    ASSERT_FALSE(control<QCheckBox>(w, "Safety_check")->isChecked());
    EXPECT_EQ(visible_tabs(w),
              (QStringList{QStringLiteral("TabItem2"), QStringLiteral("TabItem4")}));
    EXPECT_EQ(control<kerf::TabControl>(w, "TabControl1")->currentWidget(), control<QWidget>(w, "TabItem4"));
    EXPECT_EQ(control<kerf::TabControl>(w, "TabControl1")->tabText(control<QWidget>(w, "TabItem4")), QStringLiteral("Before you begin"));
    // Withdrawn at once too.
    EXPECT_EQ(ini_value(QStringLiteral("is_checked")), QStringLiteral("0"));
}

// Tab and Shift+Tab reach only controls that show where the focus is (fields, buttons, the
// tab bar): a chart or a scroll area as a Tab stop holds the focus invisibly.
TEST_F(WindowTest, TabReachesOnlyControlsThatShowTheirFocus) {
    write_ini(full_ini());
    kerf::MainWindow& w = open();
    for (QWidget* tab : {control<QWidget>(w, "TabItem1"), control<QWidget>(w, "TabItem3"), control<QWidget>(w, "TabItem2"), control<QWidget>(w, "TabItem4")}) {
        SCOPED_TRACE(tab->objectName().toStdString());
        control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(tab);
        control<kerf::TabControl>(w, "TabControl1")->tabBar()->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 30; ++i) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            // A text panel shows its focus in its frame.
            EXPECT_TRUE(!qobject_cast<QAbstractScrollArea*>(focus) || qobject_cast<QPlainTextEdit*>(focus))
                << "Tab stop without a visible focus: " << focus->metaObject()->className() << " "
                << focus->objectName().toStdString();
            QTest::keyClick(focus, Qt::Key_Tab, i < 15 ? Qt::NoModifier : Qt::ShiftModifier);
        }
    }
}

TEST_F(WindowTest, EnterMovesTheFocusToTheTabsTarget) {
    write_ini(full_ini());
    kerf::MainWindow& w = open();
    struct Case {
        QWidget* tab;
        QWidget* start;   // where the focus is when Enter is pressed
        QWidget* target;  // where it goes; nullptr: it stays
    };
    const Case cases[] = {
        {control<QWidget>(w, "TabItem1"), control<TFrame1>(w, "saw_width")->Ed, control<kerf::ImageButton>(w, "startstopbutton")},
        {control<QWidget>(w, "TabItem3"), control<TFrame1>(w, "distance")->Ed, control<kerf::ImageButton>(w, "homebutton")},
        {control<QWidget>(w, "TabItem2"), control<TFrame1>(w, "minfreq")->Ed, control<kerf::TrackBar>(w, "TrackBar1")},
        {control<QWidget>(w, "TabItem4"), control<kerf::TabControl>(w, "TabControl1")->tabBar(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab->objectName().toStdString());
        control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(c.tab);
        c.start->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(c.start->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), c.target ? c.target : c.start);
    }
    wait_for_timer_tick();
    EXPECT_TRUE(dialogs().isEmpty());  // valid fields were left: no warning

    // A run button that cannot take the focus (disabled while its move runs) is not reached.
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem1"));
    control<kerf::ImageButton>(w, "startstopbutton")->setEnabled(false);
    control<TFrame1>(w, "saw_width")->Ed->setFocus();
    QTest::keyClick(control<TFrame1>(w, "saw_width")->Ed, Qt::Key_Return);
    EXPECT_TRUE(control<TFrame1>(w, "saw_width")->Ed->hasFocus());
}

TEST_F(WindowTest, FocusedButtonPressesItselfOnEnterAndSpace) {
    write_ini(full_ini());
    kerf::MainWindow& w = open();
    // Only the key handling counts here: the presses do not start a job.
    QObject::disconnect(control<kerf::ImageButton>(w, "startstopbutton"), &QPushButton::clicked,
                        control<QWidget>(w, "TabItem1"), nullptr);
    QSignalSpy clicks(control<kerf::ImageButton>(w, "startstopbutton"), &QPushButton::clicked);
    control<TFrame1>(w, "saw_width")->Ed->setFocus();
    QTest::keyClick(control<TFrame1>(w, "saw_width")->Ed, Qt::Key_Return);  // first Enter: to the run button
    ASSERT_TRUE(control<kerf::ImageButton>(w, "startstopbutton")->hasFocus());
    EXPECT_EQ(clicks.count(), 0);
    QTest::keyClick(control<kerf::ImageButton>(w, "startstopbutton"), Qt::Key_Return);  // second Enter presses it
    EXPECT_EQ(clicks.count(), 1);
    QTest::keyClick(control<kerf::ImageButton>(w, "startstopbutton"), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(clicks.count(), 2);
    QTest::keyClick(control<kerf::ImageButton>(w, "startstopbutton"), Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 3);
    // With a modifier held the button does not press itself.
    QTest::keyClick(control<kerf::ImageButton>(w, "startstopbutton"), Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(control<kerf::ImageButton>(w, "startstopbutton"), Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(clicks.count(), 3);
    EXPECT_TRUE(control<kerf::ImageButton>(w, "startstopbutton")->hasFocus());

    // The Save button of the Settings tab behaves the same.
    QSignalSpy saves(control<kerf::PushButton>(w, "Saveset"), &QPushButton::clicked);
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem2"));
    control<kerf::PushButton>(w, "Saveset")->setFocus();
    QTest::keyClick(control<kerf::PushButton>(w, "Saveset"), Qt::Key_Return);
    EXPECT_EQ(saves.count(), 1);
}

TEST_F(WindowTest, EnterInAnInvalidFieldLeavesItAndWarns) {
    write_ini(full_ini());
    kerf::MainWindow& w = open();
    control<TFrame1>(w, "saw_width")->Ed->setFocus();
    control<TFrame1>(w, "saw_width")->Ed->setText(QStringLiteral("3,2,5"));
    QTest::keyClick(control<TFrame1>(w, "saw_width")->Ed, Qt::Key_Return);
    EXPECT_TRUE(control<kerf::ImageButton>(w, "startstopbutton")->hasFocus());
    wait_for_timer_tick();
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_EQ(dialogs().front()->text(),
              QStringLiteral("Saw width: type a number such as 3.2 (\"3,2,5\" is not a number)"));
}

TEST_F(WindowTest, NumbersUseThePointWhateverTheLocale) {
    kerf::MainWindow& w = open();
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral("."));  // fixed at creation

    // A German operator's settings made after the start: "," is their decimal separator.
    const std::string c_locale = std::setlocale(LC_ALL, nullptr);
    const bool german_c = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    control<TFrame1>(w, "saw_width")->setText(QStringLiteral("3.2"));
    EXPECT_DOUBLE_EQ(*control<TFrame1>(w, "saw_width")->float_value(), 3.2);
    // A comma is the decimal mark in any language; the file keeps the point.
    control<TFrame1>(w, "saw_width")->setText(QStringLiteral("3,2"));
    EXPECT_DOUBLE_EQ(*control<TFrame1>(w, "saw_width")->float_value(), 3.2);
    control<TFrame1>(w, "saw_width")->setText(QStringLiteral("1.000,5"));
    EXPECT_FALSE(control<TFrame1>(w, "saw_width")->is_float());
    control<TFrame1>(w, "mm_rev")->setText(QStringLiteral("1.5e3"));
    EXPECT_DOUBLE_EQ(*control<TFrame1>(w, "mm_rev")->float_value(), 1500.0);

    control<TFrame1>(w, "saw_width")->setText(QStringLiteral("3,25"));
    control<kerf::TrackBar>(w, "TrackBar1")->setValue(2.5);
    EXPECT_FALSE(w.save_settings().has_value());
    EXPECT_EQ(ini_value(QStringLiteral("saw_width")), QStringLiteral("3.25"));
    EXPECT_EQ(ini_value(QStringLiteral("scale")), QStringLiteral("2.5"));
    EXPECT_EQ(ini_value(QStringLiteral("mm_rev")), QStringLiteral("1.5e3"));

    std::setlocale(LC_ALL, c_locale.c_str());
    QLocale::setDefault(QLocale::c());
    if (!german_c) GTEST_LOG_(INFO) << "de_DE.UTF-8 is not installed; checked Qt's locale only";
}

TEST_F(WindowTest, TheWarningTimerIsStoppedAt100Milliseconds) {
    kerf::MainWindow& w = open(false);
    EXPECT_EQ(control<QTimer>(w, "showerror")->interval(), 100);
    EXPECT_FALSE(control<QTimer>(w, "showerror")->isActive());
}
