// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The settings file Kerfplanner.ini and the cache of step-signal WAV files.

#include <QCheckBox>
#include <QFileInfo>
#include <cctype>
#include <QFrame>
#include <QMessageBox>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "about_page.h"
#include "calibration_panel.h"
#include "main_window.h"
#include "program_page.h"
#include "settings_page.h"
#include "file_paths.h"
#include "frameUnit.h"
#include "ini_store.h"
#include "job_form.h"
#include "job_plan.h"
#include "layout_rules.h"
#include "message_dialog.h"
#include "numbers.h"
#include "planner.h"
#include "run_key_settle.h"
#include "run_keys.h"
#include "settings_recovery.h"
#include "tab_control.h"
#include "track_bar.h"
#include "translated_text.h"
#include "window_geometry.h"

namespace {

std::string utf8(const QString& text) { return text.toStdString(); }

// Every key the file should hold, and the kind of its value.
std::vector<kerf::SettingKey> all_keys() {
    std::vector<kerf::SettingKey> keys = kerf::stored_keys();
    keys.push_back({"scale", kerf::SettingKind::Decimal});
    keys.push_back({"is_checked", kerf::SettingKind::Whole});
    return keys;
}

// The report of a move cut short by closing the window, shown at the next start.
constexpr char kInterruptedKey[] = "interrupted_move";

// "Details" of the event log ticked: 1, else 0.
constexpr char kLogDetailsKey[] = "log_details";
// The hint on where the carriage stands before Start was dismissed: 1.
constexpr char kStartHintKey[] = "start_hint_dismissed";

}  // namespace

void kerf::MainWindow::read_settings(const kerf::IniStore& store) {
    loading_settings_ = true;
    read_joint_settings(store);
    for (const kerf::FormField& key : kerf::form_fields()) {
        TFrame1* field = kerf::field_in(*this, key);
        field->setText(QString::fromStdString(store.text(key.key).value_or(utf8(field->text()))));
    }
    // The cached files are judged against the settings as they were read.
    if (const kerf::MotionInput motion = motion_settings(); motion.settings)
        job_->motion_settings_loaded(*motion.settings);

    read_sound_settings(store);
    read_run_key_settle(store);
    {
        kerf::CalibrationHistory history = kerf::CalibrationHistory::read(store);
        if (!history.problem().empty()) log(kerf::translated(history.problem()), true);
        calibration_->set_history(std::move(history));
    }
    show_log_details(store.boolean(kLogDetailsKey).value_or(false));
    program_page_->set_start_hint(!store.boolean(kStartHintKey).value_or(false));
    about_page_->set_acknowledged(store.boolean("is_checked").value_or(about_page_->is_acknowledged()));

    // A file that could not be read in full is kept aside before anything writes over it,
    // and the operator reviews the settings before any move: the acknowledgement is void.
    kerf::SettingsFileCheck check = kerf::check_settings_file(settings_file_, store, all_keys());
    for (const QString& name : settings_value_faults(store))
        if (!check.unreadable.contains(name)) check.unreadable << name;
    settings_seen_ = store.content();
    settings_problem_.clear();
    if (check.bad()) {
        // What is not a plain file is neither copied nor written over.
        const QString copy_problem = check.not_plain ? QString() : kerf::keep_bad_copy(settings_file_);
        settings_problem_ = kerf::settings_problem_text(settings_file_, check, copy_problem);
        discard_settings_file_ = check.foreign && !check.not_plain && copy_problem.isEmpty();
        about_page_->set_acknowledged(false);
        tabs_->setCurrentWidget(settings_page_);
        log(settings_problem_, true);
        set_banner(settings_problem_, kerf::kBannerIdle);
    }
    loading_settings_ = false;

    if (const auto report = store.text(kInterruptedKey); report && !report->empty()) {
        const QString text = tr("Kerfplanner was closed during a move: %1")
                                 .arg(QString::fromStdString(*report));
        log(text, true);
        if (settings_problem_.isEmpty()) set_banner(text, kerf::kBannerIdle);
        keep_close_report({});  // said once
    }

    settings_page_->set_scale_position(store.decimal("scale").value_or(0.0));
    // The slider stands at its design value 1 while the window is still unscaled, so a
    // stored 1 moves nothing: apply it all the same.
    if (scale_ != kerf::viewing_scale(settings_page_->scale_position())) apply_viewing_scale();
    settings_page_->show_scale(scale_);
    // An open job the file kept: offered to go on, or said what is wrong with it.
    read_job_offer(store);
}

