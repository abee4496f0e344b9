// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The sound output chosen on the Settings page: passed to the engine, its volume checked
// before every run (by the job controller, through the check given here), kept in the
// settings file; and the self-test that plays a test move while an input records it.

#include <QMessageBox>

#include "ini_store.h"
#include "job_plan.h"
#include "message_dialog.h"
#include "main_window.h"
#include "move_page.h"
#include "program_page.h"
#include "settings_page.h"
#include "sound_check.h"
#include "sound_devices.h"
#include "tab_control.h"

void kerf::MainWindow::connect_sound() {
    // The check object is a child of the window, so Qt deletes it with the window;
    // sound_check_running reads false until this line has run.
    sound_check_ = new kerf::SoundCheck(this);
    connect(sound_check_, &kerf::SoundCheck::finished, this,
            [this](const kerf::SoundCheckResult& result) { sound_check_finished(result); });
    connect(settings_page_, &kerf::SettingsPage::sound_output_changed, this,
            [this] { sound_output_changed(); });
    connect(settings_page_, &kerf::SettingsPage::sound_check_requested, this,
            [this] { sound_check_clicked(); });
    // Each time the Settings tab comes to the front, the device list is read again and the output
    // is passed on; this is skipped while a check is playing.
    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        if (tabs_->currentWidget() == settings_page_ && !sound_check_running())
            refresh_sound_devices();
    });
    // The lambda reads the page's current output at each call, so a later choice on the page is
    // checked without registering the lambda again.
    job_->set_output_check([this] {
        return kerf::check_output_volume(sound_output_id(), sound_output_name());
    });
    // The job controller's own check before a run shows its message in the same note as a check
    // made on the Settings page.
    connect(job_, &kerf::JobController::outputChecked, this,
            [this](const kerf::OutputVolume& result) { settings_page_->show_volume_note(result.message); });
    job_->set_output(sound_output_id(), sound_output_name());
}

QString kerf::MainWindow::sound_output_id() const { return settings_page_->sound_output_id(); }

QString kerf::MainWindow::sound_output_name() const { return settings_page_->sound_output_name(); }

void kerf::MainWindow::refresh_sound_devices() {
    const kerf::SoundDevices devices = kerf::list_sound_devices();
    settings_page_->show_sound_devices(devices);
    // The check button is enabled only while the job is Idle and no check is running.
    settings_page_->set_sound_check_enabled(job_->state() == kerf::RunState::Idle &&
                                            !sound_check_running());
    // If the device listing fails, the engine still gets the page's current choice and the error
    // replaces the volume note; no volume check runs until the next refresh.
    if (!devices.error.isEmpty()) {
        job_->set_output(sound_output_id(), sound_output_name());
        settings_page_->show_volume_note(devices.error);
        return;
    }
    sound_output_changed();
}

// Missing keys are read as empty strings, and an empty output id stands for the system default
// output. The saved choice is set on the page first; refresh_sound_devices then lists the devices
// and passes the page's selection to the engine.
void kerf::MainWindow::read_sound_settings(const kerf::IniStore& store) {
    settings_page_->choose_sound_output(
        QString::fromStdString(store.text("sound_output").value_or(std::string())),
        QString::fromStdString(store.text("sound_output_name").value_or(std::string())));
    settings_page_->pick_sound_input(
        QString::fromStdString(store.text("sound_input").value_or(std::string())));
    refresh_sound_devices();
}

// The keys match the ones read_sound_settings reads.
void kerf::MainWindow::write_sound_settings(kerf::IniStore& store) const {
    store.set_text("sound_output", sound_output_id().toStdString());
    store.set_text("sound_output_name", sound_output_name().toStdString());
    // Empty: the chosen output's monitor.
    store.set_text("sound_input", settings_page_->picked_sound_input().toStdString());
}

// Called when the page's choice changes and after each successful device refresh.
void kerf::MainWindow::sound_output_changed() {
    job_->set_output(sound_output_id(), sound_output_name());
    // The volume as it is now, without waiting for the next run.
    settings_page_->show_volume_note(
        kerf::check_output_volume(sound_output_id(), sound_output_name()).message);
}

// A null check object, before connect_sound has run, counts as not running.
bool kerf::MainWindow::sound_check_running() const { return sound_check_ && sound_check_->running(); }

