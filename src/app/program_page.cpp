// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers

#include "program_page.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "carriage_position.h"
#include "frameUnit.h"
#include "image_button.h"
#include "image_list.h"
#include "image_view.h"
#include "job_form.h"
#include "job_plan.h"
#include "joint_preview.h"
#include "magnifier.h"
#include "progress_chart.h"
#include "push_button.h"
#include "resume_panel.h"

namespace {

constexpr int kJointBarHeight = 34;

}  // namespace

kerf::ProgramPage::ProgramPage(QWidget* parent) : ScrollPage("TabItem1", "VertScrollBox1", parent) {
    // The job's rows scroll on their own where the page is too low for them, so that the
    // run and Stop buttons below them are always in view.
    QList<QWidget*> rows;
    for (const kerf::FormField& field : kerf::form_fields())
        if (field.role == kerf::FieldRole::Job && !field.on_joint_bar)
            rows << kerf::make_field(field, content());
    add_widget(named(new kerf::RowsBox(kerf::even_rows(rows, content()), content()), "job_rows"));
    resume_panel_ = new kerf::ResumePanel(content());
    add_widget(resume_panel_);
    create_run_area();
    create_joint_bar();

    joint_preview_ = named(new kerf::JointPreview(run_area_), "preview");
    create_start_hint();
    // The drawing lies over the picture at rest and over the chart during a job: the chart
    // gives way to it, its title is drawn with it.
    for (QWidget* host : {static_cast<QWidget*>(workpiece_picture_), static_cast<QWidget*>(progress_chart_)})
        host->installEventFilter(this);

    connect(run_button_, &QPushButton::clicked, this, [this] { Q_EMIT run_requested(); });
    connect(stop_button_, &QPushButton::clicked, this, [this] { Q_EMIT stop_requested(); });
    connect(board_, &QComboBox::currentIndexChanged, this, [this] { Q_EMIT board_changed(); });
    connect(save_cut_list_button_, &QPushButton::clicked, this,
            [this] { Q_EMIT save_cut_list_requested(); });
}

void kerf::ProgramPage::create_run_area() {
    run_area_ = named(new QFrame(content()), "Panel5");
    auto* run_area = column_layout(run_area_);
    run_panel_ = run_panel("Panel2", run_area_, run_button_, "startstopbutton", stop_button_, "jobquit");
    run_button_->setHint(tr("Press to start movement to Start position"));
    // The run panel and the chart area share the room below the rows: the panel grows to
    // its full height first, the chart area takes the rest.
    run_area->addWidget(run_panel_, 1);
    progress_ = named(new QProgressBar(run_area_), "ProgressBar1");
    progress_->setFixedHeight(15);
    progress_->setTextVisible(false);
    progress_->setValue(0);
    run_area->addWidget(progress_);
    carriage_position_ = named(new QLabel(run_area_), "position_label");
    carriage_position_->setAlignment(Qt::AlignCenter);
    carriage_position_->setText(tr("Carriage: 0.00 mm from the job's origin"));
    carriage_position_->hide();
    run_area->addWidget(carriage_position_);
    progress_chart_ = named(new kerf::ProgressChart(run_area_), "ProgressChart");
    run_area->addWidget(progress_chart_, 1);
    workpiece_picture_ = named(
        new kerf::ImageView(QStringLiteral(":/images/workpiece.svg"), run_area_), "workpiece_Image");
    run_area->addWidget(workpiece_picture_, 1);
    // The chart area takes the height the run area leaves and asks for none of its own: a
    // tab too low for it shows it small, or not at all, rather than scroll.
    for (QWidget* area : {static_cast<QWidget*>(progress_chart_), static_cast<QWidget*>(workpiece_picture_)}) {
        area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
        area->setMinimumHeight(0);
    }
    add_widget(run_area_, 1);
    stop_button_->hide();
    progress_chart_->hide();
}

// The joint's bar lies over the top of the picture (or the chart), with the drawing below
// it: the entry rows above keep their height and the chart area its size.
void kerf::ProgramPage::create_joint_bar() {
    joint_bar_ = named(new QFrame(run_area_), "joint_bar");
    joint_bar_->setAutoFillBackground(true);
    auto* layout = new QGridLayout(joint_bar_);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(0);
    board_label_ = named(new QLabel(tr("Board"), joint_bar_), "board_label");
    board_ = named(new QComboBox(joint_bar_), "board");
    board_->addItems({tr("A (slots as entered)"), tr("B (the mate)")});
    board_->setToolTip(tr("Which board of the joint this job cuts: A with its slots as entered, or B, "
                          "the mate, with its slots where board A has its fingers. Both are "
                          "measured from the same reference edge."));
    fit_ = kerf::make_field(kerf::form_field("fit"), joint_bar_);
    fit_->setMinimumHeight(0);
    fit_->Ed->setFixedHeight(26);
    save_cut_list_button_ = named(new kerf::PushButton(tr("Save cut list"), joint_bar_), "save_cut_list");
    arrange_joint_bar(false);
}

