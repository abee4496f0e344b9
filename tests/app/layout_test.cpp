// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// Layout and viewing scale: the scale of the slider, the entry rows, the run buttons, the
// About page, the magnification of the tabs and the chart's texts.

#include <QChart>
#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextDocumentFragment>
#include <cmath>
#include <vector>

#include "callout_panel.h"
#include "image_button.h"
#include "image_view.h"
#include "layout_rules.h"
#include "magnifier.h"
#include "progress_chart.h"
#include "track_bar.h"
#include "window_fixture.h"

namespace {

// Lets the window take pending sizes and resizes.
void pump() {
    // Each qWait runs the event loop for 10 ms, so a layout request posted while one round of
    // events is handled is taken up in a later round before the test measures anything.
    for (int i = 0; i < 3; ++i) QTest::qWait(10);
}

// A window asked for a size twice: a large banner holds the window's least height until the
// layout has given its room back, as a person dragging the edge would find.
void resize_to(kerf::MainWindow& w, int width, int height) {
    // Each request is followed by a pump, so the layout has given back its room before the second
    // resize asks for the same size again.
    for (int i = 0; i < 2; ++i) {
        w.resize(width, height);
        pump();
    }
}

void set_scale(kerf::MainWindow& w, double slider) {
    // The slider value sets the viewing scale, for example 5 gives 1.5. The pump lets the window
    // lay itself out at the new scale before any size is read.
    control<kerf::TrackBar>(w, "TrackBar1")->setValue(slider);
    pump();
}


}  // namespace

// ---- The numbers ------------------------------------------------------------------------

TEST(ViewingScale, IsTheSliderValueInTenthsPlusOne) {
    // The factor is 1 + slider / 10: 2.5 gives 1.25 and 10 gives 2.0. EXPECT_FLOAT_EQ allows a few
    // units in the last place, so 1.1f matches although 1.1 has no exact binary value.
    const struct {
        double slider;
        float factor;
    } cases[] = {{0, 1.0f}, {1, 1.1f}, {2.5, 1.25f}, {5, 1.5f}, {10, 2.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(kerf::viewing_scale(c.slider), c.factor) << c.slider;
}

// ---- Entry rows in the window -----------------------------------------------------------

TEST_F(WindowTest, LabelsTakeTwoThirdsOfTheRowAndRowsNeverUndercutTheEditBox) {
    write_ini(full_ini());
    kerf::MainWindow& w = open();
    // Three scales (1.0, 1.5 and 2.0) times two widths: 447 px is the narrow case, 700 px a wide
    // one.
    for (const double slider : {0.0, 5.0, 10.0}) {
        set_scale(w, slider);
        for (const int width : {447, 700}) {
            resize_to(w, width, 622);
            // The scale is read back from the window rather than derived from the slider, so the
            // heights below follow the scale that was actually applied.
            const double s = w.viewing_scale();
            for (TFrame1* row :
                 {control<TFrame1>(w, "saw_width"), control<TFrame1>(w, "start_x"), control<TFrame1>(w, "no_cuts"), control<TFrame1>(w, "Pin_width"), control<TFrame1>(w, "cut_width"), control<TFrame1>(w, "distance"),
                  control<TFrame1>(w, "minfreq"), control<TFrame1>(w, "st_time"), control<TFrame1>(w, "steps_rev"), control<TFrame1>(w, "mm_rev"), control<TFrame1>(w, "maxfreq")}) {
                // Its page in front: Qt lays out only the page shown.
                QWidget* page = row;
                while (page && control<kerf::TabControl>(w, "TabControl1")->indexOf(page) < 0) page = page->parentWidget();
                control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(page);
                pump();
                // One pixel of slack covers integer rounding: a row 301 px wide expects a label of
                // about 200.7 px.
                EXPECT_NEAR(row->Label1->width(), row->width() * 2.0 / 3.0, 1.0)
                    << row->objectName().toStdString() << " slider " << slider;
                // The caption is shown whole: wrapped where one line is too long.
                EXPECT_GE(row->Label1->height(), row->Label1->heightForWidth(row->Label1->width()))
                    << row->objectName().toStdString() << " slider " << slider;
                // The least row height scales from 37 px and allows one pixel less: at 1.5, 55.5
                // rounds to 56, so 55 passes.
                EXPECT_GE(row->height(), std::lround(37 * s) - 1)
                    << row->objectName().toStdString() << " slider " << slider;
                // The edit box has exactly its design height times the scale, with no slack: 48 px
                // at 1.5 and 64 px at 2.0.
                EXPECT_EQ(row->Ed->height(), std::lround(32 * s));
            }
        }
    }
}

// ---- Buttons and the About panel --------------------------------------------------------

// The run button takes the left half of its panel whether Stop is shown or not.
TEST_F(WindowTest, RunButtonsTakeHalfTheirPanelWithOrWithoutStop) {
    write_ini(full_ini());
    kerf::MainWindow& w = open();
    // Each Program or Home page pairs its panel with its run button and its stop button, so one
    // loop checks both pages.
    const struct {
        const char* page;
        const char* panel;
        const char* run;
        const char* stop;
    } pages[] = {{"TabItem1", "Panel2", "startstopbutton", "jobquit"},
                 {"TabItem3", "Panel3", "homebutton", "Homequit"}};
    for (const double slider : {0.0, 10.0}) {
        set_scale(w, slider);
        for (const int width : {447, 1000}) {
            resize_to(w, width, 622);
            for (const auto& p : pages) {
                control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, p.page));
                for (const bool stop_shown : {false, true}) {
                    // Stop is shown or hidden directly here rather than by a running job, so both
                    // layouts can be measured without moving anything.
                    control<kerf::ImageButton>(w, p.stop)->setVisible(stop_shown);
                    pump();
                    // Half the panel's width, with 10 % of that half as the tolerance for margins
                    // and spacing.
                    const double half = control<QFrame>(w, p.panel)->width() / 2.0;
                    const auto* run = control<kerf::ImageButton>(w, p.run);
                    EXPECT_NEAR(run->width(), half, 0.1 * half) << p.run << " " << width << " " << slider;
                    EXPECT_LT(run->x(), half) << p.run;
                    if (stop_shown) {
                        const auto* stop = control<kerf::ImageButton>(w, p.stop);
                        // Stop's origin is mapped into the panel's coordinates, because its own x
                        // is relative to its parent. Its left edge must lie right of the run
                        // button's right edge.
                        EXPECT_GT(stop->mapTo(control<QFrame>(w, p.panel), QPoint(0, 0)).x(), run->geometry().right());
                        EXPECT_NEAR(stop->width(), run->width(), 1) << p.stop;
                    }
                }
                // Stop is hidden again before the next page, width or scale is laid out.
                control<kerf::ImageButton>(w, p.stop)->hide();
            }
        }
    }
}

