// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The calibration panel of the Settings page: its move is a manual move of the engine, its
// corrections are written into the fields and the settings file, with its history.

#include <QVBoxLayout>

#include "calibration_panel.h"
#include "frameUnit.h"
#include "ini_store.h"
#include "job_form.h"
#include "main_window.h"
#include "settings_page.h"
#include "tab_control.h"
#include "translated_text.h"

// Gives the calibration panel its only ways to reach the engine, the fields and the log, as
// callbacks on the window. It runs from create_controls, so the panel sits on its page before the
// magnifier takes its design sizes.
void kerf::MainWindow::setup_calibration() {
    kerf::CalibrationPanel::Host host;
    // Returns nothing when the move has started, else the reason to show. A busy engine or a
    // refused distance is checked first, then the saved motion settings, which reports its own
    // fault.
    host.move = [this](double distance_mm) -> std::optional<QString> {
        if (job_->state() != kerf::RunState::Idle)
            return tr("The carriage did not move: a run is in progress.");
        if (const auto refusal = kerf::JobController::check_move(distance_mm, carriage_travel(), length_unit()))
            return *refusal;
        const auto motion = saved_motion_settings();
        if (!motion) return tr("The carriage did not move.");
        // The calibration flag makes the stateChanged handler pass the carriage's steps to
        // move_ended once the move is over.
        if (!job_->move_by(distance_mm, *motion, /*calibration=*/true))
            return tr("The carriage did not move.");
        return std::nullopt;
    };
    host.stop = [this] { stop_clicked(); };
    host.motion = [this] { return motion_settings(); };
    host.job = [this] { return kerf::read_job(*this); };
    host.apply = [this](const std::vector<kerf::SettingChange>& changes) { return apply_calibration(changes); };
    host.report = [this](const QString& message) { report_error(message); };
    host.log = [this](const QString& text) { log(text, false); };
    calibration_ = new kerf::CalibrationPanel(std::move(host));
    settings_page_->add_calibration(calibration_);

    // The test cut is read anew each time the Settings tab comes to the front.
    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        if (tabs_->currentWidget() == settings_page_) calibration_->refresh_test_cut();
    });
}

// Each corrected value, kept in mm, is written into its field in the unit now shown. The whole
// form is then saved.
std::optional<QString> kerf::MainWindow::apply_calibration(const std::vector<kerf::SettingChange>& changes) {
    if (job_->state() != kerf::RunState::Idle)
        return tr("Corrections are applied when nothing moves and no job is in progress: press Stop first.");
    std::vector<std::pair<TFrame1*, QString>> before;
    const kerf::LengthUnit unit = length_unit();
    for (const kerf::SettingChange& change : changes) {
        TFrame1* field = kerf::field_in(*this, kerf::form_field(change.key.c_str()));
        before.emplace_back(field, field->text());
        field->setText(QString::fromStdString(kerf::format_length(kerf::from_mm(change.new_value, unit), unit)));
    }
    TFrame1* bad = nullptr;
    // If the save fails, every changed field gets its earlier text back, and the fault is
    // returned.
    if (auto fault = save_settings(&bad)) {
        for (const auto& [field, text] : before) field->setText(text);
        return fault;
    }
    return std::nullopt;
}