void kerf::ProgramPage::create_start_hint() {
    start_hint_ = named(new QFrame(run_area_), "start_hint");
    start_hint_->setAutoFillBackground(true);
    start_hint_->setFrameShape(QFrame::StyledPanel);
    QPalette note = start_hint_->palette();
    note.setColor(QPalette::Window, QColor(0xFF, 0xF8, 0xD0));
    start_hint_->setPalette(note);
    auto* layout = new QHBoxLayout(start_hint_);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(6);
    start_hint_text_ = named(
        new QLabel(tr("Before Start: set the carriage so that the kerf's left side lies on the "
                      "board's reference edge. There is the job's origin: every position is "
                      "measured from it to the kerf's left side."),
                   start_hint_),
        "start_hint_text");
    start_hint_text_->setWordWrap(true);
    layout->addWidget(start_hint_text_, 1);
    start_hint_close_ = named(new kerf::PushButton(tr("Understood"), start_hint_), "start_hint_close");
    start_hint_close_->setToolTip(tr("Hides this hint for good"));
    layout->addWidget(start_hint_close_, 0, Qt::AlignVCenter);
    connect(start_hint_close_, &QPushButton::clicked, this, [this] {
        set_start_hint(false);
        Q_EMIT start_hint_dismissed();
    });
}

void kerf::ProgramPage::set_start_hint(bool shown) {
    start_hint_wanted_ = shown;
    place_joint(scale_);
}

bool kerf::ProgramPage::start_hint_shown() const { return start_hint_wanted_; }

int kerf::ProgramPage::joint_bar_width() const {
    // Each control at the width its text needs; the fit box as its caption and a short
    // number need.
    const auto* layout = static_cast<const QGridLayout*>(joint_bar_->layout());
    const QMargins m = layout->contentsMargins();
    const int fit_width = fit_->Label1->fontMetrics().horizontalAdvance(fit_->Label1->text()) + 8 +
                          fit_->Ed->fontMetrics().horizontalAdvance(QStringLiteral("00.00")) + 24;
    return m.left() + m.right() + 3 * layout->horizontalSpacing() + board_label_->sizeHint().width() +
           board_->sizeHint().width() + fit_width + save_cut_list_button_->sizeHint().width();
}

void kerf::ProgramPage::arrange_joint_bar(bool two_rows) {
    auto* layout = static_cast<QGridLayout*>(joint_bar_->layout());
    for (QWidget* item : {static_cast<QWidget*>(board_label_), static_cast<QWidget*>(board_),
                          static_cast<QWidget*>(fit_), static_cast<QWidget*>(save_cut_list_button_)})
        layout->removeWidget(item);
    for (int column = 0; column < 4; ++column) layout->setColumnStretch(column, 0);
    if (two_rows) {
        // Board and its choice above, the fit and the cut list below: each at a width that
        // shows its whole text.
        layout->addWidget(board_label_, 0, 0);
        layout->addWidget(board_, 0, 1, 1, 3);
        layout->addWidget(fit_, 1, 0, 1, 2);
        layout->addWidget(save_cut_list_button_, 1, 2, 1, 2);
        for (int column = 0; column < 4; ++column) layout->setColumnStretch(column, 1);
    } else {
        layout->addWidget(board_label_, 0, 0);
        layout->addWidget(board_, 0, 1);
        layout->addWidget(fit_, 0, 2);
        layout->addWidget(save_cut_list_button_, 0, 3);
        layout->setColumnStretch(1, 2);
        layout->setColumnStretch(2, 2);
        layout->setColumnStretch(3, 1);
    }
    joint_bar_rows_ = two_rows ? 2 : 1;
}

bool kerf::ProgramPage::mate_board() const { return board_->currentIndex() == 1; }

void kerf::ProgramPage::set_mate_board(bool mate) {
    const QSignalBlocker blocker(board_);
    board_->setCurrentIndex(mate ? 1 : 0);
}

void kerf::ProgramPage::show_run(bool job_run, bool awaiting_cut, bool fields_locked) {
    if (job_run && awaiting_cut) {
        run_button_->setImageIndex(kerf::kImageContinue);
        run_button_->setEnabled(true);
        run_button_->setText(tr("Continue"));
        run_button_->setHint(tr("Press to start movement for next cut"));
    } else if (job_run) {
        run_button_->setEnabled(false);
        run_button_->setImageIndex(kerf::kImageStartPressed);
    } else {
        run_button_->setImageIndex(kerf::kImageStart);
        run_button_->setText(tr("Start"));
        run_button_->setEnabled(true);
        run_button_->setHint(tr("Press to start movement to Start position"));
    }
    stop_button_->setVisible(job_run);
    progress_chart_->setVisible(job_run);
    workpiece_picture_->setVisible(!job_run);
    for (TFrame1* field : kerf::fields_in(*this, kerf::FieldRole::Job)) field->setEnabled(!fields_locked);
    board_->setEnabled(!fields_locked);
    carriage_position_->setVisible(job_run);
}

