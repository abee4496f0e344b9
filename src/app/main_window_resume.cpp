// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// An interrupted job: the settings file keeps it as the engine reports it, the Program
// page's panel offers how it goes on, and the operator confirms where the carriage stands.
// The end of a job fills the Move tab with the way back. What may go on is the engine's.

#include <QCloseEvent>
#include <QMessageBox>
#include <filesystem>

#include "file_paths.h"
#include "frameUnit.h"
#include "ini_store.h"
#include "job_form.h"
#include "main_window.h"
#include "message_dialog.h"
#include "move_page.h"
#include "program_page.h"
#include "resume_panel.h"

namespace {

// Turns a QString into the std::string that the path and ini calls below take; toStdString gives
// UTF-8.
std::string utf8(const QString& text) { return text.toStdString(); }

// QT_TRANSLATE_NOOP only marks the text under the MainWindow context, so that tr(kCloseQuestion)
// in close_allowed finds its translation at run time.
constexpr char kCloseQuestion[] = QT_TRANSLATE_NOOP(
    "kerf::MainWindow",
    "A job is open. Close Kerfplanner? The job stops here and is kept: the next start offers "
    "to go on with it.");

}  // namespace

// Wires the controller's signals to the settings file and the Program page's panel, and the
// panel's requests back to the controller; job_ and program_page_ must already exist, as both are
// dereferenced here.
void kerf::MainWindow::connect_resume() {
    kerf::JobController* c = job_;
    connect(c, &kerf::JobController::jobKept, this,
            [this](const kerf::JobProgress& progress) { keep_job_progress(&progress); });
    connect(c, &kerf::JobController::jobForgotten, this, [this] { keep_job_progress(nullptr); });
    connect(c, &kerf::JobController::resumeOfferChanged, this, [this] { show_resume_offer(); });
    connect(c, &kerf::JobController::jobFinished, this, [this](double mm) { job_finished(mm); });
    kerf::ResumePanel* panel = program_page_->resume_panel();
    connect(panel, &kerf::ResumePanel::resume_requested, this,
            [this](qint64 stage) { resume_clicked(stage); });
    connect(panel, &kerf::ResumePanel::give_up_requested, this, [this] { give_up_clicked(); });
    connect(panel, &kerf::ResumePanel::position_chosen, this, [this](qint64 steps) {
        // A refusal counts only when it is present and not empty, so an empty string from the
        // controller means the position was taken.
        if (const auto refusal = job_->confirm_position(steps); refusal && !refusal->isEmpty())
            report_error(*refusal);
    });
    connect(panel, &kerf::ResumePanel::position_entered, this, [this](const QString& text) {
        // The typed number is read in the plan's own unit, the same unit the caption names in
        // show_resume_offer; the window's unit is only the fallback when there is no plan.
        const kerf::LengthUnit unit = job_->resume_offer() && job_->resume_offer()->plan
                                          ? job_->resume_offer()->plan->inputs().unit
                                          : length_unit();
        // decimal_point_text comes first, so a comma typed as the decimal separator reads the same
        // as a point.
        const auto value =
            kerf::parse_length(kerf::decimal_point_text(text.trimmed().toStdString()), unit);
        if (!value) {
            report_error(tr("Enter where the carriage stands as a length from the job's origin, "
                            "in %1.")
                             .arg(QString::fromLatin1(kerf::unit_name(unit))));
            return;
        }
        // The controller gets millimetres, whatever unit the operator typed in.
        if (const auto refusal = job_->confirm_position_mm(kerf::to_mm(*value, unit));
            refusal && !refusal->isEmpty())
            report_error(*refusal);
    });
}

// Both enables the panel and is checked again on each click and inside each answer's callback,
// because the phase can change while a question box is open.
bool kerf::MainWindow::choices_open() const {
    const kerf::JobPhase phase = job_->phase();
    return phase == kerf::JobPhase::Interrupted || phase == kerf::JobPhase::Failed;
}

// A null progress erases the kept job from the file instead of storing one. settings_seen_ moves
// on only if the file still matched what was last seen, so a change made by another program is
// still caught by save_settings. A failure is logged, not thrown, because this runs from a
// controller signal.
void kerf::MainWindow::keep_job_progress(const kerf::JobProgress* progress) {
    if (discard_settings_file_) return;  // a file that is not ours to write into
    try {
        kerf::ensure_folder(std::filesystem::path(utf8(settings_file_)).parent_path().string());
        kerf::IniStore store(utf8(settings_file_));
        const bool seen = store.content() == settings_seen_;
        if (progress)
            kerf::store_job_progress(store, *progress);
        else
            kerf::forget_job_progress(store);
        store.save();
        if (seen) settings_seen_ = store.content();
    } catch (const std::exception& e) {
        log(tr("The job's progress cannot be kept in the settings file %1: %2")
                .arg(settings_file_, QString::fromUtf8(e.what())),
            true);
    }
}

