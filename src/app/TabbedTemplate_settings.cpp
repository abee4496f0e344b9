// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The settings file Kerfplanner.ini and the cache of step-signal WAV files.

#include <QCheckBox>
#include <QFrame>
#include <QMessageBox>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <system_error>

#include "TabbedTemplate.h"
#include "file_paths.h"
#include "frameUnit.h"
#include "ini_store.h"
#include "job_plan.h"
#include "layout_rules.h"
#include "message_dialog.h"
#include "numbers.h"
#include "planner.h"
#include "settings_recovery.h"
#include "tab_control.h"
#include "track_bar.h"
#include "translated_text.h"

namespace {

enum class Kind { Decimal, Whole };

struct Key {
    const char* name;
    TFrame1* Tjoint_form::*field;
    Kind kind;
};

// The text keys in the order in which they are checked and written.
constexpr Key kTextKeys[] = {
    {"saw_width", &Tjoint_form::saw_width, Kind::Decimal},
    {"distance", &Tjoint_form::distance, Kind::Decimal},
    {"pin_width", &Tjoint_form::Pin_width, Kind::Decimal},
    {"cut_width", &Tjoint_form::cut_width, Kind::Decimal},
    {"no_cuts", &Tjoint_form::no_cuts, Kind::Whole},
    {"start_x", &Tjoint_form::start_x, Kind::Decimal},
    {"minfreq", &Tjoint_form::minfreq, Kind::Whole},
    {"maxfreq", &Tjoint_form::maxfreq, Kind::Whole},
    {"steps_rev", &Tjoint_form::steps_rev, Kind::Whole},
    {"mm_rev", &Tjoint_form::mm_rev, Kind::Decimal},
    {"st_time", &Tjoint_form::st_time, Kind::Decimal},
    {"fit", &Tjoint_form::fit, Kind::Decimal},
};

std::string utf8(const QString& text) { return text.toStdString(); }

// The field's number as text, or the message that says why it holds none.
QString field_fault(const TFrame1& field, Kind kind) {
    return kind == Kind::Decimal ? field.float_value().message : field.integer_value().message;
}

// Every key the file should hold, and the kind of its value.
std::vector<kerf::SettingKey> all_keys() {
    // The lengths follow the file's unit; fit came later and may be missing.
    static const std::set<std::string> lengths = {"saw_width", "distance", "pin_width",
                                                  "cut_width", "start_x",  "mm_rev", "fit"};
    std::vector<kerf::SettingKey> keys;
    for (const Key& key : kTextKeys) {
        const std::string name = key.name;
        const kerf::SettingKind kind = key.kind == Kind::Whole  ? kerf::SettingKind::Whole
                                       : lengths.count(name)    ? kerf::SettingKind::Length
                                                                : kerf::SettingKind::Decimal;
        keys.push_back({key.name, kind, name == "fit"});
    }
    keys.push_back({"travel", kerf::SettingKind::Length, true, true});
    keys.push_back({"scale", kerf::SettingKind::Decimal});
    keys.push_back({"is_checked", kerf::SettingKind::Whole});
    return keys;
}

// The report of a move cut short by closing the window, shown at the next start.
constexpr char kInterruptedKey[] = "interrupted_move";

}  // namespace

