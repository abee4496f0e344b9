// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "joint_preview.h"

#include <QPainter>
#include <QPaintEvent>
#include <QPolygonF>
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

// The outline of a board with its slots cut out, in mm along and 0 .. 1 across (0 the top
// edge): the slots open at the bottom edge when open_down, else at the top. Built once,
// point by point, in the order of the slots: no area arithmetic.
std::vector<QPointF> board_outline(const JobPlan& plan, bool open_down, double depth) {
    const double length = plan.board_length();
    const double edge = open_down ? 1.0 : 0.0;
    const double far = open_down ? 0.0 : 1.0;
    const double notch = open_down ? 1.0 - depth : depth;
    std::vector<QPointF> points;
    points.reserve(std::size_t(plan.slot_count()) * 4 + 4);
    points.emplace_back(0, far);
    points.emplace_back(length, far);
    points.emplace_back(length, edge);
    for (std::int64_t i = plan.slot_count() - 1; i >= 0; --i) {
        const SlotReached r = plan.reached(i);
        const double left = std::clamp(r.left, 0.0, length);
        const double right = std::clamp(r.right, 0.0, length);
        points.emplace_back(right, edge);
        points.emplace_back(right, notch);
        points.emplace_back(left, notch);
        points.emplace_back(left, edge);
    }
    points.emplace_back(0, edge);
    return points;
}

constexpr double kDepth = 0.55;  // of a board's height: how deep the slots are drawn

// The share of the slotted edge's length that is wood (between and beside the slots).
double wood_share(const std::vector<QPointF>& outline) {
    if (outline.size() < 4) return 1;
    const double length = outline[1].x();
    if (!(length > 0)) return 1;
    double cut = 0;
    for (std::size_t i = 3; i + 3 < outline.size(); i += 4) cut += outline[i].x() - outline[i + 2].x();
    return std::clamp(1 - cut / length, 0.0, 1.0);
}

void paint_outline(QPainter& p, const std::vector<QPointF>& outline, double x0, double scale,
                   double top, double height, double alpha, double line) {
    if (outline.size() < 4) return;
    QColor fill = kWood;
    QColor edge = kWoodEdge;
    fill.setAlphaF(float(alpha));
    edge.setAlphaF(float(alpha));
    const double length = outline[1].x();
    const std::size_t slots = (outline.size() - 4) / 4;
    const double pitch_px = slots > 0 ? length * scale / double(slots) : 1e9;
    if (pitch_px < 3) {
        // Slots closer than a few pixels cannot be told apart: the slotted edge is drawn as
        // a band of the wood's share of it, the rest of the board solid. Thousands of
        // edges would cost a keystroke's answer and show nothing more.
        const bool open_down = outline[0].y() == 0;
        const double notch = outline[4].y();
        const double band_top = open_down ? notch : 0;
        const double band_bottom = open_down ? 1 : notch;
        const double solid_top = open_down ? 0 : notch;
        const double solid_bottom = open_down ? notch : 1;
        QColor band = kWood;
        band.setAlphaF(float(alpha * wood_share(outline)));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRect(QRectF(x0, top + solid_top * height, length * scale, (solid_bottom - solid_top) * height));
        p.setBrush(band);
        p.drawRect(QRectF(x0, top + band_top * height, length * scale, (band_bottom - band_top) * height));
        p.setPen(QPen(edge, line));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(x0, top, length * scale, height));
        return;
    }
    QPolygonF polygon;
    polygon.reserve(qsizetype(outline.size()));
    for (const QPointF& point : outline)
        polygon << QPointF(x0 + point.x() * scale, top + point.y() * height);
    if (pitch_px < 12) {
        // Slots a few pixels apart: the wood as upright rectangles (the solid part, then
        // each finger) and the outline one pixel wide, on whole pixels. Smoothing thousands
        // of edges would cost a keystroke's answer and show nothing more.
        const bool open_down = outline[0].y() == 0;
        const double notch = top + outline[4].y() * height;
        const double edge_y = open_down ? top + height : top;
        QVector<QRectF> wood;
        wood.reserve(qsizetype(slots) + 2);
        wood << QRectF(QPointF(x0, open_down ? top : notch),
                       QPointF(x0 + length * scale, open_down ? notch : top + height));
        // Fingers: from each slot's right edge to the next slot's left (right to left).
        double from = x0 + length * scale;
        for (std::size_t i = 3; i + 3 < outline.size(); i += 4) {
            const double right = x0 + outline[i].x() * scale;
            const double left = x0 + outline[i + 2].x() * scale;
            if (from > right) wood << QRectF(QPointF(right, std::min(notch, edge_y)), QPointF(from, std::max(notch, edge_y)));
            from = left;
        }
        if (from > x0) wood << QRectF(QPointF(x0, std::min(notch, edge_y)), QPointF(from, std::max(notch, edge_y)));
        p.save();
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRects(wood);
        QPen pen(edge, 0.0);
        pen.setCosmetic(true);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        polygon << polygon.front();
        p.drawPolyline(polygon);
        p.restore();
        return;
    }
    p.setPen(QPen(edge, line));
    p.setBrush(fill);
    p.drawPolygon(polygon);
}

}  // namespace