// The About texts stand beside the logo where the title fits there, else below it; they
// never cover it.
TEST_F(WindowTest, AboutTextsStandBesideOrBelowTheLogoWithoutCoveringIt) {
    write_ini(full_ini());
    kerf::MainWindow& w = open();
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem4"));
    // Only at 2.0 in the 447 px window is the title too wide to stand beside the logo, so that
    // case expects the texts below it.
    const struct {
        double slider;
        int width;
        bool beside;
    } cases[] = {{0, 447, true}, {0, 1000, true}, {10, 1000, true}, {10, 447, false}};
    for (const auto& c : cases) {
        set_scale(w, c.slider);
        resize_to(w, c.width, 622);
        const QRect logo = control<kerf::ImageView>(w, "ImageControl2")->geometry();
        const QRect texts = control<QFrame>(w, "Panel10")->geometry();
        EXPECT_FALSE(logo.intersects(texts)) << c.width << " slider " << c.slider;
        if (c.beside)
            EXPECT_GT(texts.left(), logo.right()) << c.width << " slider " << c.slider;
        else
            EXPECT_GT(texts.top(), logo.bottom()) << c.width << " slider " << c.slider;
        // The logo keeps its 100 px design size times the scale, for example 200 px at 2.0,
        // whichever arrangement is used.
        EXPECT_EQ(logo.width(), std::lround(100 * w.viewing_scale()));
        // The title on one line, whole.
        const QLabel* title = control<QLabel>(w, "Label11");
        // Half a pixel of slack covers the fractional text advance against the label's whole-pixel
        // contents width.
        EXPECT_LE(QFontMetricsF(title->font()).horizontalAdvance(title->text()), title->contentsRect().width() + 0.5)
            << c.width << " slider " << c.slider;
    }
}

