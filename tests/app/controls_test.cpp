// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The window as the operator sees it at start, and the progress chart.

#include <QAreaSeries>
#include <QChart>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRubberBand>
#include <QTest>
#include <QValueAxis>

#include "callout_panel.h"
#include "frameUnit.h"
#include "image_button.h"
#include "image_view.h"
#include "progress_chart.h"
#include "push_button.h"
#include "tab_control.h"
#include "window_fixture.h"

TEST_F(WindowTest, WindowAtStart) {
    write_ini(full_ini());
    kerf::MainWindow& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Kerfplanner"));
    EXPECT_EQ(w.size(), QSize(447, 622));
    EXPECT_EQ(control<QLabel>(w, "cutlabel")->text(), QStringLiteral("Kerfplanner"));
    EXPECT_EQ(w.banner_colour().rgba(), kerf::kBannerIdle);
    EXPECT_EQ(control<QWidget>(w, "HeaderToolBar")->height(), 46);
    // The header and tab bar heights are pinned to exact pixels, so a change of style sheet, font
    // or icon size that moves them fails here.
    EXPECT_EQ(control<kerf::TabControl>(w, "TabControl1")->tabBar()->height(), 49);
    // The tabs share the full width of the strip.
    int tabs_width = 0;
    // Adds the width of each tab's rectangle; the sum equals the control's width only when the
    // tabs are stretched to fill the strip with no gap and no overlap.
    for (int i = 0; i < control<kerf::TabControl>(w, "TabControl1")->count(); ++i)
        tabs_width += control<kerf::TabControl>(w, "TabControl1")->tabBar()->tabRect(i).width();
    EXPECT_EQ(tabs_width, control<kerf::TabControl>(w, "TabControl1")->width());

    // The pairs follow tab position, not the digit in the object name: TabItem3 is the second tab
    // (Move) and TabItem2 the third (Settings), so each page is checked against its index.
    const std::pair<QWidget*, const char*> tabs[] = {{control<QWidget>(w, "TabItem1"), "Program"},
                                                     {control<QWidget>(w, "TabItem3"), "Move"},
                                                     {control<QWidget>(w, "TabItem2"), "Settings"},
                                                     {control<QWidget>(w, "TabItem4"), "About"}};
    // Four is the number of entries in tabs, and the tab control must hold them in exactly this
    // order.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(control<kerf::TabControl>(w, "TabControl1")->widget(i), tabs[i].first);
        EXPECT_EQ(control<kerf::TabControl>(w, "TabControl1")->tabText(i), QString::fromLatin1(tabs[i].second));
    }

    // Every named control can be found by its name.
    for (const char* name :
         {"Layout1",         "HeaderToolBar",   "cutpanel",       "cutlabel",       "TabControl1",
          "VertScrollBox1",  "VertScrollBox2",  "VertScrollBox3", "VertScrollBox4", "saw_width",
          "start_x",         "no_cuts",         "Pin_width",      "cut_width",      "Panel5",
          "Panel2",          "startstopbutton", "jobquit",        "ProgressBar1",   "ProgressChart",
          "workpiece_Image", "job_rows",        "distance",       "Panel3",         "homebutton",
          "Homequit",        "ProgressBar2",    "LogMemo",        "minfreq",        "st_time",
          "steps_rev",       "mm_rev",          "maxfreq",        "GroupBox2",      "TrackBar1",
          "Panel4",          "Saveset",         "Panel9",         "ImageControl2",  "Panel10",
          "Label11",         "Label12",         "Label13",        "Version",        "Safety",
          "Safety_Panel",    "Safety_check",    "CalloutPanel1",  "Calloutlabel",
          "showerror",       "FloatAnimation1"})
        EXPECT_NE(w.findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;

    // The run buttons at rest, no Stop buttons, the picture instead of the chart.
    struct Button {
        // The fields hold what one button must show at rest: caption, image index, stored hint and
        // whether it is visible on the opening tab.
        kerf::ImageButton* button;
        const char* text;
        // Index 0 for the two run buttons at rest and 2 for the two Stop buttons.
        int image;
        const char* hint;
        // Only startstopbutton is expected visible; the other three start hidden.
        bool visible;
    };
    const Button buttons[] = {
        {control<kerf::ImageButton>(w, "startstopbutton"), "Start", 0, "Press to start movement to Start position", true},
        {control<kerf::ImageButton>(w, "homebutton"), "Start", 0, "Use direction switch to switch direction", false},
        {control<kerf::ImageButton>(w, "jobquit"), "Stop", 2, "", false},
        {control<kerf::ImageButton>(w, "Homequit"), "Stop", 2, "", false},
    };
    // SCOPED_TRACE adds the button's object name to every failure inside the loop, so a mismatch
    // names which of the four buttons failed.
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.button->objectName().toStdString());
        EXPECT_EQ(b.button->text(), QString::fromLatin1(b.text));
        EXPECT_EQ(b.button->imageIndex(), b.image);
        EXPECT_EQ(b.button->hint(), QString::fromLatin1(b.hint));
        EXPECT_TRUE(b.button->toolTip().isEmpty());  // hints are held, not shown
        // All four must be enabled, including those that are hidden, so showing one later needs no
        // separate enable step.
        EXPECT_TRUE(b.button->isEnabled());
        EXPECT_EQ(b.button->isVisible(), b.visible);
    }
    // Run and Stop captions differ in size: 24 pixels for Start against 20 for Stop.
    EXPECT_EQ(control<kerf::ImageButton>(w, "startstopbutton")->captionPixelSize(), 24);
    EXPECT_EQ(control<kerf::ImageButton>(w, "jobquit")->captionPixelSize(), 20);
    // At start the workpiece picture holds the place of the progress chart, which must stay hidden
    // until a job shows it.
    EXPECT_TRUE(control<kerf::ImageView>(w, "workpiece_Image")->isVisible());
    EXPECT_TRUE(control<kerf::ImageView>(w, "workpiece_Image")->hasPicture());
    EXPECT_TRUE(control<kerf::ImageView>(w, "ImageControl2")->hasPicture());
    EXPECT_FALSE(control<kerf::ProgressChart>(w, "ProgressChart")->isVisible());
    EXPECT_EQ(control<QProgressBar>(w, "ProgressBar1")->value(), 0);
    EXPECT_EQ(control<QProgressBar>(w, "ProgressBar2")->value(), 0);

    // Each input field is checked for its caption text, and its two child widgets must keep the
    // object names Label1 and Ed in every instance.
    const std::pair<TFrame1*, const char*> labels[] = {
        {control<TFrame1>(w, "saw_width"), "Saw width (mm)"},
        {control<TFrame1>(w, "start_x"), "Start position (mm)"},
        {control<TFrame1>(w, "no_cuts"), "Number of cuts"},
        {control<TFrame1>(w, "Pin_width"), "Pin width (mm)"},
        {control<TFrame1>(w, "cut_width"), "Cut width (mm)"},
        {control<TFrame1>(w, "distance"), "Distance to move (mm)"},
        {control<TFrame1>(w, "minfreq"), "Minimum frequency (steps/sec.)"},
        {control<TFrame1>(w, "st_time"), "Time to reach max. frequency (sec.)"},
        {control<TFrame1>(w, "steps_rev"), "Step motor driver dipswitch setting (steps/rev.)"},
        {control<TFrame1>(w, "mm_rev"), "Spindle advancement (mm/ rev.)"},
        {control<TFrame1>(w, "maxfreq"), "Maximum frequency (steps/sec.)"},
    };
    // Structured bindings split each pair into the field and the caption it must show.
    for (const auto& [field, label] : labels) {
        EXPECT_EQ(field->Label1->text(), QString::fromLatin1(label));
        EXPECT_EQ(field->Label1->objectName(), QStringLiteral("Label1"));
        EXPECT_EQ(field->Ed->objectName(), QStringLiteral("Ed"));
    }
    EXPECT_EQ(control<QGroupBox>(w, "GroupBox2")->title(), QStringLiteral("Viewing Scale"));
    EXPECT_EQ(control<kerf::PushButton>(w, "Saveset")->text(), QStringLiteral("Save settings"));
    EXPECT_EQ(control<QLabel>(w, "Label11")->text(), QStringLiteral("Kerfplanner"));
    // The version line is compared as a literal, so any change to the shown version text must be
    // made here as well.
    EXPECT_EQ(control<QLabel>(w, "Version")->text(), QStringLiteral("Version 5.0 2024"));
    EXPECT_EQ(control<QCheckBox>(w, "Safety_check")->text(),
              QStringLiteral("I know the risks involved using Kerfplanner"));
    EXPECT_GT(control<QPlainTextEdit>(w, "Safety")->toPlainText().size(), 2000);  // the safety notice
    // The callout panel starts hidden; it appears only when the window has something to point out.
    EXPECT_FALSE(control<kerf::CalloutPanel>(w, "CalloutPanel1")->isVisible());
}

