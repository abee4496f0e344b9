// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// Adaptive layout and viewing scale.
//
// The contents of the four tabs are magnified by the viewing scale (see magnifier.h) and
// laid out in logical units: the usable width W is the window's outer width divided by the
// scale. arrange_layout fits the entry rows, the run buttons and the About panel to W and
// switches the Program tab between its standard layout, in which the run area fills the tab,
// and a compact one, in which the tab scrolls, when the chart area gets too small. A large
// chart area gives its excess to the banner and the run-button panels.
//
// Changing sizes resizes the tab control, whose resize event asks for arrange_layout again.
// Such a nested request runs as one more pass after the current one has finished; each pass
// halves what is left of an excess, sizes within kSameSize count as unchanged, and a change
// of less than a pixel raises no resize event, so the passes end.

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPalette>
#include <QProgressBar>
#include <QScrollArea>
#include <QTabWidget>
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "about_page.h"
#include "main_window.h"
#include "move_page.h"
#include "program_page.h"
#include "settings_page.h"
#include "frameUnit.h"
#include "job_form.h"
#include "image_button.h"
#include "image_view.h"
#include "layout_rules.h"
#include "magnifier.h"
#include "progress_chart.h"
#include "tab_control.h"
#include "track_bar.h"

namespace {

constexpr double kStandardChartArea = 200;
constexpr double kStandardRunPanel = 150;
constexpr double kCompactBanner = 48;
constexpr double kSpacerRoom = 1.0;  // a spacer higher than this: the compact layout is not needed
constexpr double kUnmagnified = 1.0;
// Far more passes than any real growth needs (the excess shrinks to a quarter per pass);
// the bound only guards against a layout that will not settle.
constexpr int kMostPasses = 64;
// Each round lays out one more level of nested widgets.
constexpr int kSettleRounds = 16;

// Processes the pending layout requests, so that the sizes read next are the laid-out ones.
// Only layout requests: timers, clicks and other input wait for the event loop.
void settle() {
    for (int round = 0; round < kSettleRounds; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// Lays out a page of the tab control that is not in front, as if it were: Qt lays out only
// the page shown, and the Program tab's rules read its sizes whichever tab is in front.
// Layouts of hidden widgets do not answer layout requests or resizes, so each layout is run
// here from the top down, and a resizable scroll box's content gets the box's size, grown to
// the content's minimum, as the box would give it.
void lay_out_hidden(QWidget* widget) {
    if (QLayout* layout = widget->layout()) {
        layout->activate();
        layout->setGeometry(widget->rect());
    }
    if (auto* box = qobject_cast<QScrollArea*>(widget); box && box->widget()) {
        QWidget* content = box->widget();
        if (QLayout* layout = content->layout()) layout->activate();
        box->viewport()->setGeometry(box->contentsRect());
        if (box->widgetResizable())
            content->resize(box->viewport()->size().expandedTo(content->minimumSizeHint()));
    }
    for (QObject* child : widget->children())
        if (auto* inner = qobject_cast<QWidget*>(child); inner && !inner->isWindow())
            lay_out_hidden(inner);
}

void lay_out_page(QTabWidget* tabs, QWidget* page) {
    QWidget* front = tabs->currentWidget();
    if (!front || front == page) return;
    page->setGeometry(front->geometry());
    lay_out_hidden(page);
}

class PassGuard {
  public:
    explicit PassGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~PassGuard() { flag_ = false; }
    PassGuard(const PassGuard&) = delete;
    PassGuard& operator=(const PassGuard&) = delete;

  private:
    bool& flag_;
};

}  // namespace

void kerf::MainWindow::apply_viewing_scale() {
    scale_ = kerf::viewing_scale(settings_page_->scale_position());
    settings_page_->show_scale(scale_);
    magnifier_->set_factor(scale_);
    settle();
    arrange_layout();
    program_page_->place_joint(scale_);  // the joint's bar holds texts of the new size
}

void kerf::MainWindow::arrange_layout() {
    if (arranging_) {
        arrange_again_ = true;
        return;
    }
    PassGuard guard(arranging_);
    for (int pass = 0; pass < kMostPasses; ++pass) {
        arrange_again_ = false;
        arrange_pass();
        if (!arrange_again_) break;
    }
}

void kerf::MainWindow::arrange_pass() {
    const double s = scale_;
    const QRect outer = frameGeometry();
    const float W = static_cast<float>(outer.width() / s);
    const double window_height = outer.height();

    for (const kerf::FormField& field : kerf::form_fields())
        if (!field.on_joint_bar) kerf::field_in(*this, field)->rescale(W, scale_);
    program_page_->fit_width(W, s);
    move_page_->fit_width(W, s);
    about_page_->fit_width(W, s);

    settle();
    // The About texts: each one line, fitted to the panel once it is laid out (in front).
    about_page_->fit_texts(s);

    // The chart area has a size once the tab control is laid out, that is once it is shown.
    // Its rules read the Program tab's sizes also while another tab is in front.
    if (!tabs_->isVisible()) return;
    const auto settle_all = [this] {
        settle();
        lay_out_page(tabs_, program_page_);
    };
    settle_all();

    // Compact: the chart area is too small for the standard layout.
    if (program_page_->chart_height(s) < kerf::kSmallChartArea) {
        program_page_->go_compact(window_height / 3, s);
        kerf::set_logical_height(banner_bar_, kCompactBanner, kUnmagnified);
        move_page_->set_run_panel_height(window_height / 3, s);
        settle_all();
    }

    // Standard again: the compact contents no longer fill the tab.
    if (program_page_->is_compact() && program_page_->compact_room(s) > kSpacerRoom) {
        program_page_->go_standard(kStandardRunPanel, kStandardChartArea, s);
        move_page_->set_run_panel_height(kStandardRunPanel, s);
        settle_all();
    }

    // A large chart area gives its excess to the banner and the run buttons. Only the
    // standard layout lets the chart area shrink when they grow; in the compact one its
    // height is fixed and the growth would never end.
    if (program_page_->is_compact()) return;
    double h = program_page_->chart_height(s);
    if (!(h > kerf::kLargeChartArea)) return;
    kerf::set_logical_height(
        banner_bar_,
        kerf::logical_height(banner_bar_, kUnmagnified) + (h - kerf::kLargeChartArea) / 2,
        kUnmagnified);
    settle_all();
    h = program_page_->chart_height(s);
    if (h > kerf::kLargeChartArea)
        program_page_->set_run_panel_height(
            program_page_->run_panel_height(s) + (h - kerf::kLargeChartArea) / 2, s);
    move_page_->set_run_panel_height(program_page_->run_panel_height(s), s);
    settle_all();
}

void TFrame1::rescale(float FutureWidth, float scale) {
    const QFontMetricsF metrics(kerf::design_font(Label1));
    const kerf::EntryRowFit fit = kerf::fit_entry_row(
        FutureWidth, scale, static_cast<float>(metrics.horizontalAdvance(Label1->text())),
        static_cast<float>(metrics.height()),
        static_cast<float>(kerf::logical_height(Ed, scale)));
    kerf::set_logical_height(this, fit.height, scale);
    kerf::set_logical_width(Label1, fit.label_width, scale);
}