// At 2.0 in a narrow window the acknowledgement wraps rather than widen the page or shrink;
// a click on its last line ticks it as one on the box does.
TEST_F(WindowTest, TheAcknowledgementWrapsAndAClickOnAnyOfItsLinesTicksIt) {
    // A settings file without is_checked, so the acknowledgement starts unticked and the test can
    // tick it.
    write_ini("[program]\n");
    kerf::MainWindow& w = open();
    set_scale(w, 10);
    resize_to(w, 447, 622);
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem4"));
    pump();
    auto* check = control<QCheckBox>(w, "Safety_check");
    ASSERT_TRUE(check->isVisible()) << control<kerf::TabControl>(w, "TabControl1")->currentIndex();
    // Taller than two font lines, less one pixel, means the text has wrapped rather than widened
    // the box.
    EXPECT_GT(check->height(), 2 * check->fontMetrics().height() - 1) << "two lines at least";
    // The box's right edge, mapped into window coordinates, must not reach past the window.
    EXPECT_LE(check->mapTo(&w, QPoint(check->width(), 0)).x(), w.width());
    EXPECT_FALSE(check->isChecked());
    // The click lands in the middle, 3 px above the bottom, which is on the wrapped last line of
    // text and not on the tick box itself.
    QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, QPoint(check->width() / 2, check->height() - 3));
    EXPECT_TRUE(check->isChecked()) << check->width() << "x" << check->height();
}

// ---- Magnification ----------------------------------------------------------------------

TEST_F(WindowTest, ScaleMagnifiesTheTabsButNotTheBannerOrTheCallout) {
    write_ini(full_ini());
    kerf::MainWindow& w = open();
    // The design values are captured at the start, before any scale is set, so every later check
    // compares against them.
    const int banner_font = control<QLabel>(w, "cutlabel")->font().pixelSize();
    const QFont tab_font = control<kerf::TabControl>(w, "TabControl1")->tabBar()->font();
    const QSize callout = control<kerf::CalloutPanel>(w, "CalloutPanel1")->size();
    const double memo_points = control<QPlainTextEdit>(w, "LogMemo")->font().pointSizeF();
    const double safety_points = control<QPlainTextEdit>(w, "Safety")->font().pointSizeF();
    const struct {
        double slider;
        double factor;
    } cases[] = {{10, 2.0}, {2.5, 1.25}, {5, 1.5}, {0, 1.0}};
    // The cases end at slider 0, so the checks after the loop see the window after it has been
    // scaled up and back down.
    for (const auto& c : cases) {
        set_scale(w, c.slider);
        const double f = c.factor;
        EXPECT_FLOAT_EQ(w.viewing_scale(), static_cast<float>(f));
        // One control of each tab, with a fixed design size or font.
        EXPECT_EQ(control<TFrame1>(w, "saw_width")->Ed->maximumHeight(), std::lround(32 * f)) << f;
        EXPECT_EQ(control<TFrame1>(w, "distance")->Ed->maximumHeight(), std::lround(32 * f)) << f;
        EXPECT_EQ(control<QProgressBar>(w, "ProgressBar1")->maximumHeight(), std::lround(15 * f)) << f;
        EXPECT_EQ(control<QProgressBar>(w, "ProgressBar2")->maximumHeight(), std::lround(20 * f)) << f;
        EXPECT_EQ(control<kerf::TrackBar>(w, "TrackBar1")->maximumHeight(), std::lround(24 * f)) << f;
        EXPECT_EQ(control<kerf::PushButton>(w, "Saveset")->maximumSize(), QSize(std::lround(160 * f), std::lround(40 * f)));
        EXPECT_EQ(control<kerf::ImageView>(w, "ImageControl2")->maximumSize(),
                  QSize(std::lround(100 * f), std::lround(100 * f)));
        // Fonts are scaled from the captured design size and not from the previous scale, so going
        // from 2.0 to 1.25 gives 1.25 times the design size.
        EXPECT_NEAR(control<QPlainTextEdit>(w, "LogMemo")->font().pointSizeF(), memo_points * f, 0.01) << f;
        EXPECT_NEAR(control<QPlainTextEdit>(w, "Safety")->font().pointSizeF(), safety_points * f, 0.01) << f;
        EXPECT_DOUBLE_EQ(control<kerf::ImageButton>(w, "startstopbutton")->captionScale(), f);
        EXPECT_DOUBLE_EQ(control<kerf::ImageButton>(w, "Homequit")->captionScale(), f);
        // Not magnified.
        EXPECT_EQ(control<QLabel>(w, "cutlabel")->font().pixelSize(), banner_font) << f;
        EXPECT_EQ(control<kerf::TabControl>(w, "TabControl1")->tabBar()->font(), tab_font) << f;
        EXPECT_EQ(control<kerf::CalloutPanel>(w, "CalloutPanel1")->size(), callout) << f;
    }
    // Back at 1.0 everything is at its design values again: nothing crept.
    EXPECT_EQ(control<QPlainTextEdit>(w, "LogMemo")->font().pointSizeF(), memo_points);
    EXPECT_EQ(control<TFrame1>(w, "saw_width")->Ed->height(), 32);
}

