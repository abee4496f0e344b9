// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The window of Kerfplanner: a frame of the status banner, the tabs, the callout and the
// event log, holding one page per tab (ProgramPage, MovePage, SettingsPage, AboutPage). A
// job or a manual move is run by the job controller (src/job); the pages send the
// operator's requests as signals, the frame reads the form (job_form.h), passes the
// requests to the engine and hands its state and reports to the pages to show. Controls
// carry their names as object names.
//
// The frame's handlers are split by topic:
//   main_window.cpp           creation, access states, keys, activation, exceptions
//   main_window_controls.cpp  the frame's controls and the pages' wiring
//   main_window_log.cpp       event log, banner, callout
//   main_window_fields.cpp    exit checks of the entry fields and their warning
//   main_window_settings.cpp  settings file
//   main_window_layout.cpp    viewing scale
//   main_window_moves.cpp     runs, Stop, and the rendering of a run
//   main_window_joint.cpp     the joint: units, drawing, cut list
//   main_window_sound.cpp     the sound output, its check before a run, the self-test
//   main_window_resume.cpp    an interrupted job: kept, offered, gone on with; its end
//   main_window_calibration.cpp  the calibration from a test cut

#include <QColor>
#include <QRgb>
#include <QString>
#include <QWidget>
#include <deque>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "job_controller.h"
#include "job_form.h"
#include "numbers.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QTimer;
class TFrame1;

namespace kerf {
class AboutPage;
class CalibrationPanel;
class CalloutPanel;
class IniStore;
class Magnifier;
class MovePage;
class ProgramPage;
class JointDesignPanel;
class PushButton;
class RunKeys;
class SettingsPage;
class SoundCheck;
class TabControl;
struct SoundCheckResult;
struct SettingChange;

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

    // Event log and banner. A Detail line is kept but shown only while "Details" is ticked.
    void log(const QString& text, bool critical, LogKind kind = LogKind::Operator);
    // Shows the Detail lines among the others, or hides them (remembered in the settings).
    void show_log_details(bool shown);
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

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Creation (main_window_controls.cpp)
    void create_controls();
    void create_banner(QWidget* frame);
    void create_callout();
    void connect_pages();
    void connect_job();
    void prepare();
    static void set_number_format();
    // The Program and Move tabs once the operator has acknowledged the notice; else only it.
    void show_job_tabs(bool acknowledged);
    void enter_key(QKeyEvent* event);
    // Page Down outside a due cut; true when it was the window's.
    bool page_down_key();
    void report_exception(const std::exception& error);

    // Event log, banner, callout
    void hide_callout();
    void clear_log();
    // The log's text anew from its lines, as "Details" has them.
    void refill_log();
    // The banner's text whole: one line at its full size, else wrapped, else smaller.
    void fit_banner();

    // Entry fields (sender: the field's edit box)
    void check_field(QObject* sender_edit, bool whole);
    void show_field_warning();
    // A message dialog with this text is open over the window.
    bool message_open(const QString& text) const;
    // A check of the operator's input failed: one dialog and one log line, in the
    // operator's words; field, when given, takes the focus once the dialog is closed.
    void report_error(const QString& message, TFrame1* field = nullptr);

    // Settings file (main_window_settings.cpp)
    void read_settings(const IniStore& store);
    // The run keys' settle time from the file (a damaged value is logged, the default used).
    void read_run_key_settle(const IniStore& store);
    // The run keys learn when the job starts or stops waiting for the cut.
    void follow_cut_wait();
    void save_clicked();
    void save_settings_now(bool overwrite_changed);
    // The acknowledgement was ticked or withdrawn: written to the settings file at once.
    void acknowledgement_changed(bool acknowledged);
    // Closing during a move: how far it came is kept in the settings file and shown at the
    // next start.
    void keep_close_report(const QString& report);
    // "Details" of the log, kept in the settings file when it is ticked or cleared.
    void keep_log_details();
    // A flag of the window kept in the settings file at once (not into a file not read whole).
    void keep_flag(const char* key, bool value);
    // The board and the viewing scale, kept when they change.
    void keep_choices();
    // change: alters the store read from the file, false when nothing needs writing.
    void keep_in_file(const std::function<bool(IniStore&)>& change);
    // The hint on where the carriage stands before Start is dismissed for good.
    void keep_start_hint_dismissed();
    // Closing: the window's size and position are kept for the next start.
    void keep_window_geometry();
    // The motion settings of the Settings tab, or why they cannot be used.
    MotionInput motion_settings() const;
    // The settings saved and the motion settings a move takes from them, or nothing (the
    // fault said to the operator).
    std::optional<MotionSettings> saved_motion_settings();
    // The carriage's travel in mm; nothing when the field is empty (not checked) or holds
    // no length (save_settings reports that).
    std::optional<double> carriage_travel() const;
    // Why the carriage travel field holds no usable value; empty when it is empty or does.
    QString travel_fault() const;
    bool settings_changed_on_disk() const;
    // The keys whose values the file holds in form but no move could use (board, units,
    // scale, the motion settings), as the fields now show them.
    QStringList settings_value_faults(const IniStore& store) const;

