// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "job_form.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "frameUnit.h"

namespace kerf {

namespace {

// The captions are translated in the window's context.
constexpr char kContext[] = "kerf::MainWindow";

using U = FieldUnit;
using R = FieldRole;

// The one list of the fields. On each page from top to bottom: the Program tab, the joint's
// bar, the Move tab, the Settings tab.
const FormField kFields[] = {
    {"saw_width", 0, "saw_width", QT_TRANSLATE_NOOP("kerf::MainWindow", "Saw width (mm)"), U::Length, "3.2",
     R::Job, &JobInputs::saw_width},
    {"start_x", 5, "start_x", QT_TRANSLATE_NOOP("kerf::MainWindow", "Start position (mm)"), U::Length, "0",
     R::Job, &JobInputs::start_x},
    {"no_cuts", 4, "no_cuts", QT_TRANSLATE_NOOP("kerf::MainWindow", "Number of cuts"), U::Whole, "2", R::Job,
     nullptr, &JobInputs::cuts},
    {"pin_width", 2, "Pin_width", QT_TRANSLATE_NOOP("kerf::MainWindow", "Pin width (mm)"), U::Length, "10",
     R::Job, &JobInputs::pin_width},
    {"cut_width", 3, "cut_width", QT_TRANSLATE_NOOP("kerf::MainWindow", "Cut width (mm)"), U::Length, "10",
     R::Job, &JobInputs::cut_width},
    {"fit", 11, "fit", QT_TRANSLATE_NOOP("kerf::MainWindow", "Fit (mm)"), U::Length, "0", R::Job, &JobInputs::fit,
     nullptr, nullptr, true, true},
    {"distance", 1, "distance", QT_TRANSLATE_NOOP("kerf::MainWindow", "Distance to move (mm)"), U::Length, "100",
     R::Move},
    {"minfreq", 6, "minfreq", QT_TRANSLATE_NOOP("kerf::MainWindow", "Minimum frequency (steps/sec.)"), U::Whole,
     "50", R::Motion, nullptr, nullptr, &MotionSettings::f_min},
    {"st_time", 10, "st_time", QT_TRANSLATE_NOOP("kerf::MainWindow", "Time to reach max. frequency (sec.)"),
     U::Decimal, "0.1", R::Motion, nullptr, nullptr, &MotionSettings::t_ramp},
    {"steps_rev", 8, "steps_rev",
     QT_TRANSLATE_NOOP("kerf::MainWindow", "Step motor driver dipswitch setting (steps/rev.)"), U::Whole,
     "5000", R::Motion, nullptr, nullptr, &MotionSettings::steps_rev},
    {"mm_rev", 9, "mm_rev", QT_TRANSLATE_NOOP("kerf::MainWindow", "Spindle advancement (mm/ rev.)"), U::Length,
     "5", R::Motion, nullptr, nullptr, &MotionSettings::mm_rev},
    {"maxfreq", 7, "maxfreq", QT_TRANSLATE_NOOP("kerf::MainWindow", "Maximum frequency (steps/sec.)"), U::Whole,
     "10000", R::Motion, nullptr, nullptr, &MotionSettings::f_max},
    // The design text 600 is the example of its messages.
    {"travel", 12, "travel", QT_TRANSLATE_NOOP("kerf::MainWindow", "Carriage travel (mm, empty: not checked)"),
     U::Length, "600", R::Setting, nullptr, nullptr, nullptr, true, false, true},
};

// What each field measures and from where, as its tooltip says (untranslated).
struct FieldHelp {
    // The settings key of the field the text belongs to; help_text matches it against
    // FormField::key with strcmp.
    const char* key;
    // Marked with QT_TRANSLATE_NOOP only, so it stays untranslated here and help_text translates
    // it in kContext at run time.
    const char* text;
};
// Looked up by key, not by position, so the rows need not follow the order of kFields; a field
// with no row here gets an empty tooltip.
const FieldHelp kHelp[] = {
    {"saw_width", QT_TRANSLATE_NOOP("kerf::MainWindow",
        "The width of the kerf the blade cuts: measure a cut in scrap, not the blade's label. "
        "Every slot is cut in passes of at most this width.")},
    {"start_x", QT_TRANSLATE_NOOP("kerf::MainWindow",
        "From the job's origin (where the carriage stands when you press Start, the kerf's "
        "left side on the board's reference edge) to the left side of the first slot.")},
    {"no_cuts", QT_TRANSLATE_NOOP("kerf::MainWindow",
        "How many slots board A gets. Board B, the mate, gets its slots where board A has "
        "its fingers.")},
    {"pin_width", QT_TRANSLATE_NOOP("kerf::MainWindow",
        "The width of a finger: the wood left standing between two slots, from the right "
        "side of one slot to the left side of the next.")},
    {"cut_width", QT_TRANSLATE_NOOP("kerf::MainWindow",
        "The width of a slot, from its left side to its right side. A slot wider than the "
        "saw is cut in several passes.")},
    {"fit", QT_TRANSLATE_NOOP("kerf::MainWindow",
        "The play between a finger and the slot it goes into: every slot of either board is "
        "cut half the fit wider, a quarter on each side. 0 makes the joint as drawn.")},
    {"distance", QT_TRANSLATE_NOOP("kerf::MainWindow",
        "How far the carriage moves from where it stands now when you press Start on this "
        "tab. The direction is set with the switch on the machine, not here.")},
    {"minfreq", QT_TRANSLATE_NOOP("kerf::MainWindow",
        "Motor steps per second at the start and at the end of every move: low enough for "
        "the motor to start the carriage without losing a step.")},
    {"st_time", QT_TRANSLATE_NOOP("kerf::MainWindow",
        "Seconds from the minimum to the maximum frequency at the start of a move (and back "
        "at its end): longer for a heavy carriage.")},
    {"steps_rev", QT_TRANSLATE_NOOP("kerf::MainWindow",
        "Motor steps per revolution of the lead screw, as set on the motor driver's "
        "switches (microsteps included).")},
    {"mm_rev", QT_TRANSLATE_NOOP("kerf::MainWindow",
        "How far the carriage moves per revolution of the lead screw. A screw that moves a "
        "little more or less than its label says is corrected here.")},
    {"maxfreq", QT_TRANSLATE_NOOP("kerf::MainWindow",
        "Motor steps per second while the carriage cruises; below 22050 (half the sound "
        "card's 44100 samples per second).")},
    {"travel", QT_TRANSLATE_NOOP("kerf::MainWindow",
        "How far the carriage can move from one end to the other: a job that would run past "
        "it is refused before the first move. Empty: not checked.")},
};

// The field's number (a length in mm), or its message.
Checked<double> value_of(const TFrame1& frame, FieldUnit unit) {
    // Length and Decimal fields are both read as a decimal; only Whole fields go through
    // integer_value, whose number is widened to double so every caller handles one type.
    if (unit != FieldUnit::Whole) return frame.float_value();
    const auto whole = frame.integer_value();
    // The frame's own message is passed on unchanged, so the operator sees the frame's wording and
    // not a second one made here.
    if (!whole) return {std::nullopt, whole.message};
    return {double(*whole), {}};
}

}  // namespace

// A span over the static table: it stays valid for the program's whole run and keeps the table's
// page order.
std::span<const FormField> form_fields() { return kFields; }

// Linear search by settings key over the thirteen rows of kFields.
const FormField& form_field(const char* key) {
    for (const FormField& field : kFields)
        if (std::strcmp(field.key, key) == 0) return field;
    // An unknown key is a programming error and not the operator's, hence logic_error; e.g.
    // form_field("speed") throws with the text "no form field speed".
    throw std::logic_error(std::string("no form field ") + key);
}

// The caption is translated on each call, so a caption fetched after a translator is installed
// comes out in that language.
QString caption(const FormField& field) {
    return QCoreApplication::translate(kContext, field.caption);
}

// Uses the same context as the captions, so one translation context covers both; returns an empty
// string when kHelp has no row for the field's key.
QString help_text(const FormField& field) {
    for (const FieldHelp& help : kHelp)
        if (std::strcmp(help.key, field.key) == 0) return QCoreApplication::translate(kContext, help.text);
    return {};
}

// The frame gets the field's object name so that field_in can find it again later under any
// ancestor; the design text is its first content.
TFrame1* make_field(const FormField& field, QWidget* parent) {
    auto* frame = new TFrame1(QString::fromLatin1(field.object_name), caption(field),
                              QString::fromLatin1(field.design_text), parent);
    frame->setToolTip(help_text(field));
    // A field that may be empty starts blank instead of showing its design text; e.g. travel shows
    // nothing although 600 is its design value.
    if (field.may_be_empty) frame->setText(QString());
    return frame;
}

// Null when no frame of that object name lies under form, e.g. when form is a single page that
// lacks the field.
TFrame1* field_in(const QWidget& form, const FormField& field) {
    return form.findChild<TFrame1*>(QString::fromLatin1(field.object_name));
}

// A field of role whose frame is absent from form is skipped, so the vector can hold fewer frames
// than the table has rows of that role.
std::vector<TFrame1*> fields_in(const QWidget& form, FieldRole role) {
    std::vector<TFrame1*> frames;
    for (const FormField& field : kFields)
        if (field.role == role)
            if (TFrame1* frame = field_in(form, field)) frames.push_back(frame);
    return frames;
}

// stable_sort would keep the table's order among equal positions; the positions in kFields run 0
// to 12 without repeats, so saw_width comes first, then distance, then pin_width.
std::vector<const FormField*> stored_fields() {
    std::vector<const FormField*> fields;
    for (const FormField& field : kFields) fields.push_back(&field);
    std::stable_sort(fields.begin(), fields.end(), [](const FormField* a, const FormField* b) {
        return a->file_position < b->file_position;
    });
    return fields;
}

// Decimal is the fallback: a unit other than Whole or Length, such as that of st_time, maps to
// SettingKind::Decimal.
std::vector<SettingKey> stored_keys() {
    std::vector<SettingKey> keys;
    for (const FormField* stored : stored_fields()) {
        const FormField& field = *stored;
        const SettingKind kind = field.unit == FieldUnit::Whole    ? SettingKind::Whole
                                 : field.unit == FieldUnit::Length ? SettingKind::Length
                                                                   : SettingKind::Decimal;
        // Each key carries the field's optional_key and may_be_empty flags alongside the kind of
        // its value.
        keys.push_back({field.key, kind, field.optional_key, field.may_be_empty});
    }
    return keys;
}

// Unlike read_motion, this reads every Job field even after a fault, so the operator gets one
// message per bad field in table order.
JobRead read_job(const QWidget& form) {
    JobRead read;
    JobInputs in;
    for (const FormField& field : kFields) {
        if (field.role != FieldRole::Job) continue;
        TFrame1* frame = field_in(form, field);
        // A Job field whose frame is not under form leaves its member at the default of JobInputs.
        if (!frame) continue;
        const Checked<double> value = value_of(*frame, field.unit);
        if (!value) {
            read.faults.push_back({frame, value.message});
            continue;
        }
        // A row sets at most its decimal or its whole member; no_cuts is the only row with a whole
        // member.
        if (field.decimal) in.*field.decimal = *value;
        // The double came from integer_value, so this conversion drops no fraction.
        if (field.whole) in.*field.whole = std::int32_t(*value);
    }
    const auto* board = form.findChild<QComboBox*>(QStringLiteral("board"));
    // Index 1 of the board combo means board B; any other index, or a form without the combo,
    // gives board A.
    in.board = board && board->currentIndex() == 1 ? Board::b : Board::a;
    const auto* units = form.findChild<QComboBox*>(QStringLiteral("units"));
    // Index 1 of the units combo means inches; any other index, or no combo at all, gives
    // millimetres.
    in.unit = units && units->currentIndex() == 1 ? LengthUnit::inch : LengthUnit::mm;
    // Board and unit are read even when fields failed, but inputs is set only by a read without
    // faults.
    if (read.faults.empty()) read.inputs = in;
    return read;
}

// Stops at the first field that holds no number and returns only its message; fields whose frame
// is absent keep the defaults of MotionSettings.
MotionInput read_motion(const QWidget& form) {
    MotionSettings settings;
    for (const FormField& field : kFields) {
        // Only Motion rows with a member pointer are read, so the travel Setting row and the Move
        // distance are left out.
        if (field.role != FieldRole::Motion || !field.motion) continue;
        TFrame1* frame = field_in(form, field);
        if (!frame) continue;
        const Checked<double> value = value_of(*frame, field.unit);
        if (!value) return {std::nullopt, value.message};
        settings.*field.motion = *value;
    }
    return {settings, {}};
}

// Checks the fields of every role in table order, so a fault on a later page is returned only when
// every earlier field reads cleanly.
std::optional<FieldFault> first_fault(const QWidget& form) {
    for (const FormField& field : kFields) {
        TFrame1* frame = field_in(form, field);
        // A blank field that may be empty means "not set" and is no fault; travel left blank
        // passes, while travel with text that float_value refuses is returned.
        if (!frame || (field.may_be_empty && frame->text().trimmed().isEmpty())) continue;
        if (const Checked<double> value = value_of(*frame, field.unit); !value)
            return FieldFault{frame, value.message};
    }
    return std::nullopt;
}

}  // namespace kerf
