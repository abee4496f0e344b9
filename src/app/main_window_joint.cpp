// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The joint's choices: the board (A as entered, B the mate), the fit, the unit of every
// length field, the drawing from the fields as they are typed, and the cut list.

#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <algorithm>
#include <cmath>

#include "main_window.h"
#include "cut_list_document.h"
#include "frameUnit.h"
#include "image_view.h"
#include "ini_store.h"
#include "job_form.h"
#include "joint_preview.h"
#include "message_dialog.h"
#include "progress_chart.h"
#include "push_button.h"
#include "translated_text.h"

namespace {

constexpr int kJointBarHeight = 34;

// A row like an entry frame's: the caption left, the choice right.
QFrame* choice_row(const char* name, const QString& caption, QComboBox*& choice,
                   const QStringList& items, QWidget* parent) {
    auto* row = new QFrame(parent);
    row->setObjectName(QString::fromLatin1(name) + QStringLiteral("_row"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 10, 0);
    layout->setSpacing(0);
    auto* label = new QLabel(caption, row);
    label->setAlignment(Qt::AlignCenter);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    choice = new QComboBox(row);
    choice->setObjectName(QString::fromLatin1(name));
    choice->addItems(items);
    choice->setFixedHeight(TFrame1::kEditHeight - 4);
    layout->addWidget(label, 2);
    layout->addWidget(choice, 1);
    row->setMinimumHeight(TFrame1::kRowHeight);
    row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return row;
}

QString with_unit(QString caption, kerf::LengthUnit unit) {
    const QString to = QStringLiteral("(") + QString::fromLatin1(kerf::unit_name(unit));
    caption.replace(QStringLiteral("(mm"), to);
    caption.replace(QStringLiteral("(in"), to);
    return caption;
}

}  // namespace

std::vector<TFrame1*> kerf::MainWindow::length_fields() const {
    std::vector<TFrame1*> fields;
    for (const kerf::FormField& field : kerf::form_fields())
        if (field.unit == kerf::FieldUnit::Length)
            if (TFrame1* frame = kerf::field_in(*this, field)) fields.push_back(frame);
    return fields;
}

kerf::LengthUnit kerf::MainWindow::length_unit() const {
    return units_ && units_->currentIndex() == 1 ? kerf::LengthUnit::inch : kerf::LengthUnit::mm;
}

// The joint's bar lies over the top of the picture (or the chart), with the drawing below
// it: the entry rows above keep their height and the chart area its size.
void kerf::MainWindow::create_joint_bar() {
    joint_bar_ = new QFrame(run_area_);
    joint_bar_->setObjectName(QStringLiteral("joint_bar"));
    joint_bar_->setAutoFillBackground(true);
    auto* layout = new QGridLayout(joint_bar_);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(0);
    auto* board_label = new QLabel(tr("Board"), joint_bar_);
    board_label->setObjectName(QStringLiteral("board_label"));
    board_ = new QComboBox(joint_bar_);
    board_->setObjectName(QStringLiteral("board"));
    board_->addItems({tr("A (slots as entered)"), tr("B (the mate)")});
    fit_ = kerf::make_field(kerf::form_field("fit"), joint_bar_);
    fit_->setMinimumHeight(0);
    fit_->Ed->setFixedHeight(26);
    save_cut_list_button_ = new kerf::PushButton(tr("Save cut list"), joint_bar_);
    save_cut_list_button_->setObjectName(QStringLiteral("save_cut_list"));
    arrange_joint_bar(false);
}

int kerf::MainWindow::joint_bar_width() const {
    // Each control at the width its text needs; the fit box as its caption and a short
    // number need.
    const auto* layout = static_cast<const QGridLayout*>(joint_bar_->layout());
    const QMargins m = layout->contentsMargins();
    const auto* board_label = joint_bar_->findChild<QLabel*>(QStringLiteral("board_label"));
    const int fit_width = fit_->Label1->fontMetrics().horizontalAdvance(fit_->Label1->text()) + 8 +
                          fit_->Ed->fontMetrics().horizontalAdvance(QStringLiteral("00.00")) + 24;
    return m.left() + m.right() + 3 * layout->horizontalSpacing() + board_label->sizeHint().width() +
           board_->sizeHint().width() + fit_width + save_cut_list_button_->sizeHint().width();
}

void kerf::MainWindow::arrange_joint_bar(bool two_rows) {
    auto* layout = static_cast<QGridLayout*>(joint_bar_->layout());
    auto* board_label = joint_bar_->findChild<QLabel*>(QStringLiteral("board_label"));
    for (QWidget* item : {static_cast<QWidget*>(board_label), static_cast<QWidget*>(board_),
                          static_cast<QWidget*>(fit_), static_cast<QWidget*>(save_cut_list_button_)})
        layout->removeWidget(item);
    for (int column = 0; column < 4; ++column) layout->setColumnStretch(column, 0);
    if (two_rows) {
        // Board and its choice above, the fit and the cut list below: each at a width that
        // shows its whole text.
        layout->addWidget(board_label, 0, 0);
        layout->addWidget(board_, 0, 1, 1, 3);
        layout->addWidget(fit_, 1, 0, 1, 2);
        layout->addWidget(save_cut_list_button_, 1, 2, 1, 2);
        for (int column = 0; column < 4; ++column) layout->setColumnStretch(column, 1);
    } else {
        layout->addWidget(board_label, 0, 0);
        layout->addWidget(board_, 0, 1);
        layout->addWidget(fit_, 0, 2);
        layout->addWidget(save_cut_list_button_, 0, 3);
        layout->setColumnStretch(1, 2);
        layout->setColumnStretch(2, 2);
        layout->setColumnStretch(3, 1);
    }
    joint_bar_rows_ = two_rows ? 2 : 1;
}

void kerf::MainWindow::create_units_row(QWidget* content, QBoxLayout* layout) {
    layout->addWidget(choice_row("units", tr("Units of length"), units_,
                                 {tr("Millimetres (mm)"), tr("Inches (in)")},
                                 content));
    // Never narrower than its longest choice: the caption gives way.
    units_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
}

void kerf::MainWindow::setup_joint() {
    joint_preview_ = new kerf::JointPreview(run_area_);
    joint_preview_->setObjectName(QStringLiteral("preview"));
    // The drawing lies over the picture at rest and over the chart during a job: the chart
    // gives way to it, its title is drawn with it.
    for (QWidget* host : {static_cast<QWidget*>(workpiece_picture_), static_cast<QWidget*>(progress_chart_)})
        host->installEventFilter(this);
    apply_unit(length_unit());
    // The drawing follows every job field and the motion settings (its steps per mm).
    for (const kerf::FormField& field : kerf::form_fields())
        if (field.role != kerf::FieldRole::Move)
            connect(kerf::field_in(*this, field)->Ed, &QLineEdit::textChanged, this,
                    [this] { update_preview(); });
    connect(board_, &QComboBox::currentIndexChanged, this, [this] { update_preview(); });
    connect(units_, &QComboBox::currentIndexChanged, this, [this] { unit_changed(); });
    connect(save_cut_list_button_, &QPushButton::clicked, this, [this] { save_cut_list_click(); });
    kerf::JobController* c = job_;
    connect(c, &kerf::JobController::stateChanged, this, [this] { update_preview(); });
    connect(c, &kerf::JobController::chartTitleChanged, this,
            [this](const QString& title) { joint_preview_->set_title(title); });
    update_preview();
}

void kerf::MainWindow::place_preview() {
    if (!joint_preview_) return;
    QWidget* host = progress_chart_->isVisible() ? static_cast<QWidget*>(progress_chart_)
                                               : static_cast<QWidget*>(workpiece_picture_);
    const QRect area = host->geometry();
    // One row where the window is wide enough for its texts, two where it is not; its rows
    // grow with the viewing scale.
    const bool two_rows = joint_bar_width() > area.width();
    if (two_rows != (joint_bar_rows_ == 2)) arrange_joint_bar(two_rows);
    const int row = std::max(int(std::lround(kJointBarHeight * scale_)),
                             std::max(board_->sizeHint().height(), save_cut_list_button_->sizeHint().height()));
    const int bar = std::min(row * joint_bar_rows_, area.height());
    joint_bar_->setGeometry(area.x(), area.y(), area.width(), bar);
    joint_preview_->setGeometry(area.x(), area.y() + bar, area.width(), area.height() - bar);
    const bool shown = !host->isHidden();
    joint_preview_->setVisible(shown);
    joint_bar_->setVisible(shown);
    joint_preview_->raise();
    joint_bar_->raise();
}

bool kerf::MainWindow::preview_host_event(QObject* watched, QEvent* event) {
    if (!joint_preview_ || (watched != workpiece_picture_ && watched != progress_chart_)) return false;
    switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::Hide:
            place_preview();
            break;
        default:
            break;
    }
    return false;
}