void kerf::MainWindow::sound_check_clicked() {
    // A check is refused, not queued, while a move or job is under way.
    if (job_->state() != kerf::RunState::Idle) {
        report_error(tr("The sound path cannot be checked while the carriage moves "
                        "or a job is in progress: press Stop first."));
        return;
    }
    // A second request while a check plays is ignored without a message.
    if (sound_check_running()) return;
    // The test move turns the motor: the operator hears how far before it starts.
    const kerf::MotionInput motion = motion_settings();
    // The distance is cleared first, so a value from an earlier check is not shown when the motion
    // settings are now missing. Example: with mm_rev 5 and steps_rev 200, each step is 0.025 mm.
    sound_check_mm_.reset();
    if (motion.settings)
        sound_check_mm_ = kerf::kSoundCheckSteps * motion.settings->mm_rev / motion.settings->steps_rev;
    const QString output_text =
        sound_output_id().isEmpty() ? tr("the system default output") : settings_page_->sound_output_text();
    const QString question =
        sound_check_mm_
            ? tr("The check plays a test move of %1 steps on %2: if the motor driver is connected, "
                 "the carriage moves %3. Start the check?")
                  .arg(kerf::kSoundCheckSteps)
                  .arg(output_text, QString::fromStdString(kerf::message_length(*sound_check_mm_, length_unit())))
            : tr("The check plays a test move of %1 steps on %2: if the motor driver is connected, "
                 "the carriage moves by these steps. Start the check?")
                  .arg(kerf::kSoundCheckSteps)
                  .arg(output_text);
    // If the same question is already open, no second dialog is shown.
    if (message_open(question)) return;
    // The dialog does not block. start_sound_check runs later from its callback, and only after
    // Yes.
    QMessageBox* box = kerf::show_message(this, QMessageBox::Question, question,
                                          QMessageBox::Yes | QMessageBox::No,
                                          [this](QMessageBox::StandardButton button) {
                                              if (button == QMessageBox::Yes) start_sound_check();
                                          });
    // Enter answers Yes and Escape answers No.
    box->setDefaultButton(QMessageBox::Yes);
    box->setEscapeButton(QMessageBox::No);
}

void kerf::MainWindow::start_sound_check() {
    // The state is checked again because a job or another check may have started while the
    // question was open.
    if (job_->state() != kerf::RunState::Idle || sound_check_running()) return;
    const QString output = sound_output_id();
    // No run may start while the test move plays: it would reach the driver as well.
    settings_page_->set_sound_check_enabled(false);
    // The Program and Move tabs stay disabled while the check plays, so no run can be started from
    // them.
    tabs_->setTabEnabled(program_page_, false);
    tabs_->setTabEnabled(move_page_, false);
    settings_page_->show_sound_check_result(
        tr("Checking: a test move of %1 steps plays on %2, recorded by %3…")
            .arg(kerf::kSoundCheckSteps)
            .arg(output.isEmpty() ? tr("the system default output") : settings_page_->sound_output_text())
            .arg(settings_page_->sound_input_text()));
    log(tr("Sound path check started"), false);
    // The result comes back through the finished signal, connected in connect_sound, to
    // sound_check_finished.
    sound_check_->start(output, settings_page_->sound_input_id(), kerf::kSoundCheckSteps);
}

void kerf::MainWindow::sound_check_finished(const kerf::SoundCheckResult& result) {
    QString text = result.message;
    if (result.ran) {
        // The distance shown is scaled by the steps actually sent. Example: if sound_check_mm_ is
        // 2.5 mm and half of kSoundCheckSteps were sent, the text shows 1.25 mm.
        const QString moved =
            sound_check_mm_
                ? tr("The test move played %1 steps: the carriage moved %2 if the motor driver is "
                     "connected.")
                      .arg(result.sent)
                      .arg(QString::fromStdString(kerf::message_length(*sound_check_mm_ * double(result.sent) / kerf::kSoundCheckSteps, length_unit())))
                : tr("The test move played %1 steps.").arg(result.sent);
        text += QLatin1Char('\n') + moved;
    }
    settings_page_->show_sound_check_result(text);
    // The flag is set when the result is not exact.
    log(tr("Sound path check: %1").arg(result.message), !result.exact);
    // The last line of the text is the moved-steps sentence, because it was appended last and has
    // no line break of its own.
    if (result.ran) log(text.section(QLatin1Char('\n'), -1), false);
    // Now that the check is over, the run state is shown again. The check button then depends only
    // on whether the job is Idle.
    render_run_state();
    settings_page_->set_sound_check_enabled(job_->state() == kerf::RunState::Idle);
}