void Tjoint_form::read_settings(const kerf::IniStore& store) {
    loading_settings_ = true;
    read_joint_settings(store);
    for (const Key& key : kTextKeys) {
        TFrame1* field = this->*key.field;
        field->setText(QString::fromStdString(store.text(key.name).value_or(utf8(field->text()))));
    }
    travel->setText(QString::fromStdString(store.text("travel").value_or(std::string())));
    // The cached files are judged against the settings as they were read.
    if (const kerf::MotionInput motion = motion_settings(); motion.settings)
        job_->motion_settings_loaded(*motion.settings);

    read_sound_settings(store);
    Safety_check->setChecked(store.boolean("is_checked").value_or(Safety_check->isChecked()));

    // A file that could not be read in full is kept aside before anything writes over it,
    // and the operator reviews the settings before any move: the acknowledgement is void.
    kerf::SettingsFileCheck check = kerf::check_settings_file(IniFileName, store, all_keys());
    for (const QString& name : settings_value_faults(store))
        if (!check.unreadable.contains(name)) check.unreadable << name;
    settings_seen_ = store.content();
    settings_problem.clear();
    if (check.bad()) {
        // What is not a plain file is neither copied nor written over.
        const QString copy_problem = check.not_plain ? QString() : kerf::keep_bad_copy(IniFileName);
        settings_problem = kerf::settings_problem_text(IniFileName, check, copy_problem);
        discard_settings_file_ = check.foreign && !check.not_plain && copy_problem.isEmpty();
        Safety_check->setChecked(false);
        TabControl1->setCurrentWidget(TabItem2);
        log(settings_problem, true);
        set_banner(settings_problem, kerf::kBannerIdle);
    }
    loading_settings_ = false;

    if (const auto report = store.text(kInterruptedKey); report && !report->empty()) {
        const QString text = tr("Kerfplanner was closed during a move: %1")
                                 .arg(QString::fromStdString(*report));
        log(text, true);
        if (settings_problem.isEmpty()) set_banner(text, kerf::kBannerIdle);
        keep_close_report({});  // said once
    }

    TrackBar1->setValue(store.decimal("scale").value_or(0.0));
    // The slider stands at its design value 1 while the window is still unscaled, so a
    // stored 1 moves nothing: apply it all the same.
    if (thescale != kerf::viewing_scale(TrackBar1->value())) TrackBar1Tracking();
}

QStringList Tjoint_form::settings_value_faults(const kerf::IniStore& store) const {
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
    const auto whole = [](TFrame1* f) { return f->integer_value().value; };
    const auto decimal = [](TFrame1* f) { return f->float_value().value; };
    const auto f_min = whole(minfreq);
    const auto f_max = whole(maxfreq);
    const auto ramp = decimal(st_time);
    const auto steps = whole(steps_rev);
    const auto mm = decimal(mm_rev);
    if (f_min && *f_min <= 0) names << QStringLiteral("minfreq");
    if (f_max && (*f_max >= 22050 || (f_min && *f_max <= *f_min))) names << QStringLiteral("maxfreq");
    if (ramp && !(*ramp >= kerf::kMinRampTime)) names << QStringLiteral("st_time");
    if (steps && *steps <= 0) names << QStringLiteral("steps_rev");
    if (mm && (!(*mm > 0) || (steps && *steps > 0 && !(double(*steps) / *mm >= kerf::kLeastStepsPerMm))))
        names << QStringLiteral("mm_rev");
    return names;
}

bool Tjoint_form::settings_changed_on_disk() const {
    return kerf::IniStore::current_content(utf8(IniFileName)) != settings_seen_;
}

