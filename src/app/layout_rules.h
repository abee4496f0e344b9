// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The numbers of the layout: the viewing scale of a slider value.

namespace kerf {

// Sizes closer than this are the same size: setting one changes nothing.
inline constexpr double kSameSize = 0.001;

// The viewing scale for a slider value from 0 to 10: value / 10 + 1, so 1.0 to 2.0.
float viewing_scale(double slider_value);

}  // namespace kerf