void kerf::MainWindow::apply_unit(kerf::LengthUnit unit) {
    for (TFrame1* field : length_fields()) {
        field->set_length_unit(unit);
        field->Label1->setText(with_unit(field->Label1->text(), unit));
    }
}

void kerf::MainWindow::unit_changed() {
    const kerf::LengthUnit to = length_unit();
    const kerf::LengthUnit from = to == kerf::LengthUnit::mm ? kerf::LengthUnit::inch : kerf::LengthUnit::mm;
    // Each value as the length it was, written in the new unit; a text that holds no
    // length stays as it is for the operator to mend.
    for (TFrame1* field : length_fields()) {
        const auto value =
            kerf::parse_length(kerf::decimal_point_text(field->text().toStdString()), from);
        field->set_length_unit(to);
        if (value) {
            const double mm = kerf::to_mm(*value, from);
            field->setText(QString::fromStdString(kerf::format_length(kerf::from_mm(mm, to), to)));
        }
    }
    apply_unit(to);
    update_preview();
}

std::optional<kerf::JobPlan> kerf::MainWindow::plan_from_fields(QString* problem) const {
    const kerf::JobRead read = kerf::read_job(*this);
    if (!read.inputs) {
        *problem = tr("Enter a number in every field to see the joint.");
        return std::nullopt;
    }
    const kerf::MotionInput motion = motion_settings();
    if (!motion.settings || !(motion.settings->steps_rev > 0) || !(motion.settings->mm_rev > 0)) {
        *problem = tr("The motion settings give no steps per millimetre.");
        return std::nullopt;
    }
    auto made = kerf::JobPlan::make(*read.inputs, motion.settings->steps_rev / motion.settings->mm_rev,
                                    carriage_travel());
    if (auto* message = std::get_if<kerf::Text>(&made)) {
        *problem = kerf::translated(*message);
        return std::nullopt;
    }
    return std::get<kerf::JobPlan>(std::move(made));
}

