// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The sound output on the Settings tab: which output carries the step signal, the check of
// its volume before every run (done by the job controller through the check given here),
// and the self-test that plays a test move while an input records it.
//
// The choice is kept in the settings file as the output's id (sound_output, empty for the
// system default) and the name the operator knows it by (sound_output_name), so that an
// output that is not connected is still named, kept as the choice, and never replaced by
// another: the move then fails with a message naming it.

#include <QComboBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

#include "TabbedTemplate.h"
#include "ini_store.h"
#include "message_dialog.h"
#include "push_button.h"
#include "sound_check.h"
#include "sound_devices.h"
#include "tab_control.h"

namespace {

constexpr int kCheckSteps = 1000;

template <typename T>
T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The combo's entry whose data is id, or -1.
int index_of(const QComboBox* box, const QString& id) {
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i).toString() == id) return i;
    return -1;
}

QString not_connected(const QString& name) {
    return Tjoint_form::tr("%1 (not connected)").arg(name);
}

}  // namespace

void Tjoint_form::create_sound_group(QWidget* content, QVBoxLayout* layout) {
    SoundGroup = named(new QGroupBox(tr("Sound output"), content), "SoundGroup");
    auto* grid = new QGridLayout(SoundGroup);
    grid->setContentsMargins(10, 4, 10, 4);
    sound_output = named(new QComboBox(SoundGroup), "sound_output");
    // A long device name is shortened in the box (the list shows it whole); it never
    // widens the tab past the window.
    sound_output->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    sound_output->setMinimumContentsLength(12);
    sound_output->addItem(tr("System default"), QString());
    sound_output->setToolTip(
        tr("The sound output that is cabled to the motor driver's step input"));
    grid->addWidget(sound_output, 0, 0, 1, 2);
    sound_output_note = named(new QLabel(SoundGroup), "sound_output_note");
    sound_output_note->setWordWrap(true);
    grid->addWidget(sound_output_note, 1, 0, 1, 2);

    sound_input = named(new QComboBox(SoundGroup), "sound_input");
    // A long device name is shortened in the box (the list shows it whole); it never
    // widens the tab past the window.
    sound_input->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    sound_input->setMinimumContentsLength(12);
    sound_input->setToolTip(tr(
        "The input that hears the output: a line input cabled from it, or its monitor"));
    grid->addWidget(new QLabel(tr("Recorded by"), SoundGroup), 2, 0);
    grid->addWidget(sound_input, 2, 1);
    grid->setColumnStretch(1, 1);
    sound_check_button =
        named(new kerf::PushButton(tr("Check the sound path"), SoundGroup),
              "sound_check_button");
    sound_check_button->setToolTip(
        tr("Plays a test move of %1 steps on the output (the motor turns if the "
                       "driver is connected) and counts the steps the input hears")
            .arg(kCheckSteps));
    grid->addWidget(sound_check_button, 3, 0, 1, 2);
    sound_check_result = named(new QLabel(SoundGroup), "sound_check_result");
    sound_check_result->setWordWrap(true);
    grid->addWidget(sound_check_result, 4, 0, 1, 2);
    layout->addWidget(SoundGroup);
    update_sound_note();
}

void Tjoint_form::connect_sound() {
    sound_check_ = new kerf::SoundCheck(this);
    connect(sound_check_, &kerf::SoundCheck::finished, this,
            [this](const kerf::SoundCheckResult& result) { sound_check_finished(result); });
    connect(sound_output, &QComboBox::currentIndexChanged, this, [this] { sound_outputChange(); });
    connect(sound_check_button, &QPushButton::clicked, this, [this] { sound_checkClick(); });
    connect(TabControl1, &QTabWidget::currentChanged, this, [this] {
        if (TabControl1->currentWidget() == TabItem2 && !sound_check_running())
            refresh_sound_devices();
    });
    job_->set_output_check([this] {
        return kerf::check_output_volume(sound_output_id(), sound_output_name());
    });
    connect(job_, &kerf::JobController::outputChecked, this,
            [this](const kerf::OutputVolume& result) { show_output_check(result); });
    connect(job_, &kerf::JobController::stateChanged, this, [this] {
        sound_check_button->setEnabled(job_->state() == kerf::RunState::Idle &&
                                       !sound_check_running());
    });
    job_->set_output(sound_output_id(), sound_output_name());
}

QString Tjoint_form::sound_output_id() const { return sound_output->currentData().toString(); }

QString Tjoint_form::sound_output_name() const {
    if (sound_output_id().isEmpty()) return {};
    QString text = sound_output->currentText();
    const QString suffix = not_connected(QString());
    if (text.endsWith(suffix)) text.chop(suffix.size());
    return text;
}

