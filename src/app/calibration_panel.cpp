// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "calibration_panel.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "job_plan.h"
#include "message_dialog.h"
#include "push_button.h"
#include "scroll_page.h"
#include "translated_text.h"

namespace kerf {

namespace {

// Any width the layout gives; a text too long for one line wraps and its row grows, at the
// height it needs at the width it has (so the height follows every change of the scale).
QSizePolicy wrapping_policy() {
    // Ignored lets the layout give any width without regard to the text's own width;
    // height-for-width makes the row as tall as the wrapped text needs at that width.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    return policy;
}

// Notes are selectable so the operator can copy a result or a refusal.
QLabel* note_label(QWidget* parent, const char* name) {
    auto* label = named(new QLabel(parent), name);
    label->setWordWrap(true);
    label->setSizePolicy(wrapping_policy());
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// A caption that wraps and gives way to the fields (the page never gets wider than the
// window, at any viewing scale).
QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setSizePolicy(wrapping_policy());
    return label;
}

// A part of the flow: a frame under a heading that wraps (a group box's title would not).
QFrame* section(QWidget* parent, const char* name, const QString& heading, QGridLayout** grid) {
    // The heading takes row 0 across three columns; callers put their rows from 1 on, and the grid
    // comes back to them through the pointer.
    auto* frame = named(new QFrame(parent), name);
    frame->setFrameShape(QFrame::StyledPanel);
    *grid = new QGridLayout(frame);
    QLabel* title = caption(heading, frame);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    (*grid)->addWidget(title, 0, 0, 1, 3);
    return frame;
}

// The field shrinks to 40 pixels at least and never claims a width of its own; its height stays
// fixed.
QLineEdit* entry(QWidget* parent, const char* name, const QString& text = {}) {
    auto* edit = named(new QLineEdit(text, parent), name);
    edit->setMinimumWidth(40);
    edit->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return edit;
}

// A key not named here is shown as the key itself.
QString setting_name(const std::string& key) {
    if (key == kLeadScrewKey) return CalibrationPanel::tr("Lead-screw advance per revolution");
    if (key == kSawWidthKey) return CalibrationPanel::tr("Saw width");
    if (key == kFitKey) return CalibrationPanel::tr("Fit");
    return QString::fromStdString(key);
}

}  // namespace

// The three sections are built in flow order under the units note; set_length_unit() then writes
// that note and the test-cut text, and show_history() puts the list and the undo button in step
// with history_.
CalibrationPanel::CalibrationPanel(Host host, QWidget* parent)
    : QGroupBox(tr("Calibration from a test cut"), parent), host_(std::move(host)) {
    setObjectName(QStringLiteral("calibration"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 6);
    units_note_ = note_label(this, "calibunits");
    layout->addWidget(units_note_);
    create_lead_screw();
    create_test_cut();
    create_history();
    set_length_unit(LengthUnit::mm);
    show_history();
}

void CalibrationPanel::create_lead_screw() {
    QGridLayout* grid = nullptr;
    QFrame* box = section(this, "caliblead", tr("1. Lead screw: move a measured distance"), &grid);
    grid->addWidget(caption(tr("Distance to move"), box), 1, 0);
    // The starting distance, read in whatever unit is current.
    distance_ = entry(box, "calibdistance", QStringLiteral("100"));
    grid->addWidget(distance_, 1, 1);
    move_button_ = named(new PushButton(tr("Move"), box), "calibmove");
    grid->addWidget(move_button_, 1, 2);
    moved_ = note_label(box, "calibmoved");
    moved_->setText(tr("Mark where the carriage stands, then move it. The direction switch "
                       "decides which way it goes."));
    grid->addWidget(moved_, 2, 0, 1, 3);
    grid->addWidget(caption(tr("Distance measured"), box), 3, 0);
    measured_ = entry(box, "calibmeasured");
    grid->addWidget(measured_, 3, 1);
    lead_check_ = named(new PushButton(tr("Correct"), box), "calibleadcheck");
    grid->addWidget(lead_check_, 3, 2);
    lead_result_label_ = note_label(box, "calibleadresult");
    grid->addWidget(lead_result_label_, 4, 0, 1, 2);
    lead_apply_ = named(new PushButton(tr("Apply"), box), "calibleadapply");
    grid->addWidget(lead_apply_, 4, 2);
    // Captions get three parts of the spare width to the fields' two, and both shrink when the
    // window narrows.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    layout()->addWidget(box);

    connect(move_button_, &QPushButton::clicked, this, [this] { move_clicked(); });
    connect(lead_check_, &QPushButton::clicked, this, [this] { lead_check_clicked(); });
    connect(lead_apply_, &QPushButton::clicked, this, [this] { lead_apply_clicked(); });
    // A new measured value makes the shown correction stale, so it is dropped and Apply is
    // disabled until Correct runs again.
    connect(measured_, &QLineEdit::textEdited, this, [this] { forget_lead_result(); });
    connect(measured_, &QLineEdit::returnPressed, this, [this] { lead_check_clicked(); });
    // Apply starts disabled, as no correction exists yet.
    forget_lead_result();
}

void CalibrationPanel::create_test_cut() {
    QGridLayout* grid = nullptr;
    QFrame* box = section(this, "calibjoint", tr("2. Saw width and fit: measure a test slot pair"), &grid);
    test_cut_ = note_label(box, "calibtestcut");
    grid->addWidget(test_cut_, 1, 0, 1, 3);
    grid->addWidget(caption(tr("Slot width measured"), box), 2, 0);
    slot_ = entry(box, "calibslot");
    grid->addWidget(slot_, 2, 1);
    grid->addWidget(caption(tr("Finger width measured"), box), 3, 0);
    finger_ = entry(box, "calibfinger");
    grid->addWidget(finger_, 3, 1);
    grid->addWidget(caption(tr("Too tight by (negative: too loose by)"), box), 4, 0);
    tight_by_ = entry(box, "calibtight");
    grid->addWidget(tight_by_, 4, 1);
    joint_check_ = named(new PushButton(tr("Correct"), box), "calibjointcheck");
    grid->addWidget(joint_check_, 4, 2);
    joint_result_label_ = note_label(box, "calibjointresult");
    grid->addWidget(joint_result_label_, 5, 0, 1, 2);
    joint_apply_ = named(new PushButton(tr("Apply"), box), "calibjointapply");
    grid->addWidget(joint_apply_, 5, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    layout()->addWidget(box);

    connect(joint_check_, &QPushButton::clicked, this, [this] { joint_check_clicked(); });
    connect(joint_apply_, &QPushButton::clicked, this, [this] { joint_apply_clicked(); });
    // Editing any of the three fields drops the joint result; Return in any of them computes it
    // again.
    for (QLineEdit* edit : {slot_, finger_, tight_by_}) {
        connect(edit, &QLineEdit::textEdited, this, [this] { forget_joint_result(); });
        connect(edit, &QLineEdit::returnPressed, this, [this] { joint_check_clicked(); });
    }
    forget_joint_result();
}

void CalibrationPanel::create_history() {
    QGridLayout* grid = nullptr;
    QFrame* box = section(this, "calibhistorybox", tr("3. Corrections applied"), &grid);
    history_list_ = named(new QListWidget(box), "calibhistory");
    history_list_->setMaximumHeight(90);
    history_list_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    history_list_->setWordWrap(true);
    grid->addWidget(history_list_, 1, 0, 2, 2);
    undo_ = named(new PushButton(tr("Undo the latest"), box), "calibundo");
    grid->addWidget(undo_, 1, 2, Qt::AlignTop);
    history_note_ = note_label(box, "calibhistorynote");
    // Shown by show_history() only when the history reports a problem.
    history_note_->hide();
    grid->addWidget(history_note_, 3, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    layout()->addWidget(box);
    connect(undo_, &QPushButton::clicked, this, [this] { undo_clicked(); });
}

void CalibrationPanel::set_length_unit(LengthUnit unit) {
    // Example: 100 in millimetres becomes about 3.937 in inches, in whatever digits format_length
    // gives; text that does not parse stays as typed.
    if (unit != unit_) {
        // The distance to move stays the same length in the other unit.
        if (const auto value = parse_length(distance_->text().toStdString(), unit_))
            distance_->setText(QString::fromStdString(format_length(from_mm(to_mm(*value, unit_), unit), unit)));
        // Measured values belong to the old unit and any result was shown in it, so both are
        // thrown away rather than converted.
        for (QLineEdit* edit : {measured_, slot_, finger_, tight_by_}) edit->clear();
        forget_lead_result();
        forget_joint_result();
    }
    unit_ = unit;
    units_note_->setText(tr("Lengths in %1. Nothing changes until you press Apply.")
                             .arg(QString::fromLatin1(unit_name(unit))));
    show_history();
    refresh_test_cut();
}

// Replaces the whole history and redraws the list and the undo button at once.
void CalibrationPanel::set_history(CalibrationHistory history) {
    history_ = std::move(history);
    show_history();
}

// During a calibration move the Move button turns into Stop and stays usable; every other field
// and button works only when idle, and each Apply also needs a computed result.
void CalibrationPanel::show_run(bool calibration_move, bool idle) {
    moving_ = calibration_move;
    move_button_->setText(calibration_move ? tr("Stop") : tr("Move"));
    move_button_->setEnabled(calibration_move || idle);
    for (QWidget* w : std::initializer_list<QWidget*>{distance_, measured_, lead_check_, slot_, finger_,
                                                      tight_by_, joint_check_})
        w->setEnabled(idle);
    lead_apply_->setEnabled(idle && lead_result_.has_value());
    joint_apply_->setEnabled(idle && joint_result_.has_value());
    // Undo is refused while history_.damaged() reports anything.
    undo_->setEnabled(idle && !history_.entries().empty() && history_.damaged().empty());
}

// Lengths in messages follow the current unit.
QString CalibrationPanel::length_text(double mm) const {
    return QString::fromStdString(message_length(mm, unit_));
}

// Three outcomes: an empty field gives no value and leaves fault untouched, text that is no finite
// length gives no value and sets fault, and a good length comes back in millimetres. Callers tell
// empty from wrong by fault.
std::optional<double> CalibrationPanel::length_in(const QLineEdit* edit, const QString& name,
                                                  QString* fault) const {
    const QString text = edit->text().trimmed();
    if (text.isEmpty()) return std::nullopt;
    const auto value = parse_length(text.toStdString(), unit_);
    if (!value || !std::isfinite(*value)) {
        *fault = tr("%1: \"%2\" is not a length in %3").arg(name, text, QString::fromLatin1(unit_name(unit_)));
        return std::nullopt;
    }
    return to_mm(*value, unit_);
}

// ---- The lead screw ------------------------------------------------------------------

void CalibrationPanel::move_clicked() {
    // While a calibration move runs the button reads Stop, and a click stops the move.
    if (moving_) {
        host_.stop();
        return;
    }
    QString fault;
    const auto distance = length_in(distance_, tr("Distance to move"), &fault);
    // Refuses an empty field, a wrong one, 0 and any negative distance; a parse fault is reported
    // as it is, the rest with the general message.
    if (!fault.isEmpty() || !distance || !(*distance > 0)) {
        host_.report(fault.isEmpty() ? tr("Distance to move: type a length above 0") : fault);
        distance_->setFocus();
        return;
    }
    const MotionInput motion = host_.motion();
    if (!motion.settings) {
        host_.report(motion.fault);
        return;
    }
    // The steps per revolution and the advance in force now are kept, so the correction is
    // computed from the settings the steps were played with, not from later edits.
    forget_lead_result();
    measured_->clear();
    steps_played_ = 0;
    move_steps_rev_ = motion.settings->steps_rev;
    move_mm_rev_ = motion.settings->mm_rev;
    // A returned text means the host refused to start the move; it is shown and nothing else
    // changes.
    if (const auto refused = host_.move(*distance)) {
        moved_->setText(*refused);
        return;
    }
    moved_->setText(tr("The carriage moves %1…").arg(length_text(*distance)));
}

// Example: 3200 steps played with 800 steps per revolution and 2 mm per revolution make 8 mm by
// the current settings.
void CalibrationPanel::move_ended(std::int64_t steps_played) {
    steps_played_ = steps_played;
    // With no steps, steps_played_ stays at or below 0, so a later Correct treats it as no move.
    if (steps_played <= 0) {
        moved_->setText(tr("No step was played: nothing to measure."));
        return;
    }
    const double mm = double(steps_played) * move_mm_rev_ / move_steps_rev_;
    moved_->setText(tr("The output played %1 steps, %2 by the current settings. Measure how "
                       "far the carriage really moved and enter it.")
                        .arg(steps_played)
                        .arg(length_text(mm)));
    // After the window has given the focus back after the move.
    QTimer::singleShot(0, measured_, [edit = measured_] {
        // When the field is not shown, the focus is left where it is.
        if (edit->isVisible()) edit->setFocus(Qt::OtherFocusReason);
    });
}

void CalibrationPanel::forget_lead_result() {
    lead_result_.reset();
    lead_result_label_->clear();
    lead_apply_->setEnabled(false);
}

void CalibrationPanel::lead_check_clicked() {
    // Any earlier result goes first, so a refused check leaves nothing for Apply.
    forget_lead_result();
    QString fault;
    const auto measured = length_in(measured_, tr("Distance measured"), &fault);
    // An empty field is no fault here: it reaches correct_lead_screw as 0, and that call's result
    // decides.
    if (!fault.isEmpty()) {
        host_.report(fault);
        return;
    }
    const MotionInput motion = host_.motion();
    // Only after a move: the settings the steps were played with must still be in force, or the
    // measured distance would correct the wrong values.
    if (steps_played_ > 0 && motion.settings &&
        (motion.settings->steps_rev != move_steps_rev_ || motion.settings->mm_rev != move_mm_rev_)) {
        host_.report(tr("The steps per revolution or the lead-screw advance changed since the "
                        "test move: move again and measure that move."));
        return;
    }
    // Without a move, the settings as they are (the refusal then says what is missing).
    const bool moved = steps_played_ > 0;
    const double steps_rev = moved ? move_steps_rev_ : motion.settings ? motion.settings->steps_rev : 0;
    const double mm_rev = moved ? move_mm_rev_ : motion.settings ? motion.settings->mm_rev : 0;
    const auto result = correct_lead_screw(steps_rev, mm_rev, steps_played_, measured.value_or(0), unit_);
    if (const auto* why = std::get_if<Text>(&result)) {
        host_.report(translated(*why));
        return;
    }
    const auto& c = std::get<LeadScrewCorrection>(result);
    // What the field will hold, so that the history keeps the value the settings file has.
    SettingChange change = c.advance;
    if (const auto shown = parse_length(format_length(from_mm(change.new_value, unit_), unit_), unit_))
        change.new_value = to_mm(*shown, unit_);
    lead_result_ = CalibrationEntry{{change}};
    lead_result_label_->setText(
        tr("Lead-screw advance: %1 now, %2 corrected. The screw moves as if it needed %3 steps "
           "per revolution where %4 are set.")
            .arg(length_text(change.old_value), length_text(change.new_value),
                 QLocale().toString(c.equivalent_steps_rev, 'f', 1),
                 QLocale().toString(move_steps_rev_, 'g', 10)));
    // Apply stays disabled while a calibration move runs; show_run() enables it again when idle.
    lead_apply_->setEnabled(!moving_);
}

void CalibrationPanel::lead_apply_clicked() {
    if (!lead_result_) return;
    if (apply_entry(*lead_result_)) {
        forget_lead_result();
        measured_->clear();
        // Clearing the steps makes the next Correct need a new move under the new advance.
        steps_played_ = 0;
        moved_->setText(tr("Applied. Move and measure again to check."));
        refresh_test_cut();  // the plan's widths are whole steps of the new advance
    }
}

// ---- The test slot pair --------------------------------------------------------------

void CalibrationPanel::refresh_test_cut() {
    // Does nothing until the host's job and motion callbacks are set.
    if (!host_.job || !host_.motion) return;
    const JobRead job = host_.job();
    const MotionInput motion = host_.motion();
    if (!job.inputs || !motion.settings) {
        test_cut_->setText(tr("The job's fields on the Program tab name the test slot pair; "
                              "they hold no joint now."));
        return;
    }
    // The plan takes steps per millimetre: 200 steps per revolution over 1.25 mm make 160.
    const auto plan =
        test_cut_plan(*job.inputs, motion.settings->steps_rev / motion.settings->mm_rev);
    if (const auto* why = std::get_if<Text>(&plan)) {
        test_cut_->setText(translated(*why));
        return;
    }
    const auto& p = std::get<TestCutPlan>(plan);
    // slot_index counts from 0; the text counts from 1.
    test_cut_->setText(tr("Cut slot %1 of board A and the finger of board B that goes into it "
                          "with the job's settings (saw width %2). Planned: slot %3, finger %4.")
                           .arg(p.slot_index + 1)
                           .arg(length_text(job.inputs->saw_width), length_text(p.slot_mm),
                                length_text(p.finger_mm)));
}

void CalibrationPanel::forget_joint_result() {
    joint_result_.reset();
    joint_result_label_->clear();
    joint_apply_->setEnabled(false);
}

void CalibrationPanel::joint_check_clicked() {
    forget_joint_result();
    QString fault;
    TestCutMeasure measure;
    // Each field is read only while no earlier one has failed, so the first fault is the one
    // reported.
    measure.slot_mm = length_in(slot_, tr("Slot width measured"), &fault);
    if (fault.isEmpty()) measure.finger_mm = length_in(finger_, tr("Finger width measured"), &fault);
    if (fault.isEmpty()) {
        // How tight is a difference of lengths: any sign, no fractions of inches needed.
        const QString text = tight_by_->text().trimmed();
        if (!text.isEmpty()) {
            const auto value = parse_decimal(text.toStdString());
            if (!value || !std::isfinite(*value))
                fault = tr("%1: \"%2\" is not a length in %3")
                            .arg(tr("Too tight by"), text, QString::fromLatin1(unit_name(unit_)));
            else
                measure.tight_by_mm = to_mm(*value, unit_);
        }
    }
    if (!fault.isEmpty()) {
        host_.report(fault);
        return;
    }
    const JobRead job = host_.job();
    const MotionInput motion = host_.motion();
    if (!job.inputs) {
        // With no inputs, the first of the job's faults is reported, or an empty text when it has
        // none.
        host_.report(job.faults.empty() ? QString() : job.faults.front().message);
        return;
    }
    if (!motion.settings) {
        host_.report(motion.fault);
        return;
    }
    const auto plan =
        test_cut_plan(*job.inputs, motion.settings->steps_rev / motion.settings->mm_rev);
    if (const auto* why = std::get_if<Text>(&plan)) {
        host_.report(translated(*why));
        return;
    }
    const auto result = correct_joint(*job.inputs, std::get<TestCutPlan>(plan), measure);
    if (const auto* why = std::get_if<Text>(&result)) {
        host_.report(translated(*why));
        return;
    }
    const auto& c = std::get<JointCorrection>(result);
    CalibrationEntry entry;
    // The fit changes only when the operator judged the joint.
    std::vector<SettingChange> changes{c.saw_width};
    if (measure.tight_by_mm) changes.push_back(c.fit);
    // Each new value is rounded through the field's text in the current unit, as for the lead
    // screw, so the history holds what the settings will.
    for (SettingChange change : changes) {
        if (const auto shown = parse_length(format_length(from_mm(change.new_value, unit_), unit_), unit_))
            change.new_value = to_mm(*shown, unit_);
        entry.changes.push_back(change);
    }
    joint_result_ = entry;
    // The saw width is pushed first, so it is always changes[0], and a second entry is the fit.
    const SettingChange& saw = entry.changes[0];
    QString text = tr("Saw width: %1 now, %2 corrected.")
                       .arg(length_text(saw.old_value), length_text(saw.new_value));
    if (entry.changes.size() > 1) {
        text += QLatin1Char(' ') + tr("Fit: %1 now, %2 corrected.")
                                       .arg(length_text(entry.changes[1].old_value),
                                            length_text(entry.changes[1].new_value));
    }
    text += QLatin1Char(' ') + tr("The test joint had a play of %1.").arg(length_text(c.play_mm));
    joint_result_label_->setText(text);
    joint_apply_->setEnabled(!moving_);
}

void CalibrationPanel::joint_apply_clicked() {
    if (!joint_result_) return;
    if (apply_entry(*joint_result_)) {
        forget_joint_result();
        for (QLineEdit* edit : {slot_, finger_, tight_by_}) edit->clear();
        refresh_test_cut();
    }
}

// ---- The history ---------------------------------------------------------------------

bool CalibrationPanel::apply_entry(const CalibrationEntry& entry) {
    // The history takes the entry before the settings change; when the host refuses the change,
    // the entry is taken back, but only if add() kept it, so an earlier entry is never undone by
    // mistake.
    const bool kept = history_.add(entry);
    if (const auto fault = host_.apply(entry.changes)) {
        if (kept) history_.undo();
        host_.report(*fault);
        return false;
    }
    QStringList changes;
    for (const SettingChange& c : entry.changes) changes << change_text(c);
    // The log line lists each change as name, old and new length, joined by semicolons.
    host_.log(tr("Calibration applied: %1").arg(changes.join(QStringLiteral("; "))));
    show_history();
    return true;
}

QString CalibrationPanel::change_text(const SettingChange& change) const {
    return tr("%1 %2 → %3")
        .arg(setting_name(change.key), length_text(change.old_value), length_text(change.new_value));
}

// Newest first: the list is filled from the end of the entries.
void CalibrationPanel::show_history() {
    history_list_->clear();
    const auto& entries = history_.entries();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        QStringList changes;
        for (const SettingChange& c : it->changes) changes << change_text(c);
        history_list_->addItem(changes.join(QStringLiteral("; ")));
    }
    const Text problem = history_.problem();
    history_note_->setVisible(!problem.empty());
    history_note_->setText(problem.empty() ? QString() : translated(problem));
    undo_->setEnabled(!moving_ && !entries.empty() && history_.damaged().empty());
}

void CalibrationPanel::undo_clicked() {
    if (history_.entries().empty() || !history_.damaged().empty()) return;
    // A copy, so the dialog below can check that this entry is still the latest when it is
    // answered.
    const CalibrationEntry latest = history_.entries().back();
    const JobRead job = host_.job();
    const MotionInput motion = host_.motion();
    // Maps each key to its value now; a key that is unknown, or whose source is unavailable, gives
    // no value.
    const auto current = [&](const std::string& key) -> std::optional<double> {
        if (key == kLeadScrewKey && motion.settings) return motion.settings->mm_rev;
        if (key == kSawWidthKey && job.inputs) return job.inputs->saw_width;
        if (key == kFitKey && job.inputs) return job.inputs->fit;
        return std::nullopt;
    };
    // The keys changed since the entry was applied, as changed_since() finds them; none means the
    // undo runs at once.
    const std::vector<std::string> changed = changed_since(latest, current);
    if (changed.empty()) {
        undo_now(latest);
        return;
    }
    QStringList names;
    for (const std::string& key : changed) names << setting_name(key);
    // The question is answered later, through the callback; until then the history can change.
    QMessageBox* box = show_message(
        this, QMessageBox::Question,
        tr("%1 changed since this correction was applied. Undo sets it back to the value before "
           "the correction all the same. Undo?")
            .arg(names.join(QStringLiteral(", "))),
        QMessageBox::Yes | QMessageBox::No, [this, latest](QMessageBox::StandardButton button) {
            // Undoes only if the entry still stands last, so a Yes to an old question never undoes
            // a correction applied since.
            if (button == QMessageBox::Yes && !history_.entries().empty() &&
                history_.entries().back() == latest)
                undo_now(latest);
        });
    // No is the default and Escape's answer, so a dialog dismissed unread leaves the settings
    // alone.
    box->setDefaultButton(QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
}

void CalibrationPanel::undo_now(const CalibrationEntry& entry) {
    // The entry is taken from the history first; when the host refuses the reversed changes it is
    // put back, so history and settings stay in step.
    const auto taken = history_.undo();
    // Nothing to undo: the history gave back no entry.
    if (!taken) return;
    std::vector<SettingChange> back;
    // Each change is reversed by swapping old and new: a saw width changed from 3.0 to 3.2 goes
    // from 3.2 back to 3.0.
    for (const SettingChange& c : entry.changes) back.push_back({c.key, c.new_value, c.old_value});
    if (const auto fault = host_.apply(back)) {
        history_.add(*taken);
        host_.report(fault.value());
        return;
    }
    QStringList changes;
    for (const SettingChange& c : back) changes << change_text(c);
    host_.log(tr("Calibration undone: %1").arg(changes.join(QStringLiteral("; "))));
    show_history();
    // The restored values may change the planned slot and finger, so the test-cut text is
    // rewritten.
    refresh_test_cut();
}

}  // namespace kerf
