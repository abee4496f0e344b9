// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The texts of the standard C++ parts (the job plan, the motion settings' check, a move's
// failures) in the operator's language: the pattern through the installed translations
// (English without one), the values filled in as they were written.

#include <QString>

#include "text.h"

namespace kerf {

QString translated(const Text& text);

}  // namespace kerf
