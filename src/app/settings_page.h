// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The Settings page: the motion settings and the carriage travel (entry fields of the form
// model), the unit of every length, the viewing scale, the sound output with its self-test,
// and the button that saves the settings. The page shows and collects; the frame reads the
// form, writes the settings file and passes the sound choices to the engine.

#include <QString>

#include "numbers.h"
#include "scroll_page.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;

namespace kerf {

class PushButton;
class TrackBar;
struct SoundDevices;

// The steps of the self-test's test move.
inline constexpr int kSoundCheckSteps = 1000;

class SettingsPage : public ScrollPage {
    Q_OBJECT
  public:
    explicit SettingsPage(QWidget* parent = nullptr);

    // The unit of every length field; setting it sends no unit_changed().
    LengthUnit length_unit() const;
    void set_length_unit(LengthUnit unit);

    // Where the viewing-scale slider stands (slider units), and the scale shown beside it.
    double scale_position() const;
    void set_scale_position(double position);
    void show_scale(double scale);
    // Enter outside an edit: the focus goes to the slider.
    void enter_key();

    // The sound output: the chosen output's id (empty: the system default) and the name
    // the operator knows it by (empty for the system default); the input of the self-test.
    QString sound_output_id() const;
    QString sound_output_name() const;
    QString sound_output_text() const;
    QString sound_input_id() const;
    QString sound_input_text() const;
    // The input that records the self-test follows the chosen output (its monitor) unless
    // the operator picked a line input: that one's id, or empty. Setting it sends nothing.
    QString picked_sound_input() const { return picked_input_; }
    void pick_sound_input(const QString& id);
    // Chooses the output id (named name); one that is not listed is added as not connected.
    // Sends no sound_output_changed().
    void choose_sound_output(const QString& id, const QString& name);
    // Lists the outputs and inputs anew, keeping the choices; sends no sound_output_changed().
    void show_sound_devices(const SoundDevices& devices);
    // The warning or reason of the last volume check (empty: all is well).
    void show_volume_note(const QString& note);
    void set_sound_check_enabled(bool enabled);
    void show_sound_check_result(const QString& text);
    // The calibration panel, above the button that saves the settings.
    void add_calibration(QWidget* panel);
    // The calibration's move runs: everything but that panel is locked.
    void lock_for_calibration_move(bool locked);

  Q_SIGNALS:
    void save_requested();
    void scale_moved();
    void unit_changed();
    void sound_output_changed();
    void sound_check_requested();

  private:
    QWidget* create_units_row();  // a row like the entry rows
    void create_scale_group();
    void create_sound_group();
    void create_save_panel();
    void update_sound_note();
    // The input that goes with the chosen output: the picked line input when it is listed,
    // else the output's monitor.
    void follow_sound_output();

    QComboBox* units_ = nullptr;  // "Millimetres (mm)", "Inches (in)"
    QGroupBox* scale_group_ = nullptr;
    TrackBar* scale_slider_ = nullptr;
    QLabel* scale_value_ = nullptr;  // the viewing scale, beside its slider
    QGroupBox* sound_group_ = nullptr;
    QComboBox* sound_output_ = nullptr;    // "System default" first, then the outputs
    QLabel* sound_output_note_ = nullptr;  // what the choice means; volume warnings
    QComboBox* sound_input_ = nullptr;     // the input that records the self-test
    QString picked_input_;                 // see picked_sound_input()
    QString default_output_;               // the system default output's id
    bool following_ = false;               // the input is set to go with the output
    PushButton* sound_check_button_ = nullptr;
    QLabel* sound_check_result_ = nullptr;
    QString volume_note_;
    QFrame* save_panel_ = nullptr;
    QWidget* calibration_ = nullptr;
    PushButton* save_button_ = nullptr;
};

}  // namespace kerf
