// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The run buttons and the Stop buttons, and how the window shows a run. What a run does
// is the job controller's; the window reads the fields, passes the request on and renders
// the controller's state and reports.

#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <cmath>

#include "about_page.h"
#include "calibration_panel.h"
#include "joint_design_panel.h"
#include "main_window.h"
#include "push_button.h"
#include "resume_panel.h"
#include "settings_page.h"
#include "move_page.h"
#include "program_page.h"
#include "frameUnit.h"
#include "job_form.h"
#include "message_dialog.h"
#include "tab_control.h"
#include "translated_text.h"

void kerf::MainWindow::report_error(const QString& message, TFrame1* field) {
    // One dialog per mistake: a warning about the same field, waiting for its timer, is
    // this one; a dialog already open with this text is not opened twice.
    field_warning_timer_->stop();
    if (message_open(message)) return;
    log(message, true);
    const auto to_field = [this, field = QPointer<TFrame1>(field)] {
        // Back to the field to mend it, once a dialog has handed the window its focus again.
        QTimer::singleShot(0, this, [field] {
            if (!field || !field->isVisible() || !field->isEnabled()) return;
            field->Ed->setFocus(Qt::OtherFocusReason);
            field->Ed->selectAll();
        });
    };
    if (!message.isEmpty() && message == warned_) {
        // The operator has read this in a dialog already, on leaving the field: the banner
        // repeats it and the focus goes back to the field.
        set_banner(message, kerf::kBannerIdle);
        to_field();
        return;
    }
    kerf::show_message(this, QMessageBox::Warning, message, QMessageBox::Ok,
                       [to_field](QMessageBox::StandardButton) { to_field(); });
}

// ---- Requests -------------------------------------------------------------------------

void kerf::MainWindow::run_clicked() {
    using kerf::RunState;
    const RunState state = job_->state();
    if (state == RunState::AwaitingCut && job_->kind() == kerf::RunKind::Job) {
        job_->continue_job();
        return;
    }
    // The button is disabled while a move is in progress; a click that reaches it all the
    // same must not start a second run.
    if (state != RunState::Idle) return;

    const kerf::JobRead read = kerf::read_job(*this);
    if (!read.inputs) {
        report_error(read.faults.front().message, read.faults.front().field);
        return;
    }
    QString design_problem;
    const std::optional<kerf::JobInputs> designed = designed_inputs(*read.inputs, &design_problem);
    const auto refuse = [this](const QString& message) {
        kerf::show_message(this, QMessageBox::Information, message, QMessageBox::Ok,
                           [this, message](QMessageBox::StandardButton button) {
                               if (button == QMessageBox::Ok) job_->acknowledge_rejection(message);
                           });
    };
    if (!designed) {
        refuse(design_problem);
        return;
    }
    const kerf::JobInputs& inputs = *designed;
    using Verdict = kerf::JobController::JobCheck::Verdict;
    const kerf::JobController::JobCheck check =
        kerf::JobController::check_job(inputs, motion_settings().settings, carriage_travel());
    if (check.verdict == Verdict::Refused) {
        refuse(check.message);
        return;
    }
    // A job kept to go on with is lost only when the operator says so: No is the default,
    // and the question names the job.
    if (const auto& offer = job_->resume_offer()) {
        const QString question =
            tr("%1\n\nStart a new job and give this one up? It cannot be gone on with "
               "afterwards.")
                .arg(offer->plan ? offer->summary : offer->problem);
        if (message_open(question)) return;
        QMessageBox* box = kerf::show_message(
            this, QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No,
            [this](QMessageBox::StandardButton button) {
                if (button != QMessageBox::Yes || !job_->resume_offer()) return;
                job_->give_up_job();
                if (!job_->resume_offer()) run_clicked();
            });
        box->setDefaultButton(QMessageBox::No);
        box->setEscapeButton(QMessageBox::No);
        return;
    }
    if (check.verdict == Verdict::Ask) {
        if (message_open(check.message)) return;
        QMessageBox* box = kerf::show_message(
            this, QMessageBox::Question, check.message, QMessageBox::Yes | QMessageBox::No,
            [this, inputs](QMessageBox::StandardButton button) {
                if (button == QMessageBox::Yes) start_job_now(inputs);
            });
        // No is the default: a key pressed on its own does not start the saw's passes.
        box->setDefaultButton(QMessageBox::No);
        box->setEscapeButton(QMessageBox::No);
        return;
    }
    start_job_now(inputs);
}

void kerf::MainWindow::start_job_now(const kerf::JobInputs& inputs) {
    if (job_->state() != kerf::RunState::Idle) return;
    const auto motion = saved_motion_settings();
    if (!motion) return;
    warned_.clear();
    job_->start_job(inputs, *motion, carriage_travel());
}

std::optional<kerf::MotionSettings> kerf::MainWindow::saved_motion_settings() {
    if (const auto fault = save_settings()) {
        report_error(*fault);
        return std::nullopt;
    }
    // Saved settings are settings a move can use: every field holds its number.
    const kerf::MotionInput motion = motion_settings();
    if (!motion.settings) report_error(motion.fault);
    return motion.settings;
}

