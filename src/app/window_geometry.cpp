// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "window_geometry.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace kerf {

namespace {

// The share of the free height a first window takes; the rest leaves room for its frame.
constexpr double kFirstHeightShare = 0.85;

}  // namespace

std::optional<QRect> parse_window_geometry(const std::string& text) {
    std::istringstream in(text);
    long long x = 0, y = 0, width = 0, height = 0;
    char c1 = 0, c2 = 0, c3 = 0;
    // Extraction skips whitespace, so "10, 20, 800, 600" parses as well as "10,20,800,600"; a
    // missing or non-numeric field fails here.
    if (!(in >> x >> c1 >> y >> c2 >> width >> c3 >> height)) return std::nullopt;
    if (c1 != ',' || c2 != ',' || c3 != ',') return std::nullopt;
    in >> std::ws;
    // Anything after the height, such as "10,20,800,600x", rejects the whole text.
    if (!in.eof()) return std::nullopt;
    constexpr long long kLargest = 100000;
    // The bound of 100000 keeps each value well inside int before the casts below.
    if (width <= 0 || height <= 0 || width > kLargest || height > kLargest) return std::nullopt;
    if (std::llabs(x) > kLargest || std::llabs(y) > kLargest) return std::nullopt;
    return QRect(int(x), int(y), int(width), int(height));
}

std::string window_geometry_text(const QRect& geometry) {
    return std::to_string(geometry.x()) + "," + std::to_string(geometry.y()) + "," +
           std::to_string(geometry.width()) + "," + std::to_string(geometry.height());
}

QRect opening_geometry(const std::optional<QRect>& remembered, const QRect& available) {
    if (available.isEmpty()) return remembered.value_or(QRect(QPoint(0, 0), kDesignWindowSize));
    QSize size;
    if (remembered) {
        size = remembered->size();
    } else {
        // With a free height of 1000, floor(850) gives 850 and the width 447 × 850 / 622 ≈ 610.9,
        // rounded to 611; with 700, the 595 it gives is below 622, so the design size 447 × 622
        // stays.
        const double height = std::max<double>(kDesignWindowSize.height(),
                                               std::floor(available.height() * kFirstHeightShare));
        const double width = kDesignWindowSize.width() * height / kDesignWindowSize.height();
        size = QSize(int(std::lround(width)), int(std::lround(height)));
    }
    // Each side is cut to the area on its own, so on an area 600 high a remembered 447 × 622
    // becomes 447 × 600 and loses its proportion.
    size = size.boundedTo(available.size());
    QRect geometry(QPoint(0, 0), size);
    if (remembered) {
        geometry.moveTopLeft(remembered->topLeft());
        // Moved onto the screen where it would lie off it (a screen since removed or changed).
        geometry.moveLeft(std::clamp(geometry.left(), available.left(), available.right() - size.width() + 1));
        geometry.moveTop(std::clamp(geometry.top(), available.top(), available.bottom() - size.height() + 1));
    } else {
        geometry.moveCenter(available.center());
    }
    return geometry;
}

}  // namespace kerf
