// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "joint_preview.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "translated_text.h"

namespace kerf {
namespace {

// More stages than this are drawn as slots only: the passes would be too thin to tell.
constexpr std::int64_t kMostPassesDrawn = 4000;

const QColor kWood(0xD9, 0xB3, 0x7E);
const QColor kWoodEdge(0x7A, 0x55, 0x2A);
const QColor kPassPlanned(0x90, 0x90, 0x90);
const QColor kPassDone(0x2E, 0x9E, 0x3A);
const QColor kPassNow(0xE0, 0x20, 0x20);

// A step of the scale: 1, 2 or 5 times a power of ten, of the unit, about `about` long.
double scale_step(double about) {
    const double power = std::pow(10.0, std::floor(std::log10(about)));
    for (double f : {1.0, 2.0, 5.0, 10.0})
        if (f * power >= about) return f * power;
    return 10 * power;
}

QString length_text(double mm, LengthUnit unit) {
    return QString::fromStdString(format_length(from_mm(mm, unit), unit));
}

// The board as wood with its slots cut out: slots open towards `open_down` (the bottom
// edge) or the top edge.
void paint_board(QPainter& p, const JobPlan& plan, double x0, double scale, double top,
                 double height, double depth, bool open_down, double alpha, double line) {
    const double length = plan.board_length();
    QPainterPath wood;
    wood.addRect(QRectF(x0, top, length * scale, height));
    QPainterPath cuts;
    for (std::int64_t i = 0; i < plan.slot_count(); ++i) {
        const SlotReached r = plan.reached(i);
        const double y = open_down ? top + height - depth : top;
        cuts.addRect(QRectF(x0 + r.left * scale, y - (open_down ? 0 : 1), (r.right - r.left) * scale,
                            depth + 1));
    }
    QColor fill = kWood;
    QColor edge = kWoodEdge;
    fill.setAlphaF(float(alpha));
    edge.setAlphaF(float(alpha));
    p.setPen(QPen(edge, line));
    p.setBrush(fill);
    p.drawPath(wood.subtracted(cuts));
}

}  // namespace

void paint_joint(QPainter& p, const QRectF& area, const JobPlan& plan,
                 const std::optional<JobPlan>& mate, LengthUnit unit,
                 const PreviewProgress& progress, double text_size) {
    const double saw = plan.inputs().saw_width;
    double far = plan.board_length();
    for (std::int64_t i = 0; i < plan.slot_count(); ++i) far = std::max(far, plan.reached(i).right);
    if (!(far > 0)) return;
    const double margin = 12;
    const double scale = (area.width() - 2 * margin) / far;  // pixels per mm
    const double x0 = area.left() + margin;
    const double board_h = std::min(area.height() * 0.3, 90.0);
    const double depth = board_h * 0.55;
    const double top = area.top() + 4;

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The board being cut, its slots open downwards; the mate below, its slots open
    // upwards, so that its fingers point into the board's slots.
    const double line = text_size * 0.12;
    paint_board(p, plan, x0, scale, top, board_h, depth, true, 1.0, line);
    if (mate) paint_board(p, *mate, x0, scale, top + board_h - depth, board_h, depth, false, 0.3, line);

    // The saw's passes at the bottom of the slots.
    const std::int64_t stages = plan.stage_count();
    if (stages <= kMostPassesDrawn) {
        for (std::int64_t n = 1; n < stages; ++n) {
            const PlannedStage s = plan.stage(n);
            QColor colour = kPassPlanned;
            if (progress.stage > 0 && n < progress.stage) colour = kPassDone;
            if (progress.stage == n) colour = kPassNow;
            const QRectF kerf(x0 + s.at_mm * scale, top + board_h - depth, saw * scale, depth);
            colour.setAlphaF(progress.stage == n ? 0.55f : 0.28f);
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawRect(kerf);
            if (progress.stage == n) {
                p.setPen(QPen(kPassNow, progress.arrived ? 2 * line : line,
                              progress.arrived ? Qt::SolidLine : Qt::DashLine));
                p.setBrush(Qt::NoBrush);
                p.drawRect(kerf);
            }
        }
    }

    // The scale, in the unit, from the reference edge.
    const double unit_mm = to_mm(1, unit);
    const double step_units = scale_step(far / unit_mm / 6);
    const double ruler_y = top + 2 * board_h - depth + text_size * 0.8;
    p.setPen(QPen(Qt::black, line * 0.8));
    p.drawLine(QPointF(x0, ruler_y), QPointF(x0 + far * scale, ruler_y));
    QFont font = p.font();
    font.setPixelSize(std::max(1, int(std::lround(text_size))));
    p.setFont(font);
    for (double u = 0; u * unit_mm <= far + 1e-9; u += step_units) {
        const double x = x0 + u * unit_mm * scale;
        p.drawLine(QPointF(x, ruler_y), QPointF(x, ruler_y + text_size * 0.4));
        p.drawText(QRectF(x - 4 * text_size, ruler_y + text_size * 0.4, 8 * text_size, text_size * 1.4),
                   Qt::AlignHCenter, length_text(u * unit_mm, unit));
    }
    p.drawText(QRectF(x0 + far * scale - 6 * text_size, ruler_y - text_size * 1.5, 6 * text_size,
                      text_size * 1.4),
               Qt::AlignRight, QString::fromLatin1(unit_name(unit)));
    p.restore();
}

JointPreview::JointPreview(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
}

void JointPreview::set_job(const JobPlan& plan, const std::optional<JobPlan>& mate, LengthUnit unit) {
    plan_ = plan;
    mate_ = mate;
    unit_ = unit;
    problem_.clear();
    update();
}

void JointPreview::set_problem(const QString& problem) {
    plan_.reset();
    mate_.reset();
    problem_ = problem;
    update();
}

void JointPreview::set_progress(const PreviewProgress& progress) {
    progress_ = progress;
    if (progress_.stage == 0) title_.clear();
    update();
}

void JointPreview::set_title(const QString& title) {
    title_ = title;
    update();
}

QString JointPreview::counter_text() const {
    if (!plan_) return {};
    if (progress_.stage > 0) return translated(stage_in_words(plan_->stage(progress_.stage)));
    const JobInputs& in = plan_->inputs();
    QString text = in.board == Board::a ? tr("Board A") : tr("Board B");
    text += tr(": %1 slots, %2 moves").arg(plan_->slot_count()).arg(plan_->stage_count() - 1);
    if (in.fit > 0)
        text += tr(", fit %1 %2")
                    .arg(QString::fromStdString(format_length(from_mm(in.fit, unit_), unit_)),
                         QString::fromLatin1(unit_name(unit_)));
    return text;
}

void JointPreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    QFont font = p.font();
    font.setPixelSize(std::clamp(height() / 12, 11, 18));
    p.setFont(font);
    const int line = font.pixelSize() + 6;
    if (!plan_) {
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawText(rect().adjusted(10, 10, -10, -10), Qt::AlignCenter | Qt::TextWordWrap, problem_);
        return;
    }
    p.setPen(Qt::black);
    QRectF text_area(8, 4, width() - 16, line);
    p.drawText(text_area, Qt::AlignLeft | Qt::AlignVCenter, counter_text());
    if (!title_.isEmpty()) {
        text_area.translate(0, line);
        p.drawText(text_area, Qt::AlignLeft | Qt::AlignVCenter, title_);
    }
    const QRectF drawing(0, text_area.bottom() + 4, width(), height() - text_area.bottom() - 8);
    paint_joint(p, drawing, *plan_, mate_, unit_, progress_, std::clamp(height() / 16.0, 9.0, 13.0));
}

}  // namespace kerf