void kerf::MainWindow::read_run_key_settle(const kerf::IniStore& store) {
    if (const auto settle = kerf::read_run_key_settle(store)) {
        run_keys_->set_settle_time(*settle);
        return;
    }
    run_keys_->set_settle_time(kerf::kDefaultRunKeySettle);
    log(tr("The settings file's %1=%2 is not a number of seconds from 0 to %3: the run keys "
           "wait the usual %4 s after the carriage arrived.")
            .arg(QString::fromLatin1(kerf::kRunKeySettleKey),
                 QString::fromStdString(store.text(kerf::kRunKeySettleKey).value_or(std::string())),
                 QLocale().toString(double(kerf::kMostRunKeySettle.count()) / 1000),
                 QLocale().toString(double(kerf::kDefaultRunKeySettle.count()) / 1000)),
        true);
}

QStringList kerf::MainWindow::settings_value_faults(const kerf::IniStore& store) const {
    QStringList names;
    if (const auto which = store.text("board"); which && *which != "a" && *which != "A" &&
                                                   *which != "b" && *which != "B")
        names << QStringLiteral("board");
    if (const auto text = store.text("scale")) {
        const auto value = kerf::parse_decimal(*text);
        if (value && !(*value >= kerf::TrackBar::kMinimum && *value <= kerf::TrackBar::kMaximum))
            names << QStringLiteral("scale");
    }
    // Each motion setting alone, by the rule that refuses it.
    const auto whole = [this](const char* key) {
        return kerf::field_in(*this, kerf::form_field(key))->integer_value().value;
    };
    const auto decimal = [this](const char* key) {
        return kerf::field_in(*this, kerf::form_field(key))->float_value().value;
    };
    const auto f_min = whole("minfreq");
    const auto f_max = whole("maxfreq");
    const auto ramp = decimal("st_time");
    const auto steps = whole("steps_rev");
    const auto mm = decimal("mm_rev");
    if (f_min && *f_min <= 0) names << QStringLiteral("minfreq");
    if (f_max && (*f_max >= 22050 || (f_min && *f_max <= *f_min))) names << QStringLiteral("maxfreq");
    if (ramp && !(*ramp >= kerf::kMinRampTime)) names << QStringLiteral("st_time");
    if (steps && *steps <= 0) names << QStringLiteral("steps_rev");
    if (mm && (!(*mm > 0) || (steps && *steps > 0 && !(double(*steps) / *mm >= kerf::kLeastStepsPerMm))))
        names << QStringLiteral("mm_rev");
    return names;
}

bool kerf::MainWindow::settings_changed_on_disk() const {
    return kerf::IniStore::current_content(utf8(settings_file_)) != settings_seen_;
}