    // Runs (main_window_moves.cpp)
    void run_clicked();
    // Saves the settings and starts the job (its values checked and, where asked, confirmed).
    void start_job_now(const JobInputs& inputs);
    void move_clicked();
    void stop_clicked();
    // Buttons, tabs and fields as the controller's state wants them.
    void render_run_state();
    void show_progress(int value, int maximum);
    // The run button of the kind of run, given the focus after a move.
    void focus_run_button();

    // The joint (main_window_joint.cpp): units, drawing, cut list.
    std::vector<TFrame1*> length_fields() const;
    void unit_changed();
    void apply_unit(LengthUnit unit);
    void update_preview();
    void save_cut_list();
    // The joint designed from the board (main_window_design.cpp).
    void setup_design();
    void apply_design();
    std::optional<JobInputs> designed_inputs(const JobInputs& typed, QString* problem) const;
    void open_last_joint();
    void read_joint_settings(const IniStore& store);
    void save_joint_settings(IniStore& store) const;

    // An interrupted job (main_window_resume.cpp)
    void connect_resume();
    // The job kept in the settings file (nothing: its keys go).
    void keep_job_progress(const JobProgress* progress);
    void read_job_offer(const IniStore& store);
    void show_resume_offer();
    // The operator chose to go on at stage: asked to confirm where the carriage stands.
    void resume_clicked(std::int64_t stage);
    void give_up_clicked();
    // The panel's choices may be made: a job is kept and offered, or waits after a failure.
    bool choices_open() const;
    void job_finished(double mm);
    // Closing while a job is open asks first; true when the window may close now.
    bool close_allowed();

    // Sound output and self-test (main_window_sound.cpp)
    void connect_sound();
    // Lists the sound server's outputs and inputs anew, keeping the choices.
    void refresh_sound_devices();
    void read_sound_settings(const IniStore& store);
    void write_sound_settings(IniStore& store) const;
    // The name shown for the chosen output (empty: the system default).
    QString sound_output_name() const;
    void sound_output_changed();
    void sound_check_finished(const SoundCheckResult& result);
    // The operator said Yes to the test move.
    void start_sound_check();

    // Calibration from a test cut (main_window_calibration.cpp)
    void setup_calibration();
    // Sets the corrected settings into their fields and writes the settings file; the
    // fault (the fields then as they were), or nothing.
    std::optional<QString> apply_calibration(const std::vector<SettingChange>& changes);

    // Layout and viewing scale (main_window_layout.cpp)
    void apply_viewing_scale();

    // ---- State ----------------------------------------------------------------------
    JobController* job_;  // never null
    QString settings_file_;
    float scale_ = 1.0f;
    QString field_warning_;     // the warning of the field last left with a bad value
    QString warned_;            // the warning last shown on leaving a field
    QString settings_problem_;  // see settings_problem()
    bool loading_settings_ = false;       // the fields are being filled from the file
    bool discard_settings_file_ = false;  // it held what is not settings: write it anew
    // The settings file's bytes as last read or written here: a file that differs has been
    // changed by something else since.
    std::string settings_seen_;

    // ---- The frame's controls (tests find them by their object names) --------------
    QWidget* banner_bar_ = nullptr;
    QFrame* banner_panel_ = nullptr;
    QLabel* status_banner_ = nullptr;
    QLabel* run_key_note_ = nullptr;  // under the banner: a run key that came too soon
    RunKeys* run_keys_ = nullptr;
    TabControl* tabs_ = nullptr;
    ProgramPage* program_page_ = nullptr;    // "Program"
    JointDesignPanel* design_panel_ = nullptr;  // in a window of its own
    QDialog* design_window_ = nullptr;
    PushButton* design_button_ = nullptr;    // on the Program page, below its own controls
    QString last_joint_;                     // the joint opened or saved last
    bool loading_design_ = false;            // the fields are being filled from the design
    MovePage* move_page_ = nullptr;          // "Move"
    SettingsPage* settings_page_ = nullptr;  // "Settings"
    AboutPage* about_page_ = nullptr;        // "About" / "Before you begin"
    QPlainTextEdit* event_log_ = nullptr;    // on the Move page, below its buttons
    QCheckBox* log_details_box_ = nullptr;   // "Details", above the log
    struct LogEntry {
        QString line;  // with its time stamp
        LogKind kind;
    };
    std::deque<LogEntry> log_entries_;       // the newest lines of each kind
    CalloutPanel* callout_ = nullptr;        // floating above the tabs
    QLabel* callout_label_ = nullptr;
    QTimer* field_warning_timer_ = nullptr;
    Magnifier* magnifier_ = nullptr;  // magnifies the four tabs' contents
    SoundCheck* sound_check_ = nullptr;
    std::optional<double> sound_check_mm_;  // the test move in mm, as said before it started
    CalibrationPanel* calibration_ = nullptr;  // on the Settings page
};

}  // namespace kerf
