// The settings file Kerfplanner.ini and the cache of step-signal WAV files.

#include <QCheckBox>
#include <QFrame>
#include <QMessageBox>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "TabbedTemplate.h"
#include "file_paths.h"
#include "frameUnit.h"
#include "ini_store.h"
#include "layout_rules.h"
#include "message_dialog.h"
#include "track_bar.h"

namespace {

enum class Kind { Decimal, Whole };

struct Key {
    const char* name;
    TFrame1* Tjoint_form::*field;
    Kind kind;
};

// The eleven text keys in the order in which they are checked and written.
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
};

std::string utf8(const QString& text) { return text.toStdString(); }

// The field's number as text, or the message that says why it holds none.
QString field_fault(const TFrame1& field, Kind kind) {
    return kind == Kind::Decimal ? field.float_value().message : field.integer_value().message;
}

}  // namespace

void Tjoint_form::read_settings(const kerf::IniStore& store) {
    for (const Key& key : kTextKeys) {
        TFrame1* field = this->*key.field;
        field->setText(QString::fromStdString(store.text(key.name).value_or(utf8(field->text()))));
    }
    // The cached files are judged against the settings as they were read.
    if (const kerf::MotionInput motion = motion_settings(); motion.settings)
        job_->motion_settings_loaded(*motion.settings);

    read_sound_settings(store);
    Safety_check->setChecked(store.boolean("is_checked").value_or(Safety_check->isChecked()));
    Safety_Panel->setVisible(!Safety_check->isChecked());

    TrackBar1->setValue(store.decimal("scale").value_or(0.0));
    // The slider stands at its design value 1 while the window is still unscaled, so a
    // stored 1 moves nothing: apply it all the same.
    if (thescale != kerf::viewing_scale(TrackBar1->value())) TrackBar1Tracking();
}

std::optional<QString> Tjoint_form::save_settings() {
    // Every field is checked before anything is written.
    for (const Key& key : kTextKeys) {
        if (QString fault = field_fault(*(this->*key.field), key.kind); !fault.isEmpty())
            return fault;
    }
    try {
        // A fresh account may have no configuration folder yet.
        kerf::ensure_folder(std::filesystem::path(utf8(IniFileName)).parent_path().string());
        kerf::IniStore store(utf8(IniFileName));
        for (const Key& key : kTextKeys) store.set_text(key.name, utf8((this->*key.field)->text()));
        store.set_decimal("scale", TrackBar1->value());
        store.set_boolean("is_checked", Safety_check->isChecked());
        write_sound_settings(store);
        store.save();
    } catch (const std::exception& e) {
        return QStringLiteral("Cannot write the settings file ") + IniFileName +
               QStringLiteral(": ") + QString::fromUtf8(e.what());
    }
    if (const kerf::MotionInput motion = motion_settings(); motion.settings)
        job_->motion_settings_saved(*motion.settings);
    return std::nullopt;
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
    if (const auto fault = save_settings()) {
        report_error(*fault);
        return;
    }
    kerf::show_message(this, QMessageBox::Information, QStringLiteral("Settings saved"),
                       QMessageBox::Ok, [this](QMessageBox::StandardButton button) {
                           if (button == QMessageBox::Ok)
                               log(QStringLiteral("Settings saved"), false);
                       });
}
