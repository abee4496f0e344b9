// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The window of Kerfplanner: the controls, their wiring and what they show. A job or a
// manual move is run by the job controller (src/job); the window passes the operator's
// requests to it and renders its state and reports. Controls carry their names as object
// names.
//
// Its handlers are split by topic:
//   main_window.cpp              creation, access states, keys, activation, exceptions
//   main_window_controls.cpp  the control tree
//   main_window_log.cpp       event log, banner, callout
//   main_window_fields.cpp    exit checks of the entry fields and their warning
//   main_window_settings.cpp  settings file and WAV cache
//   main_window_layout.cpp    adaptive layout and viewing scale
//   main_window_moves.cpp     the run buttons, Stop, and the rendering of a run
//   main_window_sound.cpp     the sound output, its check before a run, the self-test

#include <QColor>
#include <QRgb>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "job_controller.h"
#include "job_form.h"
#include "numbers.h"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QScrollArea;
class QTimer;
class QVBoxLayout;
class QVariantAnimation;
class TFrame1;

namespace kerf {
class CalloutPanel;
class ImageButton;
class ImageView;
class JointPreview;
class IniStore;
class SoundCheck;
struct OutputVolume;
struct SoundCheckResult;
class Magnifier;
class ProgressChart;
class PushButton;
class TabControl;
class TrackBar;

inline constexpr int kLogCapacity = 251;

// Banner colours (ARGB).
inline constexpr QRgb kBannerIdle = 0xFFE0FFFF;    // light cyan: nothing moves, no cut due
inline constexpr QRgb kBannerMoving = 0xFFFF0000;  // red: the carriage moves, do not cut
inline constexpr QRgb kBannerCut = 0xFF00FF00;     // green: in position, make the cut now
// The colour of the banner's tone (an error keeps the calm colour: nothing moves).
QRgb banner_colour(BannerTone tone);

// The window: the status banner, the four tabs and the callout. It decides nothing about a
// job: it reads the form, passes the operator's requests to the engine and renders what the
// engine reports.
class MainWindow : public QWidget {
    Q_OBJECT
  public:
    // job: the engine that runs the operator's requests (it outlives the window);
    // settings_file: Kerfplanner.ini.
    MainWindow(JobController& job, const QString& settings_file, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The engine the window passes the operator's requests to.
    JobController& job() { return *job_; }
    const JobController& job() const { return *job_; }

    const QString& settings_file() const { return settings_file_; }
    // The viewing scale the tabs' contents are magnified by.
    float viewing_scale() const { return scale_; }
    // The settings file could not be read in full when the window was made: what was
    // wrong, for the banner and the log (empty when it was read, or missing).
    const QString& settings_problem() const { return settings_problem_; }

    // Another start of the program asked for this window: it comes to the front.
    void raise_window();
    // The program ends (the window closed, a signal to end, the desktop session's end):
    // the step signal stops at once, a move's worker is joined, and a move cut short is
    // kept in the settings file for the next start. Acts once.
    void end_session();

    // Event log and banner
    void log(const QString& text, bool critical);
    void set_banner(const QString& text, QRgb colour);
    QColor banner_colour() const;
    // The callout of the last critical log line, as a click on the banner shows it.
    void show_callout();

    // Checks every field, then writes the settings file. Returns the message of the first
    // field that holds no number of its kind (nothing is written then), or of a file that
    // cannot be written.
    // A file changed on disk since it was read (by an editor, another program) is not
    // written over unless overwrite_changed: the message says so.
    std::optional<QString> save_settings(TFrame1** bad = nullptr, bool overwrite_changed = false);
    bool is_acknowledged() const;
    LengthUnit length_unit() const;
    // The plan of the fields as typed, or why there is none.
    std::optional<JobPlan> plan_from_fields(QString* problem) const;
    // The chosen output's id (empty: the system default).
    QString sound_output_id() const;
    void sound_check_clicked();
    bool sound_check_running() const;
    // Fits every tab's contents to the window's size and the viewing scale.
    void arrange_layout();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // ---- Handlers -------------------------------------------------------------------
    // Creation
    void prepare();
    static void set_number_format();
    void show_acknowledgement();
    // The Program and Move tabs once the operator has acknowledged the notice; else only it.
    void show_job_tabs(bool acknowledged);
    void enter_key(QKeyEvent* event);
    // Page Down outside a due cut; true when it was the window's.
    bool page_down_key();
    void report_exception(const std::exception& error);

    // Event log, banner, callout
    void clear_log();
    void hide_callout();
    void set_banner_text(const QString& text);
    // The banner's text whole: one line at its full size, else wrapped, else smaller.
    void fit_banner();

    // Entry fields (sender: the field's edit box)
    void check_if_float(QObject* sender_edit);
    void check_if_integer(QObject* sender_edit);
    void show_field_warning();
    // A message dialog with this text is open over the window.
    bool message_open(const QString& text) const;

    // Settings file and WAV cache
    void read_settings(const kerf::IniStore& store);
    void save_clicked();
    void save_settings_now(bool overwrite_changed);
    // The acknowledgement was ticked or withdrawn: written to the settings file at once.
    void save_acknowledgement();
    // Closing during a move: how far it came is kept in the settings file and shown at the
    // next start.
    void keep_close_report(const QString& report);
    // Closing: the window's size and position are kept in the settings file for the next
    // start.
    void keep_window_geometry();
    // The motion settings of the Settings tab, or why they cannot be used.
    kerf::MotionInput motion_settings() const;
    // The settings saved and the motion settings a move takes from them, or nothing (the
    // fault said to the operator).
    std::optional<kerf::MotionSettings> saved_motion_settings();
    // The carriage's travel in mm; nothing when the field is empty (not checked) or holds
    // no length (save_settings reports that).
    std::optional<double> carriage_travel() const;
    // Why the carriage travel field holds no usable value; empty when it is empty or does.
    QString travel_fault() const;

    // Sound output and self-test
    // Lists the sound server's outputs and inputs anew, keeping the choices.
    void refresh_sound_devices();
    void read_sound_settings(const kerf::IniStore& store);
    void write_sound_settings(kerf::IniStore& store) const;
    // The name shown for the chosen output (empty: the system default).
    QString sound_output_name() const;
    void sound_output_changed();

    // Layout and viewing scale
    void apply_viewing_scale();

    // Moves
    void run_clicked();
    // Saves the settings and starts the job (its values checked and, where asked, confirmed).
    void start_job_now(const kerf::JobInputs& inputs);
    void move_clicked();
    void stop_clicked();

    // The joint (main_window_joint.cpp): board, fit, units, drawing, cut list.
    std::vector<TFrame1*> length_fields() const;
    void unit_changed();
    void update_preview();
    void save_cut_list_click();
    void read_joint_settings(const kerf::IniStore& store);
    void save_joint_settings(kerf::IniStore& store) const;

    static const QString kCancelQuestion;


    // ---- State ----------------------------------------------------------------------
    QString settings_file_;
    float scale_ = 1.0f;
    QString field_warning_;  // the warning of the field last left with a bad value
    QString settings_problem_;  // see settings_problem()
    bool session_ended_ = false;

    // ---- Controls (tests find them by their object names) ---------------------------
    QWidget* frame_ = nullptr;
    QWidget* banner_bar_ = nullptr;
    QFrame* banner_panel_ = nullptr;
    QLabel* status_banner_ = nullptr;
    kerf::TabControl* tabs_ = nullptr;
    QWidget* program_page_ = nullptr;  // "Program"
    QWidget* move_page_ = nullptr;  // "Move"
    QWidget* settings_page_ = nullptr;  // "Settings"
    QWidget* about_page_ = nullptr;  // "About" / "Before you begin"

    // Program tab
    QScrollArea* program_scroll_ = nullptr;
    QFrame* run_area_ = nullptr;
    QFrame* run_panel_ = nullptr;
    kerf::ImageButton* run_button_ = nullptr;
    kerf::ImageButton* stop_button_ = nullptr;
    QProgressBar* job_progress_ = nullptr;
    QLabel* carriage_position_ = nullptr;  // where the carriage is, during a job
    kerf::ProgressChart* progress_chart_ = nullptr;
    kerf::ImageView* workpiece_picture_ = nullptr;
    QFrame* compact_spacer_ = nullptr;
    // The joint (main_window_joint.cpp)
    QComboBox* board_ = nullptr;     // "A (slots as entered)", "B (the mate)"
    TFrame1* fit_ = nullptr;
    kerf::PushButton* save_cut_list_button_ = nullptr;
    kerf::JointPreview* joint_preview_ = nullptr;  // over the picture, or over the chart in a job
    QFrame* joint_bar_ = nullptr;            // board, fit and cut list, above the drawing

    // Move tab
    QScrollArea* move_scroll_ = nullptr;
    TFrame1* distance_ = nullptr;
    QFrame* move_panel_ = nullptr;
    kerf::ImageButton* move_button_ = nullptr;
    kerf::ImageButton* move_stop_button_ = nullptr;
    QProgressBar* move_progress_ = nullptr;
    QPlainTextEdit* event_log_ = nullptr;

    // Settings tab
    QScrollArea* settings_scroll_ = nullptr;
    TFrame1* min_frequency_ = nullptr;
    TFrame1* ramp_time_ = nullptr;
    TFrame1* steps_per_rev_ = nullptr;
    TFrame1* mm_per_rev_ = nullptr;
    TFrame1* max_frequency_ = nullptr;
    TFrame1* travel_ = nullptr;  // the carriage's travel; empty: not checked
    QGroupBox* scale_group_ = nullptr;
    kerf::TrackBar* scale_slider_ = nullptr;
    QFrame* save_panel_ = nullptr;
    kerf::PushButton* save_button_ = nullptr;
    QComboBox* units_ = nullptr;  // "Millimetres (mm)", "Inches (in)"
    // Settings tab: the sound output and the sound-path self-test
    QGroupBox* sound_group_ = nullptr;
    QComboBox* sound_output_ = nullptr;      // "System default" first, then the outputs
    QLabel* sound_output_note_ = nullptr;    // what the choice means; volume warnings
    QComboBox* sound_input_ = nullptr;       // the input that records the self-test
    kerf::PushButton* sound_check_button_ = nullptr;
    QLabel* sound_check_result_ = nullptr;

    // About tab
    QScrollArea* about_scroll_ = nullptr;
    QFrame* about_head_ = nullptr;
    kerf::ImageView* logo_ = nullptr;
    QFrame* about_texts_ = nullptr;
    QLabel* title_label_ = nullptr;
    QLabel* purpose_label_ = nullptr;
    QLabel* help_label_ = nullptr;
    QLabel* version_label_ = nullptr;
    QLabel* licence_label_ = nullptr;
    QPlainTextEdit* safety_notice_ = nullptr;
    QFrame* acknowledgement_panel_ = nullptr;
    QCheckBox* acknowledgement_ = nullptr;

    // Callout, floating above the tabs
    kerf::CalloutPanel* callout_ = nullptr;
    QLabel* callout_label_ = nullptr;
    QVariantAnimation* callout_animation_ = nullptr;

    // Non-visual components
    QTimer* field_warning_timer_ = nullptr;


    // Layout and viewing scale (main_window_layout.cpp)
    kerf::Magnifier* magnifier();
    void arrange_pass();
    kerf::Magnifier* magnifier_ = nullptr;  // magnifies the four tabs' contents
    QLabel* scale_value_ = nullptr;  // the viewing scale, beside its slider
    void show_scale_value();
    // The control that shows the chart area now: the chart during a job, else the picture.
    // Both take the same place; only the one shown is laid out, so only its height is current.
    QWidget* chart_area() const;
    bool arranging_ = false;      // arrange_layout runs; a nested call asks for one more pass
    bool arrange_again_ = false;  // a size changed under arrange_layout: fit once more

    // Runs (main_window_moves.cpp)
    void connect_job();
    // Buttons, tabs and fields as the controller's state wants them.
    void render_run_state();
    void show_progress(int value, int maximum);
    // A check of the operator's input failed: one dialog and one log line, in the
    // operator's words; field, when given, takes the focus once the dialog is closed.
    void report_error(const QString& message, TFrame1* field = nullptr);
    // The run button of the kind of run, given the focus after a move.
    void focus_run_button();
    void show_carriage(double mm);
    kerf::RunState rendered_state_ = kerf::RunState::Idle;
    kerf::RunKind rendered_kind_ = kerf::RunKind::None;

    kerf::JobController* job_;  // never null
    bool loading_settings_ = false;    // the fields are being filled from the file
    QString warned_;  // the warning last shown on leaving a field
    bool discard_settings_file_ = false;  // it held what is not settings: write it anew
    // The settings file's bytes as last read or written here: a file that differs has been
    // changed by something else since.
    std::string settings_seen_;
    bool settings_changed_on_disk() const;
    // The keys whose values the file holds in form but no move could use (board, units,
    // scale, the motion settings), as the fields now show them.
    QStringList settings_value_faults(const kerf::IniStore& store) const;

    // The joint (main_window_joint.cpp)
    void create_joint_bar();
    // The width the joint's bar needs for its texts on one row.
    int joint_bar_width() const;
    void arrange_joint_bar(bool two_rows);
    int joint_bar_rows_ = 1;
    void create_units_row(QWidget* content, QBoxLayout* layout);
    void setup_joint();
    void apply_unit(kerf::LengthUnit unit);
    void place_preview();
    bool preview_host_event(QObject* watched, QEvent* event);

    // Sound output and self-test (main_window_sound.cpp)
    void create_sound_group(QWidget* content, QVBoxLayout* layout);
    void connect_sound();
    void show_output_check(const kerf::OutputVolume& result);
    void sound_check_finished(const kerf::SoundCheckResult& result);
    void update_sound_note();
    kerf::SoundCheck* sound_check_ = nullptr;
    QString volume_note_;  // the last check's warning or reason, empty when all is well

    void create_controls();
    void create_program_tab();
    void create_move_tab();
    void create_settings_tab();
    void create_about_tab();
    void create_callout();
    void create_timers();
    void connect_handlers();
};

}  // namespace kerf
