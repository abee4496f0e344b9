// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
//
// The sound output's choice is kept in the settings file as the output's id (sound_output,
// empty for the system default) and the name the operator knows it by (sound_output_name),
// so that an output that is not connected is still named, kept as the choice, and never
// replaced by another: the move then fails with a message naming it.

#include "settings_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "frameUnit.h"
#include "job_form.h"
#include "push_button.h"
#include "sound_devices.h"
#include "track_bar.h"

namespace {

// The combo's entry whose data is id, or -1.
int index_of(const QComboBox* box, const QString& id) {
    // A linear scan that compares item data as strings; with duplicate ids the first one wins. An
    // empty id finds the "System default" entry, which is added with an empty QString as its data.
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i).toString() == id) return i;
    return -1;
}

// The item data of an input that hears an output.
constexpr int kMonitorRole = Qt::UserRole + 1;

// sound_output_name() finds this suffix by calling not_connected with an empty name. That only
// matches while the translation keeps %1 at the start of the text.
QString not_connected(const QString& name) {
    return kerf::SettingsPage::tr("%1 (not connected)").arg(name);
}

}  // namespace

// The column's order is: the Motion and Setting fields with the units row as even rows, the scale
// group, the sound group, the save panel, then a stretch that keeps them all at the top.
// create_save_panel must run before add_calibration, which inserts above save_panel_.
kerf::SettingsPage::SettingsPage(QWidget* parent) : ScrollPage("TabItem2", "VertScrollBox2", parent) {
    QList<QWidget*> rows;
    for (const kerf::FormField& field : kerf::form_fields())
        if (field.role == kerf::FieldRole::Motion || field.role == kerf::FieldRole::Setting)
            rows << kerf::make_field(field, content());
    rows << create_units_row();
    add_widget(kerf::even_rows(rows, content()));
    create_scale_group();
    create_sound_group();
    create_save_panel();
    column()->addStretch(1);
}

QWidget* kerf::SettingsPage::create_units_row() {
    // A row like an entry frame's: the caption left, the choice right.
    auto* row = named(new QFrame(content()), "units_row");
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 10, 0);
    layout->setSpacing(0);
    auto* label = new QLabel(tr("Units of length"), row);
    label->setAlignment(Qt::AlignCenter);
    // Wraps as the entry rows' captions do where the choice leaves it too little width.
    label->setWordWrap(true);
    // Ignored horizontally with height-for-width: the label takes whatever width the combo leaves
    // and grows taller as it wraps.
    QSizePolicy wrapping(QSizePolicy::Ignored, QSizePolicy::Preferred);
    wrapping.setHeightForWidth(true);
    label->setSizePolicy(wrapping);
    units_ = named(new QComboBox(row), "units");
    units_->addItems({tr("Millimetres (mm)"), tr("Inches (in)")});
    units_->setToolTip(tr("The unit of every length field: saw, start, pin, cut, fit, distance, "
                          "lead screw advance and travel. Changing it converts the fields."));
    units_->setFixedHeight(TFrame1::kEditHeight - 4);
    // The caption gets two thirds of the spare width, but the Minimum policy below keeps the combo
    // at least at its hint.
    layout->addWidget(label, 2);
    layout->addWidget(units_, 1);
    row->setMinimumHeight(TFrame1::kRowHeight);
    row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Never narrower than its longest choice: the caption gives way.
    units_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    // Only the operator's changes reach unit_changed, because set_length_unit blocks the combo's
    // signals.
    connect(units_, &QComboBox::currentIndexChanged, this, [this] { Q_EMIT unit_changed(); });
    return row;
}

