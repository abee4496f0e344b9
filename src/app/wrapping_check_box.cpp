// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "wrapping_check_box.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

namespace kerf {

namespace {

constexpr int kTextFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter;
// This height is used only for measuring, so boundingRect reports the full wrapped height of the
// text instead of one cut to the widget.
constexpr int kUnbounded = 100000;

}  // namespace

WrappingCheckBox::WrappingCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // With this flag, layouts ask heightForWidth for each width they try, so the box grows taller
    // as its text wraps onto more lines.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int WrappingCheckBox::indicator_room() const {
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) +
           style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, this);
}

QRect WrappingCheckBox::text_rect(int width, int height) const {
    // The text starts right after the indicator and its gap; a box narrower than that still gets a
    // text width of 1 rather than zero or less.
    return QRect(indicator_room(), 0, std::max(1, width - indicator_room()), height);
}

int WrappingCheckBox::heightForWidth(int width) const {
    const QRect needed = fontMetrics().boundingRect(text_rect(width, kUnbounded), kTextFlags, text());
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    // The box is as high as the taller of its wrapped text and its indicator, plus 2: text
    // measuring 30 beside an indicator of 16 gives 32.
    return std::max(needed.height(), indicator) + 2;
}

bool WrappingCheckBox::hasHeightForWidth() const { return true; }

QSize WrappingCheckBox::sizeHint() const {
    // The preferred width holds the whole text on one line, so a layout with room enough never
    // wraps it.
    const int width = indicator_room() + fontMetrics().horizontalAdvance(text()) + 2;
    return {width, heightForWidth(width)};
}

QSize WrappingCheckBox::minimumSizeHint() const {
    // The longest word on a line of its own.
    int word = 0;
    // Only spaces split words, so text joined by any other character is measured as one word.
    for (const QString& part : text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        word = std::max(word, fontMetrics().horizontalAdvance(part));
    const int width = indicator_room() + word + 2;
    return {width, heightForWidth(width)};
}

void WrappingCheckBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const int indicator_w = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
    const int indicator_h = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    QStyleOptionButton indicator = option;
    // The indicator sits at the left edge, centred in height, in the room that text_rect leaves
    // free before the text.
    indicator.rect = QRect(0, (height() - indicator_h) / 2, indicator_w, indicator_h);
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);
    const QRect text_area = text_rect(width(), height());
    painter.drawItemText(text_area, kTextFlags, option.palette, isEnabled(), text(), QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus frame surrounds the text as drawn, one pixel outside it on every side.
        focus.rect = fontMetrics().boundingRect(text_area, kTextFlags, text()).adjusted(-1, -1, 1, 1);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

// Any point inside the widget toggles the box, including the gap after the indicator and the space
// beside short wrapped lines.
bool WrappingCheckBox::hitButton(const QPoint& position) const { return rect().contains(position); }

}  // namespace kerf
