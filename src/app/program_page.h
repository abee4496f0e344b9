// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The Program page: the job's entry fields, the run and Stop buttons, the job's progress,
// the carriage's position, the picture of the workpiece (the progress chart during a job)
// and over it the joint's bar (board, fit, cut list) with the drawing of the joint. The page
// shows and collects; the frame reads the form and passes the requests to the engine.

#include <QString>
#include <cstdint>
#include <optional>

#include "numbers.h"
#include "scroll_page.h"

class QComboBox;
class QFrame;
class QLabel;
class QProgressBar;
class TFrame1;

namespace kerf {

class ImageButton;
class ImageView;
class JobPlan;
class JointPreview;
class ProgressChart;
class PushButton;
class ResumePanel;

class ProgramPage : public ScrollPage {
    Q_OBJECT
  public:
    explicit ProgramPage(QWidget* parent = nullptr);

    // The board the job cuts: false A (the slots as entered), true B (the mate). Setting it
    // sends no board_changed().
    bool mate_board() const;
    void set_mate_board(bool mate);

    // The run as the engine has it: a job in progress (awaiting the operator's cut or
    // moving), and whether the job's fields are locked.
    void show_run(bool job_run, bool awaiting_cut, bool fields_locked);
    void show_progress(int value, int maximum);
    // The carriage's position from the job's origin, as the output confirmed it.
    void show_carriage(double mm);
    void clear_chart();
    void set_chart_title(const QString& title);
    void add_chart_point(double x, double y);

    // The drawing: the joint of the fields as typed, or why there is none; during a job the
    // job's joint and how far it came.
    void show_joint(const JobPlan& plan, const std::optional<JobPlan>& mate, LengthUnit unit);
    void show_joint_problem(const QString& problem);
    void show_running_joint(const JobPlan& plan, const std::optional<JobPlan>& mate, LengthUnit unit,
                            std::int64_t stage, bool awaiting_cut);

    // The interrupted job's panel, above the run buttons.
    ResumePanel* resume_panel() const { return resume_panel_; }

    void focus_run_button();
    // Enter outside an edit: the focus goes to the run button.
    void enter_key();
    // Page Down: presses or focuses the run button; false when it was not the page's key.
    bool page_down_key();

    // ---- Layout ----
    // Places the joint's bar and the drawing over the chart area, at the scale's sizes, and
    // the hint on where the carriage stands before Start at the drawing's foot.
    void place_joint(double scale);
    // The hint is shown until the operator dismisses it (then start_hint_dismissed()).
    void set_start_hint(bool shown);
    bool start_hint_shown() const;

  Q_SIGNALS:
    void run_requested();
    void stop_requested();
    void board_changed();
    void save_cut_list_requested();
    void start_hint_dismissed();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void create_run_area();
    void create_joint_bar();
    void create_start_hint();
    // The width the joint's bar needs for its texts on one row.
    int joint_bar_width() const;
    void arrange_joint_bar(bool two_rows);

    ResumePanel* resume_panel_ = nullptr;
    QFrame* run_area_ = nullptr;
    QFrame* run_panel_ = nullptr;
    ImageButton* run_button_ = nullptr;
    ImageButton* stop_button_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* carriage_position_ = nullptr;
    ProgressChart* progress_chart_ = nullptr;
    ImageView* workpiece_picture_ = nullptr;
    QFrame* joint_bar_ = nullptr;  // board, fit and cut list, above the drawing
    QLabel* board_label_ = nullptr;
    QComboBox* board_ = nullptr;  // "A (slots as entered)", "B (the mate)"
    TFrame1* fit_ = nullptr;
    PushButton* save_cut_list_button_ = nullptr;
    JointPreview* joint_preview_ = nullptr;  // over the picture, or over the chart in a job
    QFrame* start_hint_ = nullptr;  // where the carriage stands before Start, over the drawing
    QLabel* start_hint_text_ = nullptr;
    PushButton* start_hint_close_ = nullptr;
    bool start_hint_wanted_ = true;
    int joint_bar_rows_ = 1;
    double scale_ = 1.0;
};

}  // namespace kerf