std::optional<QString> Tjoint_form::save_settings(TFrame1** bad, bool overwrite_changed) {
    // Every field is checked before anything is written.
    for (const Key& key : kTextKeys) {
        if (QString fault = field_fault(*(this->*key.field), key.kind); !fault.isEmpty()) {
            if (bad) *bad = this->*key.field;
            return fault;
        }
    }
    if (QString fault = travel_fault(); !fault.isEmpty()) {
        if (bad) *bad = travel;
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
            if (bad) *bad = mm_rev;
            return kerf::translated(*fault);
        }
    }
    try {
        // A fresh account may have no configuration folder yet.
        kerf::ensure_folder(std::filesystem::path(utf8(IniFileName)).parent_path().string());
        kerf::IniStore store(utf8(IniFileName));
        if (!overwrite_changed && !discard_settings_file_ && store.content() != settings_seen_) {
            if (bad) *bad = nullptr;
            return tr("The settings file %1 was changed by another program since Kerfplanner "
                      "read it; Kerfplanner has not written over it. Press \"Save settings\" "
                      "on the Settings tab to replace it with the settings shown (it asks "
                      "first), or restart Kerfplanner to use the file's.")
                .arg(IniFileName);
        }
        // What could not be read is kept in the .bad copy; the file is written anew.
        if (discard_settings_file_) store.clear();
        // A decimal typed with a comma is kept with a point.
        for (const Key& key : kTextKeys)
            store.set_text(key.name, kerf::decimal_point_text(utf8((this->*key.field)->text())));
        store.set_text("travel", kerf::decimal_point_text(utf8(travel->text().trimmed())));
        save_joint_settings(store);
        store.set_decimal("scale", TrackBar1->value());
        store.set_boolean("is_checked", Safety_check->isChecked());
        write_sound_settings(store);
        store.save();
        settings_seen_ = store.content();
        discard_settings_file_ = false;
    } catch (const std::exception& e) {
        return tr("Cannot write the settings file %1: %2").arg(IniFileName, QString::fromUtf8(e.what()));
    }
    if (const kerf::MotionInput motion = motion_settings(); motion.settings)
        job_->motion_settings_saved(*motion.settings);
    return std::nullopt;
}

QString Tjoint_form::travel_fault() const {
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

std::optional<double> Tjoint_form::carriage_travel() const {
    if (!travel || !travel_fault().isEmpty() || travel->text().trimmed().isEmpty()) return std::nullopt;
    return *travel->float_value();
}

kerf::MotionInput Tjoint_form::motion_settings() const {
    kerf::MotionSettings settings;
    const auto whole = minfreq->integer_value();
    if (!whole) return {std::nullopt, whole.message};
    settings.f_min = *whole;
    const auto most = maxfreq->integer_value();
    if (!most) return {std::nullopt, most.message};
    settings.f_max = *most;
    const auto ramp = st_time->float_value();
    if (!ramp) return {std::nullopt, ramp.message};
    settings.t_ramp = *ramp;
    const auto steps = steps_rev->integer_value();
    if (!steps) return {std::nullopt, steps.message};
    settings.steps_rev = *steps;
    const auto mm = mm_rev->float_value();
    if (!mm) return {std::nullopt, mm.message};
    settings.mm_rev = *mm;
    return {settings, {}};
}

void Tjoint_form::SavesetClick() {
    if (!discard_settings_file_ && settings_changed_on_disk()) {
        const QString question =
            tr("The settings file %1 was changed by another program since Kerfplanner read it. "
               "Replace it with the settings shown here?")
                .arg(IniFileName);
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

void Tjoint_form::save_settings_now(bool overwrite_changed) {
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

void Tjoint_form::save_acknowledgement() {
    if (loading_settings_) return;
    // Ticking writes every setting, so the file holds what was acknowledged (and a file that
    // could not be read is replaced by what the operator has reviewed); settings that cannot
    // be kept leave the box unticked. Withdrawing writes the acknowledgement alone.
    if (Safety_check->isChecked()) {
        TFrame1* bad = nullptr;
        if (const auto fault = save_settings(&bad)) {
            loading_settings_ = true;
            Safety_check->setChecked(false);
            Safety_checkChange();
            loading_settings_ = false;
            report_error(*fault, bad);
            return;
        }
        settings_problem.clear();
        return;
    }
    try {
        kerf::ensure_folder(std::filesystem::path(utf8(IniFileName)).parent_path().string());
        kerf::IniStore store(utf8(IniFileName));
        if (discard_settings_file_) return;  // kept aside; nothing of it is written back
        const bool seen = store.content() == settings_seen_;
        store.set_boolean("is_checked", false);
        store.save();
        if (seen) settings_seen_ = store.content();
    } catch (const std::exception& e) {
        report_error(tr("Cannot write the settings file %1: %2")
                         .arg(IniFileName, QString::fromUtf8(e.what())));
    }
}

void Tjoint_form::keep_close_report(const QString& report) {
    kerf::IniStore store(utf8(IniFileName));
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
