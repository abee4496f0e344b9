// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The drawing of a joint job to scale: the board being cut with its slots and the saw's
// passes, its mate faint below it (its fingers pointing into the board's slots), a scale
// in the chosen unit, and where a running job stands: the passes done, the pass in
// progress, "Pass 3 of 4, slot 2 of 6" and the chart's title.

#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>
#include <QPointF>

#include "job_plan.h"
#include "numbers.h"

namespace kerf {

// What the drawing shows of a job's progress.
struct PreviewProgress {
    std::int64_t stage = 0;  // the stage in progress or reached; 0: no job runs
    bool arrived = false;    // the carriage stands at the stage's pass: cut now
};

// What the drawing needs of a plan, worked out once per plan: each board's outline (in mm
// along, 0 .. 1 across: the wood with its slots cut out) and the saw's passes.
struct JointDrawing {
    std::vector<QPointF> board;  // slots open at the bottom edge (1)
    std::vector<QPointF> mate;   // slots open at the top edge (0); empty without a mate
    std::vector<double> passes;  // each stage's kerf (left edge, mm); empty when too many
    double far = 0;              // the drawing's length, mm
    double saw = 0;
};

JointDrawing joint_drawing(const JobPlan& plan, const std::optional<JobPlan>& mate);

// Draws the board of plan (and mate, when there is one) into area.
// text_size: the scale's text height in the painter's units.
void paint_joint(QPainter& painter, const QRectF& area, const JobPlan& plan,
                 const std::optional<JobPlan>& mate, LengthUnit unit, const PreviewProgress& progress,
                 double text_size = 11);
// The same from a drawing worked out before; passes outside visible (the painter's units)
// are not drawn.
void paint_joint(QPainter& painter, const QRectF& area, const JointDrawing& drawing,
                 LengthUnit unit, const PreviewProgress& progress, double text_size = 11,
                 const QRectF& visible = QRectF());

class JointPreview : public QWidget {
    Q_OBJECT
  public:
    explicit JointPreview(QWidget* parent = nullptr);

    // The job to draw, or the reason there is none (a field without a number, a job the
    // plan refuses).
    void set_job(const JobPlan& plan, const std::optional<JobPlan>& mate, LengthUnit unit);
    void set_problem(const QString& problem);
    void set_progress(const PreviewProgress& progress);
    void set_title(const QString& title);

    const std::optional<JobPlan>& plan() const { return plan_; }
    std::int64_t progress_stage() const { return progress_.stage; }
    const QString& title() const { return title_; }
    // The words of the counter: "Pass 3 of 4, slot 2 of 6", or the job's summary at rest.
    QString counter_text() const;
    const QString& problem() const { return problem_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::optional<JobPlan> plan_;
    std::optional<JobPlan> mate_;
    JointDrawing drawing_;  // of plan_ and mate_
    LengthUnit unit_ = LengthUnit::mm;
    PreviewProgress progress_;
    QString title_;
    QString problem_;
};

}  // namespace kerf