void kerf::ProgramPage::show_progress(int value, int maximum) {
    progress_->setMaximum(maximum);
    progress_->setValue(value);
}

void kerf::ProgramPage::show_carriage(double mm) {
    carriage_position_->setText(tr("Carriage: %1 mm from the job's origin").arg(kerf::mm_text(mm)));
}

void kerf::ProgramPage::clear_chart() { progress_chart_->clear(); }

void kerf::ProgramPage::set_chart_title(const QString& title) {
    progress_chart_->set_title(title);
    joint_preview_->set_title(title);
}

void kerf::ProgramPage::add_chart_point(double x, double y) { progress_chart_->add_point(x, y); }

void kerf::ProgramPage::show_joint(const kerf::JobPlan& plan, const std::optional<kerf::JobPlan>& mate,
                                   kerf::LengthUnit unit) {
    joint_preview_->set_progress({});
    joint_preview_->set_job(plan, mate, unit);
}

void kerf::ProgramPage::show_joint_problem(const QString& problem) {
    joint_preview_->set_progress({});
    joint_preview_->set_problem(problem);
}

void kerf::ProgramPage::show_running_joint(const kerf::JobPlan& plan,
                                           const std::optional<kerf::JobPlan>& mate,
                                           kerf::LengthUnit unit, std::int64_t stage,
                                           bool awaiting_cut) {
    // The job's drawing is set once, at its start; then only its progress changes.
    if (!joint_preview_->plan() || joint_preview_->plan()->stage_count() != plan.stage_count() ||
        joint_preview_->progress_stage() == 0)
        joint_preview_->set_job(plan, mate, unit);
    joint_preview_->set_progress({stage, awaiting_cut});
}

void kerf::ProgramPage::focus_run_button() { kerf::focus_if_usable(run_button_); }

void kerf::ProgramPage::enter_key() { kerf::focus_if_usable(run_button_); }

bool kerf::ProgramPage::page_down_key() { return kerf::page_down_on(run_button_); }

// ---- Layout -----------------------------------------------------------------------------

void kerf::ProgramPage::place_joint(double scale) {
    scale_ = scale;
    QWidget* host = progress_chart_->isVisible() ? static_cast<QWidget*>(progress_chart_)
                                                 : static_cast<QWidget*>(workpiece_picture_);
    const QRect area = host->geometry();
    // One row where the window is wide enough for its texts, two where it is not; its rows
    // grow with the viewing scale.
    const bool two_rows = joint_bar_width() > area.width();
    if (two_rows != (joint_bar_rows_ == 2)) arrange_joint_bar(two_rows);
    const int row = std::max(int(std::lround(kJointBarHeight * scale)),
                             std::max(board_->sizeHint().height(), save_cut_list_button_->sizeHint().height()));
    // The chart area is never lower than the bar and two rows of the drawing: a page too low
    // for it scrolls (the run buttons above stay in view) rather than cut the bar's controls.
    const int least = row * (joint_bar_rows_ + 2);
    for (QWidget* chart_area : {static_cast<QWidget*>(workpiece_picture_), static_cast<QWidget*>(progress_chart_)})
        if (chart_area->minimumHeight() != least) chart_area->setMinimumHeight(least);
    const int bar = std::min(row * joint_bar_rows_, area.height());
    joint_bar_->setGeometry(area.x(), area.y(), area.width(), bar);
    joint_preview_->setGeometry(area.x(), area.y() + bar, area.width(), area.height() - bar);
    const bool shown = !host->isHidden();
    joint_preview_->setVisible(shown);
    joint_bar_->setVisible(shown);
    joint_preview_->raise();
    joint_bar_->raise();

    // The hint at the drawing's foot while no job runs (a job's chart is not covered).
    const int preview_height = area.height() - bar;
    const bool hint = start_hint_wanted_ && shown && host == workpiece_picture_ && preview_height > 0;
    if (hint) {
        const int height = std::min(start_hint_->heightForWidth(area.width()) > 0
                                        ? start_hint_->heightForWidth(area.width())
                                        : start_hint_->sizeHint().height(),
                                    preview_height);
        start_hint_->setGeometry(area.x(), area.y() + area.height() - height, area.width(), height);
        start_hint_->raise();
    }
    start_hint_->setVisible(hint);
}

bool kerf::ProgramPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == workpiece_picture_ || watched == progress_chart_) {
        switch (event->type()) {
            case QEvent::Resize:
            case QEvent::Move:
            case QEvent::Show:
            case QEvent::Hide:
                place_joint(scale_);
                break;
            default:
                break;
        }
    }
    return ScrollPage::eventFilter(watched, event);
}
