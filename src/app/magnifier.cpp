// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "magnifier.h"

#include <QLayout>
#include <QMetaType>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "image_button.h"
#include "layout_rules.h"
#include "progress_chart.h"

namespace {

// How one axis of a widget is sized.
struct Axis {
    // Design scales the captured minimum and maximum by the factor. Fixed pins both limits to
    // logical times the factor. Maximum keeps the scaled design minimum and caps the maximum at
    // logical times the factor, never below that minimum. logical is in pixels at factor 1.
    enum Mode { Design, Fixed, Maximum };
    Mode mode = Design;
    double logical = 0;
};

// What a widget looks like at factor 1.
struct WidgetDesign {
    // The font at factor 1. For a widget that only inherits its font, this comes from the parent's
    // kept design, so an already magnified parent font is not scaled twice.
    QFont font;
    QSize minimum;
    QSize maximum;
    QMargins margins;
    Axis width;
    Axis height;
};

// index is the spacer's position in its layout. magnify_layout looks it up again there and skips
// the entry if that item is no longer a spacer.
struct SpacerDesign {
    int index;
    QSize size;
    QSizePolicy policy;
};

struct LayoutDesign {
    QMargins margins;
    // A negative spacing means the layout's default and is left untouched.
    int spacing;
    QList<SpacerDesign> spacers;
};

}  // namespace

// These declarations let the designs be stored in QVariant properties on widgets and layouts.
Q_DECLARE_METATYPE(WidgetDesign)
Q_DECLARE_METATYPE(LayoutDesign)

namespace kerf {
namespace {

// The property name under which each widget and layout keeps its factor-1 values.
constexpr char kDesign[] = "kerfDesign";

// Rounds to whole pixels and clamps to QWIDGETSIZE_MAX. Zero, negative and NaN give 0; for
// example, 10.5 gives 11.
int pixels(double logical) {
    if (!(logical > 0)) return 0;
    return static_cast<int>(std::lround(std::min(logical, static_cast<double>(QWIDGETSIZE_MAX))));
}

// A design size times the factor; "no limit" stays no limit.
int scaled(int design, double factor) {
    // A design limit of QWIDGETSIZE_MAX means no limit and is returned unscaled. Otherwise, for
    // example, 100 at factor 1.5 gives 150.
    if (design >= QWIDGETSIZE_MAX) return QWIDGETSIZE_MAX;
    return std::min(pixels(design * factor), QWIDGETSIZE_MAX);
}

QMargins scaled(const QMargins& m, double factor) {
    return {pixels(m.left() * factor), pixels(m.top() * factor), pixels(m.right() * factor),
            pixels(m.bottom() * factor)};
}

// A pixel-sized font is scaled in pixels, with at least 1. A point-sized font is scaled in points.
// A font with neither is returned unchanged.
QFont scaled(QFont font, double factor) {
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, pixels(font.pixelSize() * factor)));
    else if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

WidgetDesign capture(QWidget* widget) {
    WidgetDesign design;
    // A font that the widget only inherits is its parent's design font: the parent may be
    // magnified already.
    QWidget* parent = widget->parentWidget();
    design.font =
        (parent && !widget->testAttribute(Qt::WA_SetFont) && parent->property(kDesign).isValid())
            ? parent->property(kDesign).value<WidgetDesign>().font
            : widget->font();
    design.minimum = widget->minimumSize();
    design.maximum = widget->maximumSize();
    design.margins = widget->contentsMargins();
    return design;
}

WidgetDesign design_of(QWidget* widget) {
    const QVariant kept = widget->property(kDesign);
    if (kept.isValid()) return kept.value<WidgetDesign>();
    WidgetDesign design = capture(widget);
    widget->setProperty(kDesign, QVariant::fromValue(design));
    return design;
}

// Reads the kept design without capturing one, so a const widget is never altered. It returns null
// for a widget that has never been captured.
const WidgetDesign* kept_design(const QWidget* widget, WidgetDesign& storage) {
    const QVariant kept = widget->property(kDesign);
    if (!kept.isValid()) return nullptr;
    storage = kept.value<WidgetDesign>();
    return &storage;
}

// For example, Maximum with logical 200, design minimum 50 and factor 1.5 gives min 75 and max
// 300.
void limits(const Axis& axis, int design_min, int design_max, double factor, int& min, int& max) {
    switch (axis.mode) {
        case Axis::Fixed:
            min = max = pixels(axis.logical * factor);
            return;
        case Axis::Maximum:
            min = scaled(design_min, factor);
            max = std::max(min, pixels(axis.logical * factor));
            return;
        case Axis::Design:
            min = scaled(design_min, factor);
            max = scaled(design_max, factor);
            return;
    }
}

void apply_size(QWidget* widget, const WidgetDesign& design, double factor) {
    int min_w = 0, max_w = 0, min_h = 0, max_h = 0;
    limits(design.width, design.minimum.width(), design.maximum.width(), factor, min_w, max_w);
    limits(design.height, design.minimum.height(), design.maximum.height(), factor, min_h, max_h);
    // Widen the limits first, so that no step of the change leaves a minimum above a maximum.
    widget->setMaximumSize(std::max(max_w, widget->maximumWidth()),
                           std::max(max_h, widget->maximumHeight()));
    widget->setMinimumSize(min_w, min_h);
    widget->setMaximumSize(max_w, max_h);
}

// Stores the axis in the kept design, so that every later magnify keeps it. A request with the
// same mode is ignored; for Fixed and Maximum, the logical size must also be within kSameSize.
// Design mode ignores logical entirely.
void set_axis(QWidget* widget, Axis WidgetDesign::*which, Axis axis, double factor) {
    WidgetDesign design = design_of(widget);
    const Axis& now = design.*which;
    const bool same = now.mode == axis.mode && (axis.mode == Axis::Design ||
                                                std::abs(now.logical - axis.logical) < kSameSize);
    if (same) return;
    design.*which = axis;
    widget->setProperty(kDesign, QVariant::fromValue(design));
    apply_size(widget, design, factor);
}

// The first call captures the margins, spacing and spacers. Every call scales from those captured
// values, so successive factors do not compound. Nested layouts are handled recursively, while the
// widgets inside a layout are magnified through magnify.
void magnify_layout(QLayout* layout, double factor) {
    QVariant kept = layout->property(kDesign);
    if (!kept.isValid()) {
        LayoutDesign design{layout->contentsMargins(), layout->spacing(), {}};
        for (int i = 0; i < layout->count(); ++i)
            if (QSpacerItem* spacer = layout->itemAt(i)->spacerItem())
                design.spacers.append({i, spacer->sizeHint(), spacer->sizePolicy()});
        kept = QVariant::fromValue(design);
        layout->setProperty(kDesign, kept);
    }
    const LayoutDesign design = kept.value<LayoutDesign>();
    layout->setContentsMargins(scaled(design.margins, factor));
    if (design.spacing >= 0) layout->setSpacing(pixels(design.spacing * factor));
    for (const SpacerDesign& spacer : design.spacers) {
        QLayoutItem* item = layout->itemAt(spacer.index);
        if (QSpacerItem* s = item ? item->spacerItem() : nullptr)
            s->changeSize(pixels(spacer.size.width() * factor),
                          pixels(spacer.size.height() * factor), spacer.policy.horizontalPolicy(),
                          spacer.policy.verticalPolicy());
    }
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout* inner = layout->itemAt(i)->layout()) magnify_layout(inner, factor);
    // Marks the layout for recalculation so the new margins, spacing and spacer sizes take effect.
    layout->invalidate();
}