void kerf::SettingsPage::create_scale_group() {
    scale_group_ = named(new QGroupBox(tr("Viewing Scale"), content()), "GroupBox2");
    scale_group_->setMinimumHeight(50);
    auto* group_layout = new QHBoxLayout(scale_group_);
    group_layout->setContentsMargins(10, 4, 10, 4);
    scale_slider_ = named(new kerf::TrackBar(scale_group_), "TrackBar1");
    scale_slider_->setFixedHeight(24);
    scale_slider_->setValue(1.0);
    group_layout->addWidget(scale_slider_, 1);
    // The scale the slider stands at, beside it.
    scale_value_ = named(new QLabel(scale_group_), "viewing_scale_value");
    scale_value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    group_layout->addWidget(scale_value_);
    add_widget(scale_group_);
    // The page does not turn the slider position into a scale itself; it only tells that the
    // slider moved, and show_scale displays whatever scale it is given.
    connect(scale_slider_, &kerf::TrackBar::tracking, this, [this] { Q_EMIT scale_moved(); });
}

void kerf::SettingsPage::create_sound_group() {
    sound_group_ = named(new QGroupBox(tr("Sound output"), content()), "SoundGroup");
    auto* grid = new QGridLayout(sound_group_);
    grid->setContentsMargins(10, 4, 10, 4);
    sound_output_ = named(new QComboBox(sound_group_), "sound_output");
    // A long device name is shortened in the box (the list shows it whole); it never
    // widens the tab past the window.
    sound_output_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    sound_output_->setMinimumContentsLength(12);
    // Index 0 is the System default with empty data, and show_sound_devices rebuilds it the same
    // way; an empty sound_output_id() means this entry.
    sound_output_->addItem(tr("System default"), QString());
    sound_output_->setToolTip(tr("The sound output that is cabled to the motor driver's step input"));
    grid->addWidget(sound_output_, 0, 0, 1, 2);
    sound_output_note_ = named(new QLabel(sound_group_), "sound_output_note");
    sound_output_note_->setWordWrap(true);
    grid->addWidget(sound_output_note_, 1, 0, 1, 2);

    sound_input_ = named(new QComboBox(sound_group_), "sound_input");
    sound_input_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    sound_input_->setMinimumContentsLength(12);
    sound_input_->setToolTip(
        tr("The input that hears the output: a line input cabled from it, or its monitor"));
    grid->addWidget(new QLabel(tr("Recorded by"), sound_group_), 2, 0);
    grid->addWidget(sound_input_, 2, 1);
    grid->setColumnStretch(1, 1);
    sound_check_button_ =
        named(new kerf::PushButton(tr("Check the sound path"), sound_group_), "sound_check_button");
    sound_check_button_->setToolTip(
        tr("Plays a test move of %1 steps on the output (the motor turns if the "
           "driver is connected) and counts the steps the input hears")
            .arg(kSoundCheckSteps));
    grid->addWidget(sound_check_button_, 3, 0, 1, 2);
    sound_check_result_ = named(new QLabel(sound_group_), "sound_check_result");
    sound_check_result_->setWordWrap(true);
    grid->addWidget(sound_check_result_, 4, 0, 1, 2);
    add_widget(sound_group_);
    // Run once here so the default-output warning shows before any device list arrives.
    update_sound_note();

    // Runs only for the operator's changes, since choose_sound_output and show_sound_devices block
    // this combo's signals. The input is first moved to the new output's monitor (unless a listed
    // line input is picked), then the change is announced.
    connect(sound_output_, &QComboBox::currentIndexChanged, this, [this] {
        follow_sound_output();
        Q_EMIT sound_output_changed();
    });
    // A line input chosen is kept whatever the output; a monitor is always the chosen
    // output's own (another output's monitor hears nothing of the step signal).
    connect(sound_input_, &QComboBox::currentIndexChanged, this, [this] {
        // following_ marks changes made by follow_sound_output and show_sound_devices, which must
        // not count as the operator's pick. Index -1 is what clear() leaves.
        if (following_ || sound_input_->currentIndex() < 0) return;
        const bool monitor = sound_input_->currentData(kMonitorRole).toBool();
        // Example: with output "A" chosen, picking "B.monitor" clears picked_input_.
        // follow_sound_output then sets the input to "A.monitor" if that is listed; if it is not,
        // "B.monitor" stays.
        picked_input_ = monitor ? QString() : sound_input_id();
        if (monitor) follow_sound_output();
    });
    connect(sound_check_button_, &QPushButton::clicked, this, [this] { Q_EMIT sound_check_requested(); });
}