std::optional<QString> kerf::MainWindow::save_settings(TFrame1** bad, bool overwrite_changed) {
    // Every field is checked before anything is written.
    if (const auto fault = kerf::first_fault(*this)) {
        if (bad) *bad = fault->field;
        return fault->message;
    }
    if (QString fault = travel_fault(); !fault.isEmpty()) {
        if (bad) *bad = kerf::field_in(*this, kerf::form_field("travel"));
        return fault;
    }
    // Settings that no move can use are not kept: the move's own check, with its words.
    if (const kerf::MotionInput motion = motion_settings(); motion.settings) {
        if (const auto fault = kerf::check_motion_settings(*motion.settings)) {
            if (bad) *bad = nullptr;
            return kerf::translated(*fault);
        }
        if (const auto fault =
                kerf::check_steps_per_mm(motion.settings->steps_rev / motion.settings->mm_rev)) {
            if (bad) *bad = kerf::field_in(*this, kerf::form_field("mm_rev"));
            return kerf::translated(*fault);
        }
    }
    try {
        // A fresh account may have no configuration folder yet.
        kerf::ensure_folder(std::filesystem::path(utf8(settings_file_)).parent_path().string());
        kerf::IniStore store(utf8(settings_file_));
        if (!overwrite_changed && !discard_settings_file_ && store.content() != settings_seen_) {
            if (bad) *bad = nullptr;
            return tr("The settings file %1 was changed by another program since Kerfplanner "
                      "read it; Kerfplanner has not written over it. Press \"Save settings\" "
                      "on the Settings tab to replace it with the settings shown (it asks "
                      "first), or restart Kerfplanner to use the file's.")
                .arg(settings_file_);
        }
        // What could not be read is kept in the .bad copy; the file is written anew.
        if (discard_settings_file_) store.clear();
        // A decimal typed with a comma is kept with a point.
        for (const kerf::FormField* key : kerf::stored_fields()) {
            QString text = kerf::field_in(*this, *key)->text();
            if (key->may_be_empty) text = text.trimmed();
            store.set_text(key->key, kerf::decimal_point_text(utf8(text)));
        }
        save_joint_settings(store);
        store.set_decimal("scale", settings_page_->scale_position());
        store.set_boolean("is_checked", about_page_->is_acknowledged());
        write_sound_settings(store);
        // A file without a history gets none until a correction is applied.
        if (!calibration_->history().entries().empty() || store.text("calibration/count"))
            calibration_->history().store(store);
        if (log_details_box_->isChecked() || store.text(kLogDetailsKey))
            store.set_boolean(kLogDetailsKey, log_details_box_->isChecked());
        if (!program_page_->start_hint_shown()) store.set_boolean(kStartHintKey, true);
        store.save();
        settings_seen_ = store.content();
        discard_settings_file_ = false;
    } catch (const std::exception& e) {
        return tr("Cannot write the settings file %1: %2").arg(settings_file_, QString::fromUtf8(e.what()));
    }
    if (const kerf::MotionInput motion = motion_settings(); motion.settings)
        job_->motion_settings_saved(*motion.settings);
    return std::nullopt;
}

QString kerf::MainWindow::travel_fault() const {
    const TFrame1* travel = kerf::field_in(*this, kerf::form_field("travel"));
    if (travel->text().trimmed().isEmpty()) return {};
    const auto value = travel->float_value();
    if (!value) return value.message;
    if (!(*value > 0)) {
        return tr("Carriage travel: type a length above 0, or leave the field empty to move "
                  "without this check (%1 is not above 0)")
            .arg(travel->text().trimmed());
    }
    return {};
}

std::optional<double> kerf::MainWindow::carriage_travel() const {
    const TFrame1* travel = kerf::field_in(*this, kerf::form_field("travel"));
    if (!travel || !travel_fault().isEmpty() || travel->text().trimmed().isEmpty()) return std::nullopt;
    return *travel->float_value();
}

kerf::MotionInput kerf::MainWindow::motion_settings() const { return kerf::read_motion(*this); }

void kerf::MainWindow::save_clicked() {
    if (!discard_settings_file_ && settings_changed_on_disk()) {
        const QString question =
            tr("The settings file %1 was changed by another program since Kerfplanner read it. "
               "Replace it with the settings shown here?")
                .arg(settings_file_);
        if (message_open(question)) return;
        QMessageBox* box = kerf::show_message(
            this, QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No,
            [this](QMessageBox::StandardButton button) {
                if (button == QMessageBox::Yes) save_settings_now(true);
            });
        box->setDefaultButton(QMessageBox::No);
        box->setEscapeButton(QMessageBox::No);
        return;
    }
    save_settings_now(false);
}

void kerf::MainWindow::save_settings_now(bool overwrite_changed) {
    TFrame1* bad = nullptr;
    if (const auto fault = save_settings(&bad, overwrite_changed)) {
        report_error(*fault, bad);
        return;
    }
    kerf::show_message(this, QMessageBox::Information, tr("Settings saved"),
                       QMessageBox::Ok, [this](QMessageBox::StandardButton button) {
                           if (button == QMessageBox::Ok)
                               log(tr("Settings saved"), false);
                       });
}

