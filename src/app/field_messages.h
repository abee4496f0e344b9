// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// What the operator is told about a field whose text is not the number it should hold:
// the field's name, what it accepts with an example, and what is wrong with the text.
//   Saw width: type a number such as 3.2 (use a point, not a comma)
// The one wording of a field's fault: the warning on leaving the field, the refusal of
// Start, Move and Save settings, and the log all use it.

#include <QString>

namespace kerf {

enum class FieldKind { Decimal, Whole };

// The message for text in the field named name (its caption without the unit), whose
// example is a value it accepts; empty when the text is a number of the kind.
QString field_problem(const QString& text, FieldKind kind, const QString& name,
                      const QString& example);

// A caption without its unit in brackets: "Saw width (mm)" -> "Saw width".
QString field_name(const QString& caption);

}  // namespace kerf