// Changing the image index must update both the getter and the Qt property "imageIndex", and must
// emit imageIndexChanged only when the value really changes.
TEST_F(WindowTest, RunButtonImageIndexIsTheMoveState) {
    kerf::MainWindow& w = open(false);
    QSignalSpy changes(control<kerf::ImageButton>(w, "startstopbutton"), &kerf::ImageButton::imageIndexChanged);
    // Starting from 0 at rest, each of 4, 1 and 0 differs from the value before it, so each set
    // emits once: three signals in all.
    for (int index : {4, 1, 0}) {
        control<kerf::ImageButton>(w, "startstopbutton")->setImageIndex(index);
        EXPECT_EQ(control<kerf::ImageButton>(w, "startstopbutton")->imageIndex(), index);
        EXPECT_EQ(control<kerf::ImageButton>(w, "startstopbutton")->property("imageIndex").toInt(), index);
    }
    EXPECT_EQ(changes.count(), 3);
    // Setting 0 while the index is already 0 is no change, so the spy must still count three.
    control<kerf::ImageButton>(w, "startstopbutton")->setImageIndex(0);  // unchanged: no signal
    EXPECT_EQ(changes.count(), 3);
}

// A new chart must have its title, a hidden legend, exactly one horizontal and one vertical axis
// with their titles, and turn the points it is given into stairs without reordering them.
TEST(ProgressChartTest, StairsKeepTheOrderOfThePoints) {
    kerf::ProgressChart chart;
    EXPECT_EQ(chart.title(), QStringLiteral("Progress"));
    EXPECT_FALSE(chart.chart()->legend()->isVisible());
    const QList<QAbstractAxis*> x = chart.chart()->axes(Qt::Horizontal);
    const QList<QAbstractAxis*> y = chart.chart()->axes(Qt::Vertical);
    ASSERT_EQ(x.size(), 1);
    ASSERT_EQ(y.size(), 1);
    EXPECT_EQ(x.front()->titleText(), QStringLiteral("position (mm)"));
    EXPECT_EQ(y.front()->titleText(), QStringLiteral("depth (mm)"));

    // A job's start, a slot, and a point that goes back to the left (never sorted).
    const QList<QPointF> points = {{0, 0},     {0, 100},    {12, 100}, {12, 50},
                                   {15.2, 50}, {17.47, 50}, {14, 100}};
    // add_point appends in call order; points() must return them unchanged, including the step
    // back from x 17.47 to x 14.
    for (const QPointF& p : points) chart.add_point(p.x(), p.y());
    EXPECT_EQ(chart.points(), points);
    const QList<QPointF> stairs = {{0, 0},     {0, 100},    {12, 100}, {12, 50},
                                   {15.2, 50}, {17.47, 50}, {14, 50},  {14, 100}};
    // A step is inserted only where x and y both change: from (17.47, 50) to (14, 100), the point
    // (14, 50) is added, so the sideways leg runs at the old depth before the depth changes; every
    // other neighbouring pair shares x or y, so 7 points become 8.
    EXPECT_EQ(chart.stairs(), stairs);
    // The drawn area's upper edge must be exactly the stair points.
    EXPECT_EQ(chart.workpiece()->upperSeries()->points(), stairs);

    chart.set_title(QStringLiteral("Moving 2.27 mm for cutting: 2 of 4 for cut: 1"));
    EXPECT_EQ(chart.title(), QStringLiteral("Moving 2.27 mm for cutting: 2 of 4 for cut: 1"));
    // clear() must empty both the stored points and the drawn series.
    chart.clear();
    EXPECT_TRUE(chart.points().isEmpty());
    EXPECT_EQ(chart.workpiece()->upperSeries()->count(), 0);
}

