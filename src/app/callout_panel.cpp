// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "callout_panel.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>

namespace kerf {

CalloutPanel::CalloutPanel(QWidget* parent)
    : QWidget(parent),
      label_(new QLabel(this)),
      effect_(new QGraphicsOpacityEffect(this)),
      animation_(new QVariantAnimation(this)) {
    auto* layout = new QVBoxLayout(this);
    // The top margin adds kPointerLength so the label sits inside the body that paintEvent draws
    // below the pointer band.
    layout->setContentsMargins(12, kPointerLength + 8, 12, 8);
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    label_->setTextFormat(Qt::PlainText);
    QFont font = label_->font();
    font.setPixelSize(16);
    label_->setFont(font);
    layout->addWidget(label_);

    // The panel starts fully transparent; it only turns opaque once showEvent starts the
    // animation.
    effect_->setOpacity(0.0);
    setGraphicsEffect(effect_);
    // The callout lies over the tabs for five seconds; a click there must still reach the
    // control below it, above all a Stop button.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The label covers most of the panel, so it must pass clicks through as well.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);

    animation_->setStartValue(kStartValue);
    animation_->setEndValue(kStopValue);
    animation_->setDuration(kDurationMs);
    animation_->setEasingCurve(QEasingCurve::Linear);
    // Values run from 0.5 to 2.0 over 5000 ms, and the clamp holds them at 1 from (1 - 0.5) / 1.5
    // of the time, about 1667 ms, on.
    connect(animation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setAnimatedValue(value.toDouble()); });
    connect(animation_, &QVariantAnimation::finished, this, &CalloutPanel::finished);
}

double CalloutPanel::opacity() const { return effect_->opacity(); }

void CalloutPanel::setAnimatedValue(double value) {
    effect_->setOpacity(std::clamp(value, 0.0, 1.0));
}

void CalloutPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) return;  // the window came back, the panel did not turn visible
    animation_->stop();
    setAnimatedValue(kStartValue);
    animation_->start();
}

void CalloutPanel::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A spontaneous hide, such as the window being minimized, leaves the animation running so the
    // callout resumes where it was.
    if (event->spontaneous()) return;
    animation_->stop();
    // Zero opacity at once, so a later show cannot flash the last value before the animation
    // restarts.
    effect_->setOpacity(0.0);
}

void CalloutPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1 px pen on pixel centres inside the widget; the body begins
    // below the pointer band.
    const QRectF body = QRectF(rect()).adjusted(0.5, kPointerLength + 0.5, -0.5, -0.5);
    const double tip_x = body.center().x();
    QPainterPath path;
    path.addRoundedRect(body, 6, 6);
    QPainterPath pointer;
    // The pointer's base starts one pixel inside the body, so the union below closes without a
    // gap; with kPointerWidth 23 it spans 11.5 px either side of the centre.
    pointer.moveTo(tip_x - kPointerWidth / 2.0, body.top() + 1);
    pointer.lineTo(tip_x, 0.5);
    pointer.lineTo(tip_x + kPointerWidth / 2.0, body.top() + 1);
    pointer.closeSubpath();
    // Merging the outlines lets the pen stroke one shape, with no line across the pointer's base.
    path = path.united(pointer);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    painter.setBrush(QColor(0xFF, 0xFB, 0xE6));
    painter.drawPath(path);
}

}  // namespace kerf
