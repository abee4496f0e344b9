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

#include "main_window.h"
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
    return kerf::MainWindow::tr("%1 (not connected)").arg(name);
}

}  // namespace

void kerf::MainWindow::create_sound_group(QWidget* content, QVBoxLayout* layout) {
    sound_group_ = named(new QGroupBox(tr("Sound output"), content), "SoundGroup");
    auto* grid = new QGridLayout(sound_group_);
    grid->setContentsMargins(10, 4, 10, 4);
    sound_output_ = named(new QComboBox(sound_group_), "sound_output");
    // A long device name is shortened in the box (the list shows it whole); it never
    // widens the tab past the window.
    sound_output_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    sound_output_->setMinimumContentsLength(12);
    sound_output_->addItem(tr("System default"), QString());
    sound_output_->setToolTip(
        tr("The sound output that is cabled to the motor driver's step input"));
    grid->addWidget(sound_output_, 0, 0, 1, 2);
    sound_output_note_ = named(new QLabel(sound_group_), "sound_output_note");
    sound_output_note_->setWordWrap(true);
    grid->addWidget(sound_output_note_, 1, 0, 1, 2);

    sound_input_ = named(new QComboBox(sound_group_), "sound_input");
    // A long device name is shortened in the box (the list shows it whole); it never
    // widens the tab past the window.
    sound_input_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    sound_input_->setMinimumContentsLength(12);
    sound_input_->setToolTip(tr(
        "The input that hears the output: a line input cabled from it, or its monitor"));
    grid->addWidget(new QLabel(tr("Recorded by"), sound_group_), 2, 0);
    grid->addWidget(sound_input_, 2, 1);
    grid->setColumnStretch(1, 1);
    sound_check_button_ =
        named(new kerf::PushButton(tr("Check the sound path"), sound_group_),
              "sound_check_button");
    sound_check_button_->setToolTip(
        tr("Plays a test move of %1 steps on the output (the motor turns if the "
                       "driver is connected) and counts the steps the input hears")
            .arg(kCheckSteps));
    grid->addWidget(sound_check_button_, 3, 0, 1, 2);
    sound_check_result_ = named(new QLabel(sound_group_), "sound_check_result");
    sound_check_result_->setWordWrap(true);
    grid->addWidget(sound_check_result_, 4, 0, 1, 2);
    layout->addWidget(sound_group_);
    update_sound_note();
}

void kerf::MainWindow::connect_sound() {
    sound_check_ = new kerf::SoundCheck(this);
    connect(sound_check_, &kerf::SoundCheck::finished, this,
            [this](const kerf::SoundCheckResult& result) { sound_check_finished(result); });
    connect(sound_output_, &QComboBox::currentIndexChanged, this, [this] { sound_output_changed(); });
    connect(sound_check_button_, &QPushButton::clicked, this, [this] { sound_check_clicked(); });
    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        if (tabs_->currentWidget() == settings_page_ && !sound_check_running())
            refresh_sound_devices();
    });
    job_->set_output_check([this] {
        return kerf::check_output_volume(sound_output_id(), sound_output_name());
    });
    connect(job_, &kerf::JobController::outputChecked, this,
            [this](const kerf::OutputVolume& result) { show_output_check(result); });
    connect(job_, &kerf::JobController::stateChanged, this, [this] {
        sound_check_button_->setEnabled(job_->state() == kerf::RunState::Idle &&
                                       !sound_check_running());
    });
    job_->set_output(sound_output_id(), sound_output_name());
}

QString kerf::MainWindow::sound_output_id() const { return sound_output_->currentData().toString(); }

QString kerf::MainWindow::sound_output_name() const {
    if (sound_output_id().isEmpty()) return {};
    QString text = sound_output_->currentText();
    const QString suffix = not_connected(QString());
    if (text.endsWith(suffix)) text.chop(suffix.size());
    return text;
}