TEST_F(WindowTest, ChartTextsGrowOnlyAsFarAsTheChartHasRoom) {
    write_ini(full_ini());
    kerf::MainWindow& w = open();
    // The chart is shown and the workpiece image hidden, so the chart gets laid out and has a real
    // size to test.
    control<kerf::ImageView>(w, "workpiece_Image")->hide();
    control<kerf::ProgressChart>(w, "ProgressChart")->show();
    // A long title, so the width check below also tests that the title still fits in a narrow
    // chart.
    control<kerf::ProgressChart>(w, "ProgressChart")->set_title(QStringLiteral("In Position for cutting: 12 of 14 for cut: 10"));
    const struct {
        double slider;
        int width;
        int height;
    } cases[] = {{0, 447, 622}, {10, 447, 622}, {10, 1000, 1200}, {5, 1000, 1200}, {10, 447, 400}};
    for (const auto& c : cases) {
        set_scale(w, c.slider);
        resize_to(w, c.width, c.height);
        const kerf::ProgressChart& chart = *control<kerf::ProgressChart>(w, "ProgressChart");
        // A 400×150 chart is the size at which text scale 1.0 fits. For example, a 600×150 chart
        // gives room = min(1.5, 1.0) = 1.0, so at slider 10 the text scale stays at 1.0.
        const double room = std::min(chart.width() / 400.0, chart.height() / 150.0);
        // The result never falls below 1.0, even when the chart is smaller than 400×150, and never
        // rises above the viewing scale.
        EXPECT_DOUBLE_EQ(chart.text_scale(), std::max(1.0, std::min<double>(w.viewing_scale(), room)))
            << c.slider << " " << c.width << "x" << c.height;
        // The title's width, in the scaled title font, must leave at least 20 px of the chart's
        // width free.
        EXPECT_LT(QFontMetricsF(chart.chart()->titleFont()).horizontalAdvance(chart.title()),
                  chart.width() - 20)
            << c.slider << " " << c.width << "x" << c.height;
    }
    // A window large enough magnifies the chart's texts fully.
    set_scale(w, 10);
    resize_to(w, 1000, 1200);
    // A full 2.0 needs room of at least 2, which means a chart of at least 800×300. The 1000×1200
    // window gives that.
    EXPECT_DOUBLE_EQ(control<kerf::ProgressChart>(w, "ProgressChart")->text_scale(), 2.0);
}

TEST_F(WindowTest, NoTabGetsWiderThanTheWindowAtAnyScale) {
    // Long texts (the About lines, the acknowledgement) wrap instead of widening the tab,
    // where they and everything beside them would be cut.
    for (const char* ini : {"[program]\nis_checked=1\n", "[program]\n"}) {
        // The tabs are checked both with the acknowledgement ticked and without it. The box test
        // below runs only where the box is shown.
        write_ini(ini);
        kerf::MainWindow& w = open();
        for (const double slider : {0.0, 5.0, 10.0}) {
            set_scale(w, slider);
            resize_to(w, 447, 622);
            for (int i = 0; i < control<kerf::TabControl>(w, "TabControl1")->count(); ++i) {
                // A hidden tab cannot be brought to the front, so it has no layout to measure.
                if (!control<kerf::TabControl>(w, "TabControl1")->isTabVisible(i)) continue;
                control<kerf::TabControl>(w, "TabControl1")->setCurrentIndex(i);
                pump();
                // Each visible page holds a scroll area. Content wider than its viewport would
                // need horizontal scrolling and would cut off whatever stands beside it.
                const auto* box = control<kerf::TabControl>(w, "TabControl1")->widget(i)->findChild<QScrollArea*>();
                ASSERT_NE(box, nullptr);
                EXPECT_LE(box->widget()->width(), box->viewport()->width())
                    << box->objectName().toStdString() << " slider " << slider << " " << ini;
            }
            for (QLabel* label : {control<QLabel>(w, "Label11"), control<QLabel>(w, "Label12"), control<QLabel>(w, "Label13"), control<QLabel>(w, "Version")})
                if (label->isVisible()) {
                    // A label at least as tall as its heightForWidth at its current width shows
                    // all of its wrapped lines.
                    EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                        << label->objectName().toStdString() << " slider " << slider;
                }
            auto* check = control<QCheckBox>(w, "Safety_check");
            if (check->isVisible()) {
                EXPECT_GE(check->width(), check->minimumSizeHint().width()) << "slider " << slider;
                EXPECT_GE(check->height(), check->heightForWidth(check->width())) << "slider " << slider;
            }
        }
        // The window is closed before the next settings file is written, so the next open reads
        // that file afresh.
        close_window();
    }
}

