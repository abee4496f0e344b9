// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "progress_chart.h"

#include <QAreaSeries>
#include <QChart>
#include <QLineSeries>
#include <QPainter>
#include <QRubberBand>
#include <QSvgRenderer>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace kerf {
namespace {

// The texture's size in pixels; the brush tiles this image across the whole area.
constexpr int kTextureWidth = 43;
constexpr int kTextureHeight = 56;
// Design pixel sizes of the chart title and of the axis titles and labels; fit_texts multiplies
// them by the text scale.
constexpr int kTitlePixels = 13;
constexpr int kAxisPixels = 11;
// A chart of this size holds its texts at their design sizes; a larger one may magnify
// them in proportion.
constexpr double kTextRoomWidth = 400;
constexpr double kTextRoomHeight = 150;

// 1, 2 or 5 times a power of ten, at least raw.
double nice_interval(double raw) {
    // Zero, negative and NaN all fail raw > 0 and give 1. Example: raw 37 gives power 10; 1·10 and
    // 2·10 fall short, so 5·10 = 50 is returned.
    if (!(raw > 0)) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double step : {1.0, 2.0, 5.0, 10.0})
        if (step * power >= raw) return step * power;
    return 10 * power;
}

}  // namespace

// A corner point is inserted only where both x and y change, so a point that changes only one of
// them adds no extra point. Example: (0,0), (10,5) becomes (0,0), (10,0), (10,5), and depth 0
// holds up to x 10.
QList<QPointF> stair_outline(const QList<QPointF>& points) {
    QList<QPointF> outline;
    // Each point adds at most itself and one corner, so twice the count is enough.
    outline.reserve(points.size() * 2);
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (i > 0 && points[i].y() != points[i - 1].y() && points[i].x() != points[i - 1].x())
            outline.append(QPointF(points[i].x(), points[i - 1].y()));
        outline.append(points[i]);
    }
    return outline;
}

// The white fill is what stays when the SVG cannot be loaded; it greys to a flat 192.
QImage grey_wood_texture() {
    QImage image(kTextureWidth, kTextureHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QSvgRenderer renderer(QStringLiteral(":/images/wood.svg"));
    if (renderer.isValid()) {
        QPainter painter(&image);
        renderer.render(&painter, QRectF(0, 0, kTextureWidth, kTextureHeight));
    }
    // Grey: the grain's lightness on a mid grey, so that the profile reads calmly.
    for (int y = 0; y < image.height(); ++y) {
        // The cast is sound because the image has 32 bits a pixel, one QRgb each.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Maps lightness 0..255 onto 96..192: black gives 96, white gives 96 + 96 = 192.
            const int grey = 96 + qGray(line[x]) * 96 / 255;
            line[x] = qRgb(grey, grey, grey);
        }
    }
    return image;
}

// upper_ is the only boundary handed to the area series; redraw refills it with the stair outline,
// and no lower series is given.
ProgressChart::ProgressChart(QWidget* parent)
    : QChartView(parent),
      upper_(new QLineSeries),
      workpiece_(new QAreaSeries(upper_)),
      axis_x_(new QValueAxis),
      axis_y_(new QValueAxis) {
    auto* chart = new QChart;
    chart->setTitle(tr("Progress"));
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));

    workpiece_->setName(tr("workpiece"));
    workpiece_->setObjectName(tr("workpiece"));
    workpiece_->setBrush(QBrush(grey_wood_texture()));
    workpiece_->setPen(Qt::NoPen);
    workpiece_->setPointsVisible(false);
    chart->addSeries(workpiece_);

    axis_x_->setTitleText(tr("position (mm)"));
    axis_y_->setTitleText(tr("depth (mm)"));
    axis_x_->setLabelFormat(QStringLiteral("%g"));
    axis_y_->setLabelFormat(QStringLiteral("%g"));
    // Dynamic ticks anchored at 0 fall on multiples of the interval: 50 mm for depth, and for
    // position whatever redraw computes.
    axis_x_->setTickType(QValueAxis::TicksDynamic);
    axis_x_->setTickAnchor(0);
    axis_y_->setTickType(QValueAxis::TicksDynamic);
    axis_y_->setTickAnchor(0);
    axis_y_->setTickInterval(50);
    QFont small = axis_x_->titleFont();
    small.setPixelSize(kAxisPixels);
    small.setBold(false);
    // Both axes share the one small font for their titles and labels.
    for (QValueAxis* axis : {axis_x_, axis_y_}) {
        axis->setTitleFont(small);
        axis->setLabelsFont(small);
    }
    QFont title = chart->titleFont();
    title.setPixelSize(kTitlePixels);
    title.setBold(true);
    chart->setTitleFont(title);
    chart->addAxis(axis_x_, Qt::AlignBottom);
    chart->addAxis(axis_y_, Qt::AlignLeft);
    workpiece_->attachAxis(axis_x_);
    workpiece_->attachAxis(axis_y_);

    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
    setRubberBand(QChartView::RectangleRubberBand);
    // Zoomed with the mouse, never used from the keyboard: as a Tab stop it would hold the
    // focus without showing it.
    setFocusPolicy(Qt::NoFocus);
    // The zoom rectangle: a silver outline, no fill.
    for (QRubberBand* band : findChildren<QRubberBand*>())
        band->setStyleSheet(QStringLiteral("border: 1px solid silver; background: transparent;"));
    // Draws the empty chart: x from -0.5 to 10.5 and depth from 0 to 110.
    redraw();
}