void kerf::MainWindow::acknowledgement_changed(bool acknowledged) {
    show_job_tabs(acknowledged);
    if (loading_settings_) return;
    // Ticking writes every setting, so the file holds what was acknowledged (and a file that
    // could not be read is replaced by what the operator has reviewed); settings that cannot
    // be kept leave the box unticked. Withdrawing writes the acknowledgement alone.
    if (acknowledged) {
        TFrame1* bad = nullptr;
        if (const auto fault = save_settings(&bad)) {
            loading_settings_ = true;
            about_page_->set_acknowledged(false);
            show_job_tabs(false);
            loading_settings_ = false;
            report_error(*fault, bad);
            return;
        }
        settings_problem_.clear();
        return;
    }
    try {
        kerf::ensure_folder(std::filesystem::path(utf8(settings_file_)).parent_path().string());
        kerf::IniStore store(utf8(settings_file_));
        if (discard_settings_file_) return;  // kept aside; nothing of it is written back
        const bool seen = store.content() == settings_seen_;
        store.set_boolean("is_checked", false);
        store.save();
        if (seen) settings_seen_ = store.content();
    } catch (const std::exception& e) {
        report_error(tr("Cannot write the settings file %1: %2")
                         .arg(settings_file_, QString::fromUtf8(e.what())));
    }
}

void kerf::MainWindow::keep_window_geometry() {
    // Only into a settings file that was read whole: a first start has none yet (Save
    // writes it), and a file that could not be read is not ours to add to.
    if (!isVisible() || isMinimized() || isMaximized() || isFullScreen()) return;
    if (discard_settings_file_ || !settings_problem_.isEmpty() || settings_seen_.empty()) return;
    if (!QFileInfo::exists(settings_file_)) return;
    const std::string text = kerf::window_geometry_text(QRect(pos(), size()));
    try {
        kerf::IniStore store(utf8(settings_file_));
        if (store.text(kWindowGeometryKey).value_or(std::string()) == text) return;
        const bool seen = store.content() == settings_seen_;
        store.set_text(kWindowGeometryKey, text);
        store.save();
        if (seen) settings_seen_ = store.content();
    } catch (const std::exception& e) {
        qWarning("Kerfplanner: %s", e.what());
    }
}

void kerf::MainWindow::keep_close_report(const QString& report) {
    kerf::IniStore store(utf8(settings_file_));
    // Nothing to say and nothing said before: the file stays as it is.
    if (report.isEmpty() && store.text(kInterruptedKey).value_or(std::string()).empty()) return;
    if (discard_settings_file_) return;  // a file that is not ours to write into
    try {
        const bool seen = store.content() == settings_seen_;
        store.set_text(kInterruptedKey, utf8(report));
        store.save();
        if (seen) settings_seen_ = store.content();
    } catch (const std::exception& e) {
        qWarning("Kerfplanner: %s", e.what());
    }
}

void kerf::MainWindow::keep_log_details() { keep_flag(kLogDetailsKey, log_details_box_->isChecked()); }

void kerf::MainWindow::keep_flag(const char* key, bool value) {
    keep_in_file([&](kerf::IniStore& store) {
        if (store.boolean(key) == value) return false;
        store.set_boolean(key, value);
        return true;
    });
}

void kerf::MainWindow::keep_choices() {
    if (loading_settings_) return;
    // The board and the viewing scale come back as the operator left them.
    const std::string board = program_page_->mate_board() ? "b" : "a";
    const double scale = settings_page_->scale_position();
    keep_in_file([&](kerf::IniStore& store) {
        // Each only where it differs from what the next start would read (a missing key
        // reads as its default).
        std::string kept_board = store.text("board").value_or("a");
        for (char& c : kept_board) c = char(std::tolower(static_cast<unsigned char>(c)));
        const bool board_changed = kept_board != board;
        const bool scale_changed = store.decimal("scale").value_or(0.0) != scale;
        if (board_changed) store.set_text("board", board);
        if (scale_changed) store.set_decimal("scale", scale);
        return board_changed || scale_changed;
    });
}

void kerf::MainWindow::keep_in_file(const std::function<bool(kerf::IniStore&)>& change) {
    // Like the window's place: only into a settings file that was read whole.
    if (discard_settings_file_ || !settings_problem_.isEmpty() || settings_seen_.empty()) return;
    if (!QFileInfo::exists(settings_file_)) return;
    try {
        kerf::IniStore store(utf8(settings_file_));
        const bool seen = store.content() == settings_seen_;
        if (!change(store)) return;
        store.save();
        if (seen) settings_seen_ = store.content();
    } catch (const std::exception& e) {
        log(tr("Cannot write the settings file %1: %2").arg(settings_file_, QString::fromUtf8(e.what())), true);
    }
}

void kerf::MainWindow::keep_start_hint_dismissed() { keep_flag(kStartHintKey, true); }
