// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The calibration from a test cut, on the Settings page: a guided flow in three parts.
//   The lead screw: the carriage moves a distance the operator chose (a manual move); the
//   operator enters what the rule or calipers show; the panel shows the lead-screw advance
//   now and corrected (calibration.h: from the steps the output played and the advance the
//   move was made with).
//   The test slot pair: the operator cuts the pair the panel names and enters the measured
//   slot and finger widths, or how much too tight the joint is; the panel shows the saw
//   width and the fit now and corrected.
//   The history: the corrections applied, latest first, the latest one can be undone.
// Nothing is changed until the operator presses Apply. The window carries the requests out
// (the move, writing the fields and the settings file) through Host.

#include <QGroupBox>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "calibration.h"
#include "job_form.h"
#include "numbers.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace kerf {

class PushButton;

class CalibrationPanel : public QGroupBox {
    Q_OBJECT
  public:
    struct Host {
        // Starts a manual move of distance_mm; the refusal, or nothing when it started.
        std::function<std::optional<QString>(double distance_mm)> move;
        std::function<void()> stop;
        // The motion settings and the job's inputs as the fields hold them now.
        std::function<MotionInput()> motion;
        std::function<JobRead()> job;
        // Sets the settings (key, value in mm) into their fields and writes the settings
        // file with the history; the fault, or nothing when it was written.
        std::function<std::optional<QString>(const std::vector<SettingChange>& changes)> apply;
        // A refusal the operator must read (a dialog), and a line for the log.
        std::function<void(const QString& message)> report;
        std::function<void(const QString& text)> log;
    };

    explicit CalibrationPanel(Host host, QWidget* parent = nullptr);

    void set_length_unit(LengthUnit unit);
    // The history as the settings file holds it (its problem, if any, is shown).
    void set_history(CalibrationHistory history);
    const CalibrationHistory& history() const { return history_; }

    // The calibration move runs (its button stops it), or no run does: moves may start.
    void show_run(bool calibration_move, bool idle);
    // The calibration move ended: steps_played reached the output.
    void move_ended(std::int64_t steps_played);
    // Names the test slot pair of the job's fields as they are now.
    void refresh_test_cut();

  private:
    void create_lead_screw();
    void create_test_cut();
    void create_history();
    void move_clicked();
    void lead_check_clicked();
    void lead_apply_clicked();
    void joint_check_clicked();
    void joint_apply_clicked();
    void undo_clicked();
    void undo_now(const CalibrationEntry& entry);
    // Applies an entry's changes and keeps it in the history; false when it was refused.
    bool apply_entry(const CalibrationEntry& entry);
    void show_history();
    // A length typed in the operator's unit, in mm; nothing when empty, the fault in *fault.
    std::optional<double> length_in(const QLineEdit* edit, const QString& name, QString* fault) const;
    QString length_text(double mm) const;
    QString change_text(const SettingChange& change) const;
    void forget_lead_result();
    void forget_joint_result();

    Host host_;
    LengthUnit unit_ = LengthUnit::mm;
    CalibrationHistory history_;
    bool moving_ = false;

    // The calibration move: what it played, at which settings.
    std::int64_t steps_played_ = 0;
    double move_steps_rev_ = 0;
    double move_mm_rev_ = 0;
    std::optional<CalibrationEntry> lead_result_;
    std::optional<CalibrationEntry> joint_result_;

    QLabel* units_note_ = nullptr;
    QLineEdit* distance_ = nullptr;
    PushButton* move_button_ = nullptr;
    QLabel* moved_ = nullptr;
    QLineEdit* measured_ = nullptr;
    PushButton* lead_check_ = nullptr;
    QLabel* lead_result_label_ = nullptr;
    PushButton* lead_apply_ = nullptr;
    QLabel* test_cut_ = nullptr;
    QLineEdit* slot_ = nullptr;
    QLineEdit* finger_ = nullptr;
    QLineEdit* tight_by_ = nullptr;
    PushButton* joint_check_ = nullptr;
    QLabel* joint_result_label_ = nullptr;
    PushButton* joint_apply_ = nullptr;
    QListWidget* history_list_ = nullptr;
    PushButton* undo_ = nullptr;
    QLabel* history_note_ = nullptr;
};

}  // namespace kerf