void kerf::MainWindow::refresh_sound_devices() {
    const kerf::SoundDevices devices = kerf::list_sound_devices();
    const QString output = sound_output_id();
    const QString output_name = sound_output_name();
    const QString input = sound_input_->currentData().toString();

    const QSignalBlocker block(sound_output_);
    sound_output_->clear();
    sound_output_->addItem(tr("System default"), QString());
    for (const kerf::SoundDevice& d : devices.outputs) sound_output_->addItem(d.description, d.id);
    // A chosen output that is not there stays the choice, shown as not connected.
    if (!output.isEmpty() && index_of(sound_output_, output) < 0)
        sound_output_->addItem(not_connected(output_name.isEmpty() ? output : output_name), output);
    sound_output_->setCurrentIndex(std::max(index_of(sound_output_, output), 0));

    sound_input_->clear();
    for (const kerf::SoundDevice& d : devices.inputs) sound_input_->addItem(d.description, d.id);
    int in = index_of(sound_input_, input);
    if (in < 0) in = index_of(sound_input_, devices.default_input);
    sound_input_->setCurrentIndex(std::max(in, 0));
    sound_check_button_->setEnabled(job_->state() == kerf::RunState::Idle &&
                                   !sound_check_running());

    if (!devices.error.isEmpty()) {
        job_->set_output(sound_output_id(), sound_output_name());
        volume_note_ = devices.error;
        update_sound_note();
        return;
    }
    sound_output_changed();
}

void kerf::MainWindow::read_sound_settings(const kerf::IniStore& store) {
    const QString id = QString::fromStdString(store.text("sound_output").value_or(std::string()));
    const QString name =
        QString::fromStdString(store.text("sound_output_name").value_or(std::string()));
    {
        const QSignalBlocker block(sound_output_);
        if (!id.isEmpty() && index_of(sound_output_, id) < 0)
            sound_output_->addItem(not_connected(name.isEmpty() ? id : name), id);
        sound_output_->setCurrentIndex(std::max(index_of(sound_output_, id), 0));
    }
    refresh_sound_devices();
}

void kerf::MainWindow::write_sound_settings(kerf::IniStore& store) const {
    store.set_text("sound_output", sound_output_id().toStdString());
    store.set_text("sound_output_name", sound_output_name().toStdString());
}

void kerf::MainWindow::sound_output_changed() {
    if (!job_) return;
    job_->set_output(sound_output_id(), sound_output_name());
    // The volume as it is now, without waiting for the next run.
    show_output_check(kerf::check_output_volume(sound_output_id(), sound_output_name()));
}

void kerf::MainWindow::show_output_check(const kerf::OutputVolume& result) {
    volume_note_ = result.message;
    update_sound_note();
}

void kerf::MainWindow::update_sound_note() {
    QStringList lines;
    if (sound_output_id().isEmpty())
        lines << tr(
            "The system default output: every other program's sound on it (alerts, music, "
            "calls) also reaches the motor driver and moves the carriage. Choose the output "
            "that is cabled to the driver.");
    if (!volume_note_.isEmpty()) lines << volume_note_;
    sound_output_note_->setText(lines.join(QStringLiteral("\n")));
    sound_output_note_->setVisible(!lines.isEmpty());
}

bool kerf::MainWindow::sound_check_running() const { return sound_check_ && sound_check_->running(); }

void kerf::MainWindow::sound_check_clicked() {
    if (job_->state() != kerf::RunState::Idle) {
        report_error(tr("The sound path cannot be checked while the carriage moves "
                                    "or a job is in progress: press Stop first."));
        return;
    }
    if (sound_check_running()) return;
    const QString output = sound_output_id();
    const QString input = sound_input_->currentData().toString();
    // No run may start while the test move plays: it would reach the driver as well.
    sound_check_button_->setEnabled(false);
    tabs_->setTabEnabled(program_page_, false);
    tabs_->setTabEnabled(move_page_, false);
    sound_check_result_->setText(
        tr("Checking: a test move of %1 steps plays on %2, recorded by %3…")
            .arg(kCheckSteps)
            .arg(output.isEmpty() ? tr("the system default output")
                                  : sound_output_->currentText())
            .arg(sound_input_->currentText()));
    log(tr("Sound path check started"), false);
    sound_check_->start(output, input, kCheckSteps);
}

void kerf::MainWindow::sound_check_finished(const kerf::SoundCheckResult& result) {
    sound_check_result_->setText(result.message);
    log(tr("Sound path check: %1").arg(result.message), !result.exact);
    render_run_state();
    sound_check_button_->setEnabled(job_->state() == kerf::RunState::Idle);
}