void kerf::SettingsPage::add_calibration(QWidget* panel) {
    // The panel joins content(), and indexOf(save_panel_) places it just above the save panel. If
    // that index were -1, insertWidget would append the panel at the end.
    panel->setParent(content());
    column()->insertWidget(column()->indexOf(save_panel_), panel);
    calibration_ = panel;
}

void kerf::SettingsPage::lock_for_calibration_move(bool locked) {
    // Only direct children of content() are toggled, so disabling the rows holder, the groups and
    // the save panel disables everything inside them. calibration_ is left as it is. Unlocking
    // enables every other direct child, whatever its state was before.
    for (QWidget* child : content()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != calibration_) child->setEnabled(!locked);
}

void kerf::SettingsPage::create_save_panel() {
    save_panel_ = named(new QFrame(content()), "Panel4");
    save_panel_->setFixedHeight(50);
    auto* save_layout = new QHBoxLayout(save_panel_);
    save_layout->setContentsMargins(0, 5, 0, 5);
    save_button_ = named(new kerf::PushButton(tr("Save settings"), save_panel_), "Saveset");
    save_button_->setFixedSize(160, 40);
    save_button_->setStyleSheet(
        QStringLiteral("QPushButton:focus { color: blue; } QPushButton:pressed { color: red; }"));
    save_layout->addStretch(1);
    save_layout->addWidget(save_button_);
    save_layout->addStretch(1);
    add_widget(save_panel_);
    connect(save_button_, &QPushButton::clicked, this, [this] { Q_EMIT save_requested(); });
}

kerf::LengthUnit kerf::SettingsPage::length_unit() const {
    // Any index but 1, including -1, reads as millimetres; the order of the items added in
    // create_units_row matches this mapping.
    return units_->currentIndex() == 1 ? kerf::LengthUnit::inch : kerf::LengthUnit::mm;
}

void kerf::SettingsPage::set_length_unit(kerf::LengthUnit unit) {
    const QSignalBlocker blocker(units_);
    units_->setCurrentIndex(unit == kerf::LengthUnit::inch ? 1 : 0);
}

double kerf::SettingsPage::scale_position() const { return scale_slider_->value(); }

void kerf::SettingsPage::set_scale_position(double position) { scale_slider_->setValue(position); }

void kerf::SettingsPage::show_scale(double scale) {
    // As the operator reads a scale: 1.5 ×; two decimals only where the slider stands between.
    QString text = QString::number(scale, 'f', 2);
    if (text.endsWith(QLatin1Char('0'))) text.chop(1);
    scale_value_->setText(text + QStringLiteral(" \u00d7"));
}

void kerf::SettingsPage::enter_key() { kerf::focus_if_usable(scale_slider_); }

QString kerf::SettingsPage::sound_output_id() const { return sound_output_->currentData().toString(); }

QString kerf::SettingsPage::sound_output_name() const {
    // For any output but the System default, the shown text is used without the not-connected
    // suffix: "USB Audio (not connected)" gives "USB Audio".
    if (sound_output_id().isEmpty()) return {};
    QString text = sound_output_->currentText();
    const QString suffix = not_connected(QString());
    if (text.endsWith(suffix)) text.chop(suffix.size());
    return text;
}

QString kerf::SettingsPage::sound_output_text() const { return sound_output_->currentText(); }

QString kerf::SettingsPage::sound_input_id() const { return sound_input_->currentData().toString(); }

QString kerf::SettingsPage::sound_input_text() const { return sound_input_->currentText(); }

void kerf::SettingsPage::choose_sound_output(const QString& id, const QString& name) {
    const QSignalBlocker block(sound_output_);
    // An unlisted id gets an extra entry labelled with name, or with the id when name is empty.
    // The std::max falls back to the System default should the id not be found.
    if (!id.isEmpty() && index_of(sound_output_, id) < 0)
        sound_output_->addItem(not_connected(name.isEmpty() ? id : name), id);
    sound_output_->setCurrentIndex(std::max(index_of(sound_output_, id), 0));
    update_sound_note();
}

