// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "even_rows_layout.h"

#include <QWidget>
#include <algorithm>

namespace kerf {

// Spacing starts at 0. heightForWidth, minimumSize and setGeometry still clamp a negative
// spacing() to 0.
EvenRowsLayout::EvenRowsLayout(QWidget* parent) : QLayout(parent) { setSpacing(0); }

// The layout owns its items: takeAt(0) hands them out one by one until it returns nullptr on an
// empty list, and each is deleted.
EvenRowsLayout::~EvenRowsLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void EvenRowsLayout::addItem(QLayoutItem* item) { items_.append(item); }

int EvenRowsLayout::count() const { return static_cast<int>(items_.size()); }

// QList::value gives nullptr for an index outside the list, which is what itemAt must return when
// Qt walks the items.
QLayoutItem* EvenRowsLayout::itemAt(int index) const { return items_.value(index); }

QLayoutItem* EvenRowsLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size()) return nullptr;
    return items_.takeAt(index);
}

// Empty items, such as hidden widgets, get no row and no spacing, so they take no space at all.
int EvenRowsLayout::shown_rows() const {
    return static_cast<int>(
        std::count_if(items_.begin(), items_.end(), [](QLayoutItem* item) { return !item->isEmpty(); }));
}

// The width includes the margins, and the items are asked at the inner width. Example: width 300
// with margins 10 and 10 gives inner 280. A wrapping caption that needs 40 at 280, another row
// that hints 32 and a minimum height of 37 give a row height of 40.
int EvenRowsLayout::row_height(int width) const {
    const QMargins m = contentsMargins();
    const int inner = std::max(0, width - m.left() - m.right());
    int height = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const int needs = item->hasHeightForWidth() ? item->heightForWidth(inner) : item->sizeHint().height();
        height = std::max({height, needs, item->minimumSize().height()});
    }
    return height;
}

// Example: 3 shown rows of 40, spacing 6 and margins 5 top and bottom give 5 + 5 + 120 + 12 = 142.
int EvenRowsLayout::heightForWidth(int width) const {
    const int rows = shown_rows();
    const QMargins m = contentsMargins();
    return m.top() + m.bottom() + rows * row_height(width) + std::max(0, rows - 1) * std::max(0, spacing());
}

bool EvenRowsLayout::hasHeightForWidth() const { return true; }

QSize EvenRowsLayout::sizeHint() const {
    const QMargins m = contentsMargins();
    int width = 0;
    for (QLayoutItem* item : items_)
        if (!item->isEmpty()) width = std::max(width, item->sizeHint().width());
    width += m.left() + m.right();
    // The height comes from heightForWidth at the same width, so the hint matches what setGeometry
    // will lay out.
    return {width, heightForWidth(width)};
}

// No width is known here, so every row takes the tallest minimum height instead of a height for a
// width.
QSize EvenRowsLayout::minimumSize() const {
    const QMargins m = contentsMargins();
    int width = 0;
    int height = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        width = std::max(width, item->minimumSize().width());
        height = std::max(height, item->minimumSize().height());
    }
    const int rows = shown_rows();
    return {width + m.left() + m.right(),
            m.top() + m.bottom() + rows * height + std::max(0, rows - 1) * std::max(0, spacing())};
}

void EvenRowsLayout::invalidate() {
    // The items are invalidated first, so that their cached heights for widths are dropped along
    // with the layout's own.
    for (QLayoutItem* item : items_) item->invalidate();
    QLayout::invalidate();
}

// The layout grows only sideways; its height is fixed by the rows.
Qt::Orientations EvenRowsLayout::expandingDirections() const { return Qt::Horizontal; }

void EvenRowsLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    // The full rect width is passed because row_height removes the margins itself; passing
    // inner.width() would remove them twice.
    const int height = row_height(rect.width());
    int y = inner.top();
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        // Each shown row gets the same height and the full inner width, stacked from the top; any
        // extra height stays below the last row.
        item->setGeometry(QRect(inner.left(), y, inner.width(), height));
        y += height + std::max(0, spacing());
    }
}

}  // namespace kerf