void kerf::MainWindow::read_job_offer(const kerf::IniStore& store) {
    // Hands the stored progress to the controller together with the current motion settings, which
    // may be absent.
    job_->offer_stored_job(kerf::read_job_progress(store), motion_settings().settings);
}

void kerf::MainWindow::show_resume_offer() {
    const auto& offer = job_->resume_offer();
    if (!offer) {
        program_page_->resume_panel()->show_offer(std::nullopt);
        return;
    }
    // Three views: without a plan only the problem is shown; without a known position the operator
    // is asked where the carriage stands; otherwise the passes to go on with are listed.
    kerf::ResumePanel::View view;
    if (!offer->plan) {
        view.text = offer->problem;
    } else if (!offer->position_known()) {
        view.text = offer->summary;
        view.ask_position = true;
        view.position_caption =
            tr("Where the carriage stands from the job's origin (%1):")
                .arg(QString::fromLatin1(kerf::unit_name(offer->plan->inputs().unit)));
        // The start and end of the move that was cut short become the two quick answers: the
        // carriage did not move, or it got there.
        if (const auto& move = offer->unfinished) {
            view.did_not_move = kerf::ResumePanel::Pass{move->from_steps, job_->offered_length(move->from_steps)};
            view.got_there = kerf::ResumePanel::Pass{move->to_steps, job_->offered_length(move->to_steps)};
        }
    } else {
        view.text = offer->summary;
        const kerf::ResumeChoices& choices = offer->choices;
        const auto pass = [this](std::int64_t stage) {
            return kerf::ResumePanel::Pass{stage, job_->offered_pass(stage)};
        };
        if (choices.next) view.next = pass(*choices.next);
        if (choices.repeat) view.repeat = pass(*choices.repeat);
        // The picker starts at the pass that is due.
        if (choices.next)
            for (std::int64_t stage = *choices.next;
                 stage <= choices.last && view.later.size() < kerf::ResumePanel::kMostListed; ++stage)
                view.later.push_back(pass(stage));
    }
    program_page_->resume_panel()->show_offer(view);
    program_page_->resume_panel()->set_choices_enabled(choices_open());
}

void kerf::MainWindow::resume_clicked(std::int64_t stage) {
    if (!choices_open()) return;
    // The controller's answer both words the confirmation and can refuse; a refusal goes straight
    // to the error report without asking anything.
    const kerf::JobController::ResumeQuestion question = job_->resume_question(stage);
    if (!question.allowed) {
        report_error(question.text);
        return;
    }
    // If message_open reports this question as already open, no second box is shown.
    if (message_open(question.text)) return;
    QMessageBox* box = kerf::show_message(
        this, QMessageBox::Question, question.text, QMessageBox::Yes | QMessageBox::No,
        [this, stage](QMessageBox::StandardButton button) {
            // Resuming also needs saved motion settings; without them the Yes does nothing.
            if (button != QMessageBox::Yes || !choices_open()) return;
            const auto motion = saved_motion_settings();
            if (!motion) return;
            warned_.clear();
            if (const auto refusal = job_->resume_job(stage, *motion); refusal && !refusal->isEmpty())
                report_error(*refusal);
        });
    // No is the default: a key pressed on its own does not move the carriage.
    box->setDefaultButton(QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
}

void kerf::MainWindow::give_up_clicked() {
    // Only while an offer exists; the controller words the question and carries out the giving up.
    if (!job_->resume_offer()) return;
    // Nothing of a kept job is lost unasked; No is the default.
    const QString question = job_->give_up_question();
    if (message_open(question)) return;
    QMessageBox* box = kerf::show_message(
        this, QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No,
        [this](QMessageBox::StandardButton button) {
            if (button == QMessageBox::Yes) job_->give_up_job();
        });
    box->setDefaultButton(QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
}

void kerf::MainWindow::job_finished(double mm) {
    const kerf::LengthUnit unit = length_unit();
    // The way back is shown in the window's current length unit, converted from the millimetres
    // the engine reports.
    const QString distance =
        QString::fromStdString(kerf::format_length(kerf::from_mm(mm, unit), unit));
    move_page_->offer_way_back(
        distance, tr("The way back to the job's origin: turn the direction switch before you "
                     "press Start."));
    log(tr("The Move tab holds the way back to the job's origin, %1: turn the direction switch "
           "before you move.")
            .arg(QString::fromStdString(kerf::message_length(mm, unit))),
        false);
}

bool kerf::MainWindow::close_allowed() {
    // Returning true lets the window close at once. Otherwise the question box does not block:
    // this returns false at once, and a Yes later ends the session and calls close() again from
    // the callback.
    if (job_->shut_down() || job_->kind() != kerf::RunKind::Job) return true;
    // As Escape asks before a job is cancelled: No is the default.
    const QString question = tr(kCloseQuestion);
    if (message_open(question)) return false;
    QMessageBox* box = kerf::show_message(
        this, QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No,
        [this](QMessageBox::StandardButton button) {
            if (button != QMessageBox::Yes) return;
            end_session();
            close();
        });
    box->setDefaultButton(QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    return false;
}