// ---- Scale restored at start ------------------------------------------------------------

TEST_F(WindowTest, ASavedScaleIsAppliedAtStart) {
    const struct {
        const char* ini;
        float factor;
    } cases[] = {
        {"[program]\nis_checked=1\nscale=5\n", 1.5f},
        {"[program]\nis_checked=1\nscale=10\n", 2.0f},
        // The slider's design value: it does not move, but the scale must still apply.
        {"[program]\nis_checked=1\nscale=1\n", 1.1f},
        {"[program]\nis_checked=1\n", 1.0f},
    };
    for (const auto& c : cases) {
        write_ini(c.ini);
        kerf::MainWindow& w = open();
        // The Program tab is brought to the front so that saw_width and Panel2 are laid out before
        // they are measured.
        control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem1"));
        pump();
        EXPECT_FLOAT_EQ(w.viewing_scale(), c.factor) << c.ini;
        // The edit box follows the restored scale: scale=5 gives 32 × 1.5 = 48 px, and no scale
        // entry gives 32 px.
        EXPECT_EQ(control<TFrame1>(w, "saw_width")->Ed->height(), std::lround(32 * c.factor)) << c.ini;
        EXPECT_DOUBLE_EQ(control<kerf::ImageButton>(w, "startstopbutton")->captionScale(), c.factor) << c.ini;
        // The tolerance here is 10 % of the whole panel, twice as loose as the check on run
        // buttons above.
        EXPECT_NEAR(control<kerf::ImageButton>(w, "startstopbutton")->width(), control<QFrame>(w, "Panel2")->width() / 2.0,
                    0.1 * control<QFrame>(w, "Panel2")->width()) << c.ini;
        close_window();
    }
}

// ---- Focus highlight --------------------------------------------------------------------

TEST_F(WindowTest, FocusOnARunButtonChangesOnlyTheCaptionColourOnTheDesktop) {
    write_ini(full_ini());
    kerf::MainWindow& w = open();
    // The palette and child count are captured before any focus change, to show that focus adds no
    // widget and leaves the palette untouched.
    const QPalette palette = control<kerf::ImageButton>(w, "startstopbutton")->palette();
    const int children = control<kerf::ImageButton>(w, "startstopbutton")->findChildren<QWidget*>().size();
    // Unfocused, the caption is black. Tab focus turns it blue.
    EXPECT_EQ(control<kerf::ImageButton>(w, "startstopbutton")->captionColor(), QColor(0, 0, 0));
    control<kerf::ImageButton>(w, "startstopbutton")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(control<kerf::ImageButton>(w, "startstopbutton")->captionColor(), QColor(0, 0, 255));
    control<TFrame1>(w, "saw_width")->Ed->setFocus(Qt::TabFocusReason);
    // Moving focus to an edit box turns the run button's caption black again.
    EXPECT_EQ(control<kerf::ImageButton>(w, "startstopbutton")->captionColor(), QColor(0, 0, 0));
    // Only the caption colour changed: the palette and the number of child widgets match what was
    // captured before focus.
    EXPECT_EQ(control<kerf::ImageButton>(w, "startstopbutton")->palette(), palette);
    EXPECT_EQ(control<kerf::ImageButton>(w, "startstopbutton")->findChildren<QWidget*>().size(), children);
}

