// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The plan's texts in the operator's language: the pattern through the installed
// translations (English without one), the values filled in as the plan wrote them.

#include <QString>

#include "plan_text.h"

namespace kerf {

QString translated(const PlanText& text);

}  // namespace kerf