void kerf::SettingsPage::show_sound_devices(const kerf::SoundDevices& devices) {
    // The current choices are read before clear() wipes them, including a not-connected output's
    // name, so that output can be added again under the same label.
    const QString output = sound_output_id();
    const QString output_name = sound_output_name();
    const QString input = sound_input_id();

    const QSignalBlocker block(sound_output_);
    sound_output_->clear();
    sound_output_->addItem(tr("System default"), QString());
    for (const kerf::SoundDevice& d : devices.outputs) sound_output_->addItem(d.description, d.id);
    // A chosen output that is not there stays the choice, shown as not connected.
    if (!output.isEmpty() && index_of(sound_output_, output) < 0)
        sound_output_->addItem(not_connected(output_name.isEmpty() ? output : output_name), output);
    sound_output_->setCurrentIndex(std::max(index_of(sound_output_, output), 0));

    // following_ stays true through the clear and refill, so the input combo's index changes do
    // not overwrite picked_input_.
    following_ = true;
    sound_input_->clear();
    for (const kerf::SoundDevice& d : devices.inputs) {
        sound_input_->addItem(d.description, d.id);
        sound_input_->setItemData(sound_input_->count() - 1, d.is_monitor, kMonitorRole);
    }
    // The input falls back from the previous input to the system default input, then to the first
    // entry. With an empty list, setCurrentIndex(0) leaves the index at -1.
    int in = index_of(sound_input_, input);
    if (in < 0) in = index_of(sound_input_, devices.default_input);
    sound_input_->setCurrentIndex(std::max(in, 0));
    following_ = false;
    // Stored before follow_sound_output, which needs it to find the System default's monitor.
    default_output_ = devices.default_output;
    // The picked line input, or else the output's monitor, overrides the fallback chosen above.
    follow_sound_output();
}

void kerf::SettingsPage::pick_sound_input(const QString& id) {
    picked_input_ = id;
    follow_sound_output();
}

void kerf::SettingsPage::follow_sound_output() {
    // Example: with output "hw1" chosen and no pick, it looks for "hw1.monitor"; with the System
    // default it uses default_output_ instead. A picked input no longer listed falls through to
    // the monitor without clearing picked_input_, so it wins again once it reappears. If nothing
    // matches, the input stays as it is.
    int in = picked_input_.isEmpty() ? -1 : index_of(sound_input_, picked_input_);
    if (in < 0) {
        const QString output = sound_output_id().isEmpty() ? default_output_ : sound_output_id();
        if (!output.isEmpty()) in = index_of(sound_input_, output + QStringLiteral(".monitor"));
    }
    if (in < 0) return;
    following_ = true;
    // Guarded so the input combo's handler does not take this change as the operator's pick.
    sound_input_->setCurrentIndex(in);
    following_ = false;
}

void kerf::SettingsPage::show_volume_note(const QString& note) {
    volume_note_ = note;
    update_sound_note();
}

void kerf::SettingsPage::update_sound_note() {
    QStringList lines;
    // The warning shows only for the System default, and the volume note goes below it. With
    // neither, the label is hidden so it takes no room.
    if (sound_output_id().isEmpty())
        lines << tr(
            "The system default output: every other program's sound on it (alerts, music, "
            "calls) also reaches the motor driver and moves the carriage. Choose the output "
            "that is cabled to the driver.");
    if (!volume_note_.isEmpty()) lines << volume_note_;
    sound_output_note_->setText(lines.join(QStringLiteral("\n")));
    sound_output_note_->setVisible(!lines.isEmpty());
}

void kerf::SettingsPage::set_sound_check_enabled(bool enabled) {
    sound_check_button_->setEnabled(enabled);
}

void kerf::SettingsPage::show_sound_check_result(const QString& text) {
    sound_check_result_->setText(text);
}
