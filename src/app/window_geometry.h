// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// Where the window opens: the size and position it had when it was last closed, kept in the
// settings file as "x,y,width,height" (key window_geometry), or, the first time, a size
// that suits the screen. A settings file without the key opens as a first start.

#include <QRect>
#include <QSize>
#include <optional>
#include <string>

namespace kerf {

// The settings file's key of the window's geometry.
inline constexpr char kWindowGeometryKey[] = "window_geometry";

// The window's design size: every page is laid out for it at viewing scale 1.
inline constexpr QSize kDesignWindowSize{447, 622};

// The geometry a settings file holds, or nothing when the text is not four whole numbers
// with a width and height above zero.
std::optional<QRect> parse_window_geometry(const std::string& text);
std::string window_geometry_text(const QRect& geometry);

// The window's geometry on a screen whose free area is available: the remembered one,
// made to fit that area and moved onto it; without one, the design size grown in proportion
// to most of the area's height (never smaller than the design size unless the area is),
// centred.
QRect opening_geometry(const std::optional<QRect>& remembered, const QRect& available);

}  // namespace kerf