TEST(ProgressChartTest, LooksOfTheSeries) {
    kerf::ProgressChart chart;
    QAreaSeries* series = chart.workpiece();
    EXPECT_EQ(series->name(), QStringLiteral("workpiece"));
    EXPECT_EQ(series->pen().style(), Qt::NoPen);
    EXPECT_FALSE(series->pointsVisible());
    // The area is filled with a texture image, not a plain colour; the check reads its pixels.
    const QImage texture = series->brush().textureImage();
    ASSERT_EQ(texture.size(), QSize(43, 56));
    // Both flags start true and a single pixel that breaks the rule clears them for good.
    bool grey = true, plain = true;
    for (int py = 0; py < texture.height(); ++py)
        for (int px = 0; px < texture.width(); ++px) {
            const QRgb c = texture.pixel(px, py);
            // grey stays true only while every pixel has equal red, green and blue.
            grey &= qRed(c) == qGreen(c) && qGreen(c) == qBlue(c);
            // plain stays true only while every pixel equals the top-left pixel.
            plain &= c == texture.pixel(0, 0);
        }
    EXPECT_TRUE(grey);
    EXPECT_FALSE(plain);  // it shows the grain of the wood
    // Dragging on the chart must draw a rectangular rubber band.
    EXPECT_EQ(chart.rubberBand(), QChartView::RectangleRubberBand);
}
