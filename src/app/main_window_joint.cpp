// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The joint as the frame reads it from the form: the unit of every length field, the
// drawing from the fields as they are typed, the cut list, and the board and unit choices
// in the settings file.

#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <cmath>

#include "main_window.h"
#include "calibration_panel.h"
#include "joint_design_panel.h"
#include "joint_library.h"
#include "program_page.h"
#include "settings_page.h"
#include "cut_list_document.h"
#include "frameUnit.h"
#include "ini_store.h"
#include "job_form.h"
#include "message_dialog.h"
#include "translated_text.h"

namespace {

// Both spellings are replaced, so a caption written in either unit takes the new one: "Pin width
// (mm)" becomes "(" plus the unit's name, followed by the rest of the caption. A caption holding
// neither is returned unchanged.
QString with_unit(QString caption, kerf::LengthUnit unit) {
    const QString to = QStringLiteral("(") + QString::fromLatin1(kerf::unit_name(unit));
    caption.replace(QStringLiteral("(mm"), to);
    caption.replace(QStringLiteral("(in"), to);
    return caption;
}

}  // namespace

// The length fields in the order form_fields() lists them; a field that field_in cannot find in
// this window is skipped, not reported.
std::vector<TFrame1*> kerf::MainWindow::length_fields() const {
    std::vector<TFrame1*> fields;
    for (const kerf::FormField& field : kerf::form_fields())
        if (field.unit == kerf::FieldUnit::Length)
            if (TFrame1* frame = kerf::field_in(*this, field)) fields.push_back(frame);
    return fields;
}

// The settings page holds the unit; the window keeps no copy of its own.
kerf::LengthUnit kerf::MainWindow::length_unit() const { return settings_page_->length_unit(); }

// Sets the unit and the caption of every length field, then the calibration panel (when it exists)
// and the job controller. No text is converted here: callers either convert first (unit_changed)
// or hold texts already in this unit (read_joint_settings).
void kerf::MainWindow::apply_unit(kerf::LengthUnit unit) {
    for (TFrame1* field : length_fields()) {
        field->set_length_unit(unit);
        field->Label1->setText(with_unit(field->Label1->text(), unit));
    }
    if (calibration_) calibration_->set_length_unit(unit);
    job_->set_length_unit(unit);
}

void kerf::MainWindow::unit_changed() {
    const kerf::LengthUnit to = length_unit();
    // Only two units exist, so the unit before the change is always the other one; this must run
    // after the settings page has switched.
    const kerf::LengthUnit from = to == kerf::LengthUnit::mm ? kerf::LengthUnit::inch : kerf::LengthUnit::mm;
    // Each value as the length it was, written in the new unit; a text that holds no
    // length stays as it is for the operator to mend.
    for (TFrame1* field : length_fields()) {
        // Parsed in the old unit before set_length_unit changes how the field reads its text. For
        // example, "1" in inches becomes 25.4 mm and is written again in millimetres.
        const auto value =
            kerf::parse_length(kerf::decimal_point_text(field->text().toStdString()), from);
        field->set_length_unit(to);
        if (value) {
            const double mm = kerf::to_mm(*value, from);
            field->setText(QString::fromStdString(kerf::format_length(kerf::from_mm(mm, to), to)));
        }
    }
    apply_unit(to);
    if (design_panel_) design_panel_->set_unit(to);
    update_preview();
}