void Tjoint_form::refresh_sound_devices() {
    const kerf::SoundDevices devices = kerf::list_sound_devices();
    const QString output = sound_output_id();
    const QString output_name = sound_output_name();
    const QString input = sound_input->currentData().toString();

    const QSignalBlocker block(sound_output);
    sound_output->clear();
    sound_output->addItem(tr("System default"), QString());
    for (const kerf::SoundDevice& d : devices.outputs) sound_output->addItem(d.description, d.id);
    // A chosen output that is not there stays the choice, shown as not connected.
    if (!output.isEmpty() && index_of(sound_output, output) < 0)
        sound_output->addItem(not_connected(output_name.isEmpty() ? output : output_name), output);
    sound_output->setCurrentIndex(std::max(index_of(sound_output, output), 0));

    sound_input->clear();
    for (const kerf::SoundDevice& d : devices.inputs) sound_input->addItem(d.description, d.id);
    int in = index_of(sound_input, input);
    if (in < 0) in = index_of(sound_input, devices.default_input);
    sound_input->setCurrentIndex(std::max(in, 0));
    sound_check_button->setEnabled(job_->state() == kerf::RunState::Idle &&
                                   !sound_check_running());

    if (!devices.error.isEmpty()) {
        job_->set_output(sound_output_id(), sound_output_name());
        volume_note_ = devices.error;
        update_sound_note();
        return;
    }
    sound_outputChange();
}

void Tjoint_form::read_sound_settings(const kerf::IniStore& store) {
    const QString id = QString::fromStdString(store.text("sound_output").value_or(std::string()));
    const QString name =
        QString::fromStdString(store.text("sound_output_name").value_or(std::string()));
    {
        const QSignalBlocker block(sound_output);
        if (!id.isEmpty() && index_of(sound_output, id) < 0)
            sound_output->addItem(not_connected(name.isEmpty() ? id : name), id);
        sound_output->setCurrentIndex(std::max(index_of(sound_output, id), 0));
    }
    refresh_sound_devices();
}

void Tjoint_form::write_sound_settings(kerf::IniStore& store) const {
    store.set_text("sound_output", sound_output_id().toStdString());
    store.set_text("sound_output_name", sound_output_name().toStdString());
}

void Tjoint_form::sound_outputChange() {
    if (!job_) return;
    job_->set_output(sound_output_id(), sound_output_name());
    // The volume as it is now, without waiting for the next run.
    show_output_check(kerf::check_output_volume(sound_output_id(), sound_output_name()));
}

void Tjoint_form::show_output_check(const kerf::OutputVolume& result) {
    volume_note_ = result.message;
    update_sound_note();
}

void Tjoint_form::update_sound_note() {
    QStringList lines;
    if (sound_output_id().isEmpty())
        lines << tr(
            "The system default output: every other program's sound on it (alerts, music, "
            "calls) also reaches the motor driver and moves the carriage. Choose the output "
            "that is cabled to the driver.");
    if (!volume_note_.isEmpty()) lines << volume_note_;
    sound_output_note->setText(lines.join(QStringLiteral("\n")));
    sound_output_note->setVisible(!lines.isEmpty());
}

bool Tjoint_form::sound_check_running() const { return sound_check_ && sound_check_->running(); }

void Tjoint_form::sound_checkClick() {
    if (job_->state() != kerf::RunState::Idle) {
        report_error(tr("The sound path cannot be checked while the carriage moves "
                                    "or a job is in progress: press Stop first."));
        return;
    }
    if (sound_check_running()) return;
    const QString output = sound_output_id();
    const QString input = sound_input->currentData().toString();
    // No run may start while the test move plays: it would reach the driver as well.
    sound_check_button->setEnabled(false);
    TabControl1->setTabEnabled(TabItem1, false);
    TabControl1->setTabEnabled(TabItem3, false);
    sound_check_result->setText(
        tr("Checking: a test move of %1 steps plays on %2, recorded by %3…")
            .arg(kCheckSteps)
            .arg(output.isEmpty() ? tr("the system default output")
                                  : sound_output->currentText())
            .arg(sound_input->currentText()));
    log(tr("Sound path check started"), false);
    sound_check_->start(output, input, kCheckSteps);
}

void Tjoint_form::sound_check_finished(const kerf::SoundCheckResult& result) {
    sound_check_result->setText(result.message);
    log(tr("Sound path check: %1").arg(result.message), !result.exact);
    render_run_state();
    sound_check_button->setEnabled(job_->state() == kerf::RunState::Idle);
}
