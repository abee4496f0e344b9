// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The design of a joint from the board, beside the drawing: the board's width, a number
// of fingers or a finger width, the edges, the spacing (equal, graduated, or a free list
// of slots edited in a table), the fit; and the library of named joints.
//
// "Custom" leaves the five fields of the job as the operator types them. Any other choice
// lays the joint out from the board: where the layout is equal slots equally spaced the
// five fields are filled from it, and the job is made from the layout's slots (any
// spacing). A layout that cannot be made, or cut with the saw of the day, is said in one
// plain line; nothing the operator typed is lost.
//
// The panel decides nothing about a job: it hands the window the design and the job
// inputs of a board.

#include <QWidget>
#include <functional>
#include <optional>
#include <variant>

#include "job_plan.h"
#include "joint_design.h"
#include "joint_library.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace kerf {

class JointDesignPanel : public QWidget {
    Q_OBJECT

  public:
    // library_folder: where the named joints are kept (joints_folder of the data folder).
    explicit JointDesignPanel(const QString& library_folder, QWidget* parent = nullptr);

    // The unit the lengths are typed in; the texts are converted when it changes.
    void set_unit(LengthUnit unit);
    LengthUnit unit() const { return unit_; }
    // The saw of the day (mm; 0: not known yet): a layout it cannot cut is said.
    void set_saw_width(double mm);

    // Laid out from the board ("custom" is not).
    bool from_board() const;
    // The design as typed, or the first field that holds no length or count.
    std::variant<JointDesign, QString> design() const;
    // Shows a design (its unit becomes the panel's).
    void show_design(const JointDesign& design);
    // The layout of the design, or why there is none.
    std::variant<Layout, QString> layout() const;
    // The inputs of a job cutting board of the design with this saw, or the refusal.
    std::variant<JobInputs, QString> job_inputs(Board board, double saw_width) const;
    // Whether a length was typed as a fraction (for the printed cut list).
    bool typed_fractions() const;
    // The line that says why the design cannot be cut; empty when it can.
    QString problem() const;

    // The library: the joint named, opened into the panel; nothing or the message.
    std::optional<QString> open_joint(const QString& name);
    std::optional<QString> save_joint();
    JointLibrary& library() { return library_; }
    // Asks the operator yes or no (replace, delete); tests answer for the operator.
    void set_confirm(std::function<bool(const QString&)> confirm) { confirm_ = std::move(confirm); }
    // Asks for a new name (rename); empty: cancelled.
    void set_ask_name(std::function<QString(const QString&)> ask) { ask_name_ = std::move(ask); }

  Q_SIGNALS:
    // The design changed: the drawing and the five fields follow.
    void designChanged();
    // A joint was opened or saved: the window opens it at the next start.
    void lastJointChanged(const QString& name);
    // A message for the log.
    void report(const QString& text, bool critical);

  private:
    void build();
    void changed();
    void spacing_changed();
    void refresh_library(const QString& select = QString());
    void fill_slot_table(const std::vector<SlotSpan>& slots);
    std::optional<double> length_of(const QLineEdit* edit) const;
    QString length_text(double mm) const;
    std::variant<std::vector<SlotSpan>, QString> table_slots() const;
    // Slot table buttons.
    void add_slot();
    void remove_slot();
    void move_slot(double by_mm);
    void widen_slot(double by_mm);
    // Sets column `column` of the selected slot's row to what `edit` makes of the slot, unless
    // the table holds a fault or `edit` gives nothing.
    void edit_current_slot(int column,
                           const std::function<std::optional<double>(const SlotSpan&)>& edit);
    double nudge_mm() const;
    void save_clicked();
    void open_clicked();
    void rename_clicked();
    void delete_clicked();

    JointLibrary library_;
    LengthUnit unit_ = LengthUnit::mm;
    double saw_width_ = 0;
    bool filling_ = false;
    std::function<bool(const QString&)> confirm_;
    std::function<QString(const QString&)> ask_name_;

    QComboBox* mode_ = nullptr;
    QWidget* board_part_ = nullptr;
    QLineEdit* board_width_ = nullptr;
    QComboBox* count_by_ = nullptr;
    QLineEdit* count_value_ = nullptr;
    QComboBox* edges_ = nullptr;
    QComboBox* spacing_ = nullptr;
    QStackedWidget* spacing_part_ = nullptr;
    QComboBox* grows_ = nullptr;
    QComboBox* grows_from_ = nullptr;
    QLineEdit* step_ = nullptr;
    QTableWidget* slots_ = nullptr;
    QLineEdit* fit_ = nullptr;
    QLabel* message_ = nullptr;
    QComboBox* names_ = nullptr;
    QLineEdit* name_ = nullptr;
    QPlainTextEdit* note_ = nullptr;
};

}  // namespace kerf