// Always scales from the factor-1 design, so going to 1.5 and then to 2.0 yields twice the design
// size, not three times.
void magnify(QWidget* widget, double factor) {
    const WidgetDesign design = design_of(widget);
    widget->setFont(scaled(design.font, factor));
    widget->setContentsMargins(scaled(design.margins, factor));
    apply_size(widget, design, factor);
    if (QLayout* layout = widget->layout()) magnify_layout(layout, factor);
    // These two widget types draw their own text, so they are given the factor directly.
    if (auto* button = qobject_cast<ImageButton*>(widget)) button->setCaptionScale(factor);
    if (auto* chart = qobject_cast<ProgressChart*>(widget)) chart->set_text_scale(factor);
}

}  // namespace

void set_logical_height(QWidget* widget, double logical, double factor) {
    set_axis(widget, &WidgetDesign::height, {Axis::Fixed, logical}, factor);
}

void set_logical_width(QWidget* widget, double logical, double factor) {
    set_axis(widget, &WidgetDesign::width, {Axis::Fixed, logical}, factor);
}

void set_logical_maximum_width(QWidget* widget, double logical, double factor) {
    set_axis(widget, &WidgetDesign::width, {Axis::Maximum, logical}, factor);
}

void free_logical_height(QWidget* widget, double factor) {
    set_axis(widget, &WidgetDesign::height, {Axis::Design, 0}, factor);
}

// Returns the height at factor 1. A Fixed axis returns its logical value. Equal design limits
// return that design height. An uncaptured widget with equal limits returns its current height.
// Otherwise the current height is divided by the factor; for example, 300 at 1.5 gives 200.
double logical_height(const QWidget* widget, double factor) {
    WidgetDesign storage;
    if (const WidgetDesign* design = kept_design(widget, storage)) {
        if (design->height.mode == Axis::Fixed) return design->height.logical;
        if (design->minimum.height() == design->maximum.height()) return design->minimum.height();
    } else if (widget->minimumHeight() == widget->maximumHeight()) {
        return widget->minimumHeight();  // never magnified: the design size
    }
    return widget->height() / factor;
}

// Works like logical_height, applied to widths.
double logical_width(const QWidget* widget, double factor) {
    WidgetDesign storage;
    if (const WidgetDesign* design = kept_design(widget, storage)) {
        if (design->width.mode == Axis::Fixed) return design->width.logical;
        if (design->minimum.width() == design->maximum.width()) return design->minimum.width();
    } else if (widget->minimumWidth() == widget->maximumWidth()) {
        return widget->minimumWidth();  // never magnified: the design size
    }
    return widget->width() / factor;
}

QFont design_font(QWidget* widget) { return design_of(widget).font; }

Magnifier::Magnifier(QObject* parent) : QObject(parent) {}

// Captures the root and all its current children before any magnification. A widget created under
// the root later is captured when it is first magnified, from the values it has at that moment.
void Magnifier::add_area(QWidget* root) {
    areas_.append(root);
    // Take the design values now, while nothing is magnified.
    design_of(root);
    for (QWidget* widget : root->findChildren<QWidget*>()) design_of(widget);
}

void Magnifier::set_factor(double factor) {
    // NaN and non-positive factors fail the first test. A change smaller than kSameSize/1000 is
    // treated as no change.
    if (!(factor > 0) || std::abs(factor - factor_) < kSameSize / 1000) return;
    factor_ = factor;
    for (const QPointer<QWidget>& root : areas_) {
        // Roots that have been destroyed since add_area are null through QPointer and are skipped.
        if (!root) continue;
        magnify(root, factor);
        for (QWidget* widget : root->findChildren<QWidget*>()) magnify(widget, factor);
    }
}

}  // namespace kerf