void kerf::MainWindow::move_clicked() {
    if (job_->state() != kerf::RunState::Idle) return;
    TFrame1* distance = kerf::field_in(*this, kerf::form_field("distance"));
    const auto d = distance->float_value();
    if (!d) {
        report_error(d.message, distance);
        return;
    }
    if (const auto refusal = kerf::JobController::check_move(*d, carriage_travel(), length_unit())) {
        report_error(*refusal, distance);
        return;
    }
    const auto motion = saved_motion_settings();
    if (!motion) return;
    warned_.clear();
    job_->move_by(*d, *motion);
}

namespace {

constexpr char kCancelQuestion[] = QT_TRANSLATE_NOOP(
    "kerf::MainWindow",
    "This will pause the current job: it is kept, and the Program tab offers to go on with it "
    "or give it up. Pause the job?");

}  // namespace

void kerf::MainWindow::stop_clicked() {
    if (job_->stop_needs_confirmation()) {
        // The job waits for the operator's cut: ask first.
        // No is the default: no key pressed on its own cancels a job.
        const QString question = tr(kCancelQuestion);
        if (message_open(question)) return;
        QMessageBox* box = kerf::show_message(
            this, QMessageBox::Information, question, QMessageBox::Yes | QMessageBox::No,
            [this](QMessageBox::StandardButton button) {
                if (button == QMessageBox::Yes && job_->stop_needs_confirmation()) job_->stop();
                if (job_->stop_needs_confirmation()) focus_run_button();
            });
        box->setDefaultButton(QMessageBox::No);
        box->setEscapeButton(QMessageBox::No);
        return;
    }
    job_->stop();  // a move is being prepared or played: stop it at once
}

void kerf::MainWindow::end_session() {
    if (job_->shut_down()) return;
    // The step signal ends with the window, at once; the worker of a move in progress is
    // stopped (a file it had not finished is removed, never left under a cache name) and
    // joined.
    job_->shutdown();
    if (const QString report = job_->close_report(); !report.isEmpty()) {
        qWarning("Kerfplanner was closed during a move: %s", qPrintable(report));
        keep_close_report(report);
    }
    keep_window_geometry();
}

// ---- Rendering ------------------------------------------------------------------------

void kerf::MainWindow::show_progress(int value, int maximum) {
    if (job_->kind() == kerf::RunKind::Manual)
        move_page_->show_progress(value, maximum);
    else
        program_page_->show_progress(value, maximum);
}

void kerf::MainWindow::render_run_state() {
    using kerf::RunState;
    const RunState state = job_->state();
    const kerf::RunKind kind = job_->kind();
    const bool job_run = kind == kerf::RunKind::Job;
    const bool manual_run = kind == kerf::RunKind::Manual;
    const bool idle = state == RunState::Idle;

    calibration_->show_run(!idle && manual_run && job_->calibration_move(), idle);
    // The design stays as it is while a job runs: the job cuts what was designed at its start.
    design_panel_->setEnabled(idle);
    design_button_->setEnabled(idle);
    settings_page_->set_sound_check_enabled(idle && !sound_check_running());
    program_page_->resume_panel()->set_choices_enabled(choices_open());
    if (manual_run) move_page_->clear_note();

    program_page_->show_run(job_run, state == RunState::AwaitingCut, job_->job_fields_locked());
    move_page_->show_run(manual_run);
    tabs_->setTabEnabled(program_page_, !manual_run);
    tabs_->setTabEnabled(move_page_, !job_run);
    // The calibration's move keeps its page in front, the panel's Stop usable and every
    // setting locked.
    const bool calibration_move = manual_run && job_->calibration_move();
    tabs_->setTabEnabled(settings_page_, (!job_run && !manual_run) || calibration_move);
    settings_page_->lock_for_calibration_move(calibration_move);
    // The acknowledgement is not withdrawn under a run.
    about_page_->set_acknowledgement_enabled(kind == kerf::RunKind::None);

    // After every move the run button holds the focus, so that the next key press is the
    // next stage; a Stop button never takes it.
    // When a job has ended, its last press changed nothing on the machine: the focus goes
    // to the tabs, so that a foot switch pressed once more does not start the next job's
    // first move; a new job takes a first press to focus the run button, a second to start.
    // A job kept after a failure or a stop waits for a choice on its panel: the focus goes to
    // the tabs too, and the run keys act only on the panel's safe default.
    const RunState was = job_->transition().from;
    const kerf::RunKind was_kind = job_->transition().from_kind;
    const bool choice_due = job_->phase() == kerf::JobPhase::Failed;
    if ((was != RunState::Idle && state == RunState::Idle && was_kind == kerf::RunKind::Job) ||
        (choice_due && was != RunState::Failed))
        tabs_->tabBar()->setFocus(Qt::OtherFocusReason);
    else if (was != RunState::Idle && (state == RunState::AwaitingCut || state == RunState::Idle))
        focus_run_button();
}

void kerf::MainWindow::focus_run_button() {
    if (tabs_->currentWidget() == move_page_)
        move_page_->focus_run_button();
    else
        program_page_->focus_run_button();
}