void ProgressChart::set_text_scale(double factor) {
    // Zero, negative and NaN factors are ignored and the earlier wanted scale stays.
    if (!(factor > 0)) return;
    wanted_scale_ = factor;
    fit_texts();
}

void ProgressChart::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    fit_texts();
}

void ProgressChart::fit_texts() {
    // Example: a 800 by 300 chart has room 2; with a wanted 1.5 the scale is 1.5. At 200 by 150
    // the room is 0.5, but the scale never drops below 1.
    const double room = std::min(width() / kTextRoomWidth, height() / kTextRoomHeight);
    const double scale = std::max(1.0, std::min(wanted_scale_, room));
    // Resizes that leave the scale unchanged leave the fonts alone.
    if (scale == text_scale_) return;
    text_scale_ = scale;
    // Sizes are computed from the design pixels, never from the current font size, so repeated
    // rescaling does not compound.
    const auto sized = [scale](QFont font, int pixels) {
        font.setPixelSize(static_cast<int>(std::lround(pixels * scale)));
        return font;
    };
    chart()->setTitleFont(sized(chart()->titleFont(), kTitlePixels));
    for (QValueAxis* axis : {axis_x_, axis_y_}) {
        axis->setTitleFont(sized(axis->titleFont(), kAxisPixels));
        axis->setLabelsFont(sized(axis->labelsFont(), kAxisPixels));
    }
}

void ProgressChart::clear() {
    points_.clear();
    redraw();
}

void ProgressChart::add_point(double x, double y) {
    points_.append(QPointF(x, y));
    redraw();
}

void ProgressChart::set_title(const QString& title) { chart()->setTitle(title); }

QString ProgressChart::title() const { return chart()->title(); }

QList<QPointF> ProgressChart::stairs() const { return stair_outline(points_); }

void ProgressChart::redraw() {
    // The whole outline is rebuilt from points_ on every change.
    upper_->replace(stairs());
    double min_x = 0, max_x = 10, max_y = 100;
    if (!points_.isEmpty()) {
        const auto [lo, hi] =
            std::minmax_element(points_.begin(), points_.end(),
                                [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
        // The x range always includes 0 and spans at least 10 mm; depth is at least 100 mm.
        // Example: points at x 3 and 25 give 0..25, a pad of 1.25, a range of -1.25..26.25 and
        // ticks every nice_interval(5) = 5.
        min_x = std::min(0.0, lo->x());
        max_x = std::max(min_x + 10, hi->x());
        for (const QPointF& point : points_) max_y = std::max(max_y, point.y());
    }
    const double pad = (max_x - min_x) * 0.05;
    axis_x_->setRange(min_x - pad, max_x + pad);
    axis_x_->setTickInterval(nice_interval((max_x - min_x) / 5));
    // The upper 10 % is headroom above the deepest point.
    axis_y_->setRange(0, max_y * 1.1);
}

}  // namespace kerf