namespace {

std::optional<kerf::JobPlan> mate_plan(const kerf::JobPlan& plan) {
    auto made = kerf::JobPlan::make(kerf::mate_of(plan.inputs()), plan.steps_per_mm());
    if (auto* mate = std::get_if<kerf::JobPlan>(&made)) return *mate;
    return std::nullopt;
}

}  // namespace

void kerf::MainWindow::update_preview() {
    if (!joint_preview_) return;
    const auto& running = job_->plan();
    if (running && job_->kind() == kerf::RunKind::Job) {
        if (!joint_preview_->plan() || joint_preview_->plan()->stage_count() != running->stage_count() ||
            joint_preview_->progress_stage() == 0)
            joint_preview_->set_job(*running, mate_plan(*running), length_unit());
        joint_preview_->set_progress({job_->stage_number(), job_->state() == kerf::RunState::AwaitingCut});
        return;
    }
    joint_preview_->set_progress({});
    QString problem;
    if (const auto plan = plan_from_fields(&problem)) {
        joint_preview_->set_job(*plan, mate_plan(*plan), length_unit());
    } else {
        joint_preview_->set_problem(problem);
    }
}

void kerf::MainWindow::save_cut_list_click() {
    QString problem;
    const auto plan = plan_from_fields(&problem);
    if (!plan) {
        report_error(problem);
        return;
    }
    // The paper is chosen with the file's type: the locale's paper first.
    const kerf::Paper home = kerf::paper_for(QLocale());
    const QString a4 = tr("PDF for A4 paper (*.pdf)");
    const QString letter = tr("PDF for Letter paper (*.pdf)");
    QString chosen = home == kerf::Paper::letter ? letter : a4;
    const QString path = QFileDialog::getSaveFileName(this, tr("Save cut list"), QStringLiteral("cut-list.pdf"),
                                                      home == kerf::Paper::letter ? letter + QStringLiteral(";;") + a4
                                                                                  : a4 + QStringLiteral(";;") + letter,
                                                      &chosen);
    if (path.isEmpty()) return;
    kerf::CutListOptions options;
    options.paper = chosen == letter ? kerf::Paper::letter : kerf::Paper::a4;
    options.unit = length_unit();
    // Fractions on the paper where the operator typed them.
    for (TFrame1* field : length_fields())
        if (options.unit == kerf::LengthUnit::inch && field->text().contains(QLatin1Char('/'))) options.fractions = true;
    const kerf::CutListDocument document(*plan, mate_plan(*plan), options);
    if (const auto fault = document.write(path)) {
        report_error(*fault);
        return;
    }
    log(tr("Cut list saved: %1").arg(path), false);
}

void kerf::MainWindow::read_joint_settings(const kerf::IniStore& store) {
    // The unit first: the fields' texts are read in it. Nothing is converted.
    const auto unit = kerf::parse_unit(store.text("units").value_or("mm"));
    {
        const QSignalBlocker blocker(units_);
        units_->setCurrentIndex(unit == kerf::LengthUnit::inch ? 1 : 0);
    }
    apply_unit(length_unit());
    const std::string which = store.text("board").value_or("a");
    const QSignalBlocker blocker(board_);
    board_->setCurrentIndex(which == "b" || which == "B" ? 1 : 0);
}

void kerf::MainWindow::save_joint_settings(kerf::IniStore& store) const {
    store.set_text("units", kerf::unit_name(length_unit()));
    store.set_text("board", board_->currentIndex() == 1 ? "b" : "a");
}