// Three checks in order: every field holds a number, the motion settings give steps per
// millimetre, and the design and the plan are accepted. Each failure fills *problem, which must
// not be null, and returns nullopt.
std::optional<kerf::JobPlan> kerf::MainWindow::plan_from_fields(QString* problem) const {
    const kerf::JobRead read = kerf::read_job(*this);
    if (!read.inputs) {
        *problem = tr("Enter a number in every field to see the joint.");
        return std::nullopt;
    }
    const kerf::MotionInput motion = motion_settings();
    // Written as !(x > 0) so that a NaN is refused as well as zero or a negative value. Steps per
    // mm is steps_rev / mm_rev: for example, 200 steps per turn over 2 mm per turn gives 100.
    if (!motion.settings || !(motion.settings->steps_rev > 0) || !(motion.settings->mm_rev > 0)) {
        *problem = tr("The motion settings give no steps per millimetre.");
        return std::nullopt;
    }
    // When the joint comes from the board, the design's slots replace the typed layout;
    // designed_inputs fills *problem itself on a refusal.
    const auto inputs = designed_inputs(*read.inputs, problem);
    if (!inputs) return std::nullopt;
    auto made = kerf::JobPlan::make(*inputs, motion.settings->steps_rev / motion.settings->mm_rev,
                                    carriage_travel());
    if (auto* message = std::get_if<kerf::Text>(&made)) {
        *problem = kerf::translated(*message);
        return std::nullopt;
    }
    return std::get<kerf::JobPlan>(std::move(made));
}

namespace {

// The mating board's plan from the same inputs and steps per mm, made without the carriage travel.
// A plan that cannot be made gives nullopt, and the joint is then shown without its mate.
std::optional<kerf::JobPlan> mate_plan(const kerf::JobPlan& plan) {
    auto made = kerf::JobPlan::make(kerf::mate_of(plan.inputs()), plan.steps_per_mm());
    if (auto* mate = std::get_if<kerf::JobPlan>(&made)) return *mate;
    return std::nullopt;
}

}  // namespace

void kerf::MainWindow::update_preview() {
    if (!program_page_) return;
    const auto& running = job_->plan();
    // A job in progress is drawn as it runs, with its stage and whether it waits for the cut; the
    // fields are not read while it lasts.
    if (running && job_->kind() == kerf::RunKind::Job) {
        program_page_->show_running_joint(*running, mate_plan(*running), length_unit(),
                                          job_->stage_number(),
                                          job_->state() == kerf::RunState::AwaitingCut);
        return;
    }
    QString problem;
    if (const auto plan = plan_from_fields(&problem))
        program_page_->show_joint(*plan, mate_plan(*plan), length_unit());
    else
        program_page_->show_joint_problem(problem);
}

void kerf::MainWindow::save_cut_list() {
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
    // An empty path means the dialog was cancelled: nothing is written or logged.
    if (path.isEmpty()) return;
    kerf::CutListOptions options;
    options.paper = chosen == letter ? kerf::Paper::letter : kerf::Paper::a4;
    options.unit = length_unit();
    // Fractions on the paper where the operator typed them.
    if (design_panel_ && design_panel_->from_board()) options.fractions = design_panel_->typed_fractions();
    // In inches, any length field holding a '/' turns fractions on. The loop only ever sets it,
    // never clears what the design panel gave.
    for (TFrame1* field : length_fields())
        if (options.unit == kerf::LengthUnit::inch && field->text().contains(QLatin1Char('/'))) options.fractions = true;
    const kerf::CutListDocument document(*plan, mate_plan(*plan), options);
    if (const auto fault = document.write(path)) {
        report_error(*fault);
        return;
    }
    log(tr("Cut list saved: %1").arg(path), false);
}

// A missing or unreadable "units" entry gives millimetres; apply_unit then relabels the fields
// without converting their texts.
void kerf::MainWindow::read_joint_settings(const kerf::IniStore& store) {
    // The unit first: the fields' texts are read in it. Nothing is converted.
    settings_page_->set_length_unit(kerf::parse_unit(store.text("units").value_or("mm")).value_or(kerf::LengthUnit::mm));
    apply_unit(length_unit());
    last_joint_ = kerf::last_joint_name(store);
    // "b" or "B" selects the mating board; anything else, or no entry, selects board a.
    const std::string which = store.text("board").value_or("a");
    program_page_->set_mate_board(which == "b" || which == "B");
}

void kerf::MainWindow::save_joint_settings(kerf::IniStore& store) const {
    store.set_text("units", kerf::unit_name(length_unit()));
    store.set_text("board", program_page_->mate_board() ? "b" : "a");
    // An empty name writes nothing, so whatever the store already holds for the last joint stays.
    if (!last_joint_.isEmpty()) kerf::remember_last_joint(store, last_joint_);
}