JointDrawing joint_drawing(const JobPlan& plan, const std::optional<JobPlan>& mate) {
    JointDrawing d;
    d.saw = plan.inputs().saw_width;
    d.far = plan.board_length();
    for (std::int64_t i = 0; i < plan.slot_count(); ++i) d.far = std::max(d.far, plan.reached(i).right);
    d.board = board_outline(plan, true, kDepth);
    if (mate) d.mate = board_outline(*mate, false, kDepth);
    const std::int64_t stages = plan.stage_count();
    if (stages <= kMostPassesDrawn) {
        d.passes.reserve(std::size_t(stages));
        for (std::int64_t n = 1; n < stages; ++n) d.passes.push_back(plan.stage(n).at_mm);
    }
    return d;
}

void paint_joint(QPainter& p, const QRectF& area, const JobPlan& plan,
                 const std::optional<JobPlan>& mate, LengthUnit unit,
                 const PreviewProgress& progress, double text_size) {
    paint_joint(p, area, joint_drawing(plan, mate), unit, progress, text_size);
}

void paint_joint(QPainter& p, const QRectF& area, const JointDrawing& d, LengthUnit unit,
                 const PreviewProgress& progress, double text_size, const QRectF& visible) {
    const double saw = d.saw;
    const double far = d.far;
    if (!(far > 0)) return;
    const double margin = 12;
    const double scale = (area.width() - 2 * margin) / far;  // pixels per mm
    const double x0 = area.left() + margin;
    const double board_h = std::min(area.height() * 0.3, 90.0);
    const double depth = board_h * kDepth;
    const double top = area.top() + 4;

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The board being cut, its slots open downwards; the mate below, its slots open
    // upwards, so that its fingers point into the board's slots.
    const double line = text_size * 0.12;
    paint_outline(p, d.board, x0, scale, top, board_h, 1.0, line);
    if (!d.mate.empty()) paint_outline(p, d.mate, x0, scale, top + board_h - depth, board_h, 0.3, line);

    // The saw's passes at the bottom of the slots: those in sight.
    const double seen_from = visible.isNull() ? -1e300 : visible.left() - 1;
    const double seen_to = visible.isNull() ? 1e300 : visible.right() + 1;
    // Drawn in two batches (done, planned) and the pass in progress on its own.
    QVector<QRectF> done;
    QVector<QRectF> planned;
    std::optional<QRectF> now;
    for (std::size_t i = 0; i < d.passes.size(); ++i) {
        const std::int64_t n = std::int64_t(i) + 1;
        const QRectF kerf(x0 + d.passes[i] * scale, top + board_h - depth, saw * scale, depth);
        if (kerf.right() < seen_from || kerf.left() > seen_to) continue;
        if (progress.stage == n) {
            now = kerf;
        } else if (progress.stage > 0 && n < progress.stage) {
            done << kerf;
        } else {
            planned << kerf;
        }
    }
    p.setPen(Qt::NoPen);
    for (const auto& [rects, base] : {std::pair{&planned, kPassPlanned}, std::pair{&done, kPassDone}}) {
        QColor colour = base;
        colour.setAlphaF(0.28f);
        p.setBrush(colour);
        p.drawRects(*rects);
    }
    if (now) {
        QColor colour = kPassNow;
        colour.setAlphaF(0.55f);
        p.setBrush(colour);
        p.drawRect(*now);
        p.setPen(QPen(kPassNow, progress.arrived ? 2 * line : line,
                      progress.arrived ? Qt::SolidLine : Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(*now);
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
    drawing_ = joint_drawing(plan, mate);
    problem_.clear();
    update();
}

void JointPreview::set_problem(const QString& problem) {
    plan_.reset();
    mate_.reset();
    drawing_ = {};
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

void JointPreview::paintEvent(QPaintEvent* event) {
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
    paint_joint(p, drawing, drawing_, unit_, progress_, std::clamp(height() / 16.0, 9.0, 13.0),
                QRectF(event->rect()));
}

}  // namespace kerf
