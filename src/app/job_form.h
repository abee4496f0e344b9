// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The form model: every entry field the window shows and the settings file keeps, in one
// table (settings key, object name, caption, unit kind, design value, where its value goes).
// Reading the form gives a job's inputs or the motion settings, or one message per field
// that holds no number; the settings file, the drawing, the cut list and a run all read
// the fields through it. A new job field is one row here and one member of JobInputs.

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "job_controller.h"
#include "job_plan.h"
#include "settings_recovery.h"

class QWidget;
class TFrame1;

namespace kerf {

// The motion settings as the form has them: the numbers, or why they cannot be used.
struct MotionInput {
    std::optional<MotionSettings> settings;
    QString fault;
};

// What a field's text holds.
enum class FieldUnit {
    Length,   // a decimal length in the unit of the Settings tab
    Decimal,  // a decimal number of its own unit
    Whole,    // a whole number
};

// Where a field's value goes.
enum class FieldRole {
    Job,     // a job's input (the Program tab and the joint's bar)
    Move,    // the distance of a manual move
    Motion,  // the motion settings (the Settings tab)
    Setting, // another setting of the machine (the Settings tab)
};

struct FormField {
    const char* key;          // in the settings file
    int file_position;        // where the key stands in a new settings file (0 first)
    const char* object_name;  // the entry frame's object name
    const char* caption;      // untranslated; caption() gives the operator's words
    FieldUnit unit;
    const char* design_text;  // the value of a new settings file, and the messages' example
    FieldRole role;
    double JobInputs::*decimal = nullptr;        // a job field's value
    std::int32_t JobInputs::*whole = nullptr;    // a job field's whole value
    double MotionSettings::*motion = nullptr;    // a motion setting's value
    bool optional_key = false;  // a settings file of an earlier version may lack it
    bool on_joint_bar = false;  // shown on the bar above the drawing, not in the page's column
    bool may_be_empty = false;  // empty means "not set"; it starts empty
};

// Every field, in the order the operator reads them page by page; their faults are told
// in this order.
std::span<const FormField> form_fields();
// The field with this settings key; it must exist.
const FormField& form_field(const char* key);
// The caption in the operator's language.
QString caption(const FormField& field);

// What the field measures and from where, in the operator's language (its tooltip).
QString help_text(const FormField& field);
// Makes the entry frame of field (caption, design value, object name) under parent.
TFrame1* make_field(const FormField& field, QWidget* parent);
// The entry frame of field inside form (found by its object name), or null.
TFrame1* field_in(const QWidget& form, const FormField& field);
// The entry frames of the fields of role, in the table's order.
std::vector<TFrame1*> fields_in(const QWidget& form, FieldRole role);

// The fields in the order in which the settings file holds their keys.
std::vector<const FormField*> stored_fields();
// The settings file's keys of the fields, in that order, with the kind of each value.
std::vector<SettingKey> stored_keys();

// A field whose text is not the number it should hold.
struct FieldFault {
    TFrame1* field = nullptr;
    QString message;  // field_messages.h's wording
};

// The job's inputs, or the faults of the fields that hold no number (none then).
struct JobRead {
    std::optional<JobInputs> inputs;
    std::vector<FieldFault> faults;
};
// Reads the job's fields and the board and unit choices ("board", "units") of form.
JobRead read_job(const QWidget& form);

// The motion settings of form's fields, or why they cannot be used (the first fault).
MotionInput read_motion(const QWidget& form);

// The fault of the first field of form, in the table's order, that holds no number.
std::optional<FieldFault> first_fault(const QWidget& form);

}  // namespace kerf
