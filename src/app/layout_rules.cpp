// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "layout_rules.h"

namespace kerf {

float viewing_scale(double slider_value) { return static_cast<float>(slider_value / 10.0 + 1.0); }

}  // namespace kerf
