// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "field_messages.h"

#include <QRegularExpression>

#include "numbers.h"

namespace kerf {
namespace {

bool is_decimal(const QString& text) { return parse_decimal(text.toStdString()).has_value(); }
bool is_whole(const QString& text) { return parse_whole(text.toStdString()).has_value(); }

// A text that is a number in form, only too large or too small for the field.
bool out_of_range(const QString& text, FieldKind kind) {
    static const QRegularExpression decimal_form(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    static const QRegularExpression whole_form(QStringLiteral("^\\s*[+-]?\\d+$"));
    return (kind == FieldKind::Decimal ? decimal_form : whole_form).match(text).hasMatch();
}

}  // namespace

QString field_name(const QString& caption) {
    const qsizetype bracket = caption.indexOf(QLatin1String(" ("));
    return bracket > 0 ? caption.left(bracket) : caption;
}

QString field_problem(const QString& text, FieldKind kind, const QString& name,
                      const QString& example) {
    const bool whole = kind == FieldKind::Whole;
    if (whole ? is_whole(text) : is_decimal(text)) return {};

    const QString wanted = whole ? QStringLiteral("a whole number") : QStringLiteral("a number");
    const QString trimmed = text.trimmed();
    QString dotted = trimmed;
    dotted.replace(QLatin1Char(','), QLatin1Char('.'));
    QString why;
    if (trimmed.isEmpty()) {
        why = QStringLiteral("the field is empty");
    } else if (out_of_range(trimmed, kind) && (whole ? !is_whole(trimmed) : !is_decimal(trimmed))) {
        why = trimmed + (trimmed.startsWith(QLatin1Char('-')) ? QStringLiteral(" is too small")
                                                               : QStringLiteral(" is too large"));
    } else if (whole && is_whole(trimmed)) {
        why = QStringLiteral("remove the space after ") + trimmed;
    } else if (whole && is_decimal(dotted)) {
        why = trimmed + QStringLiteral(" is not a whole number");
    } else if (!whole && trimmed.contains(QLatin1Char(',')) && is_decimal(dotted)) {
        why = QStringLiteral("use a point, not a comma");
    } else {
        why = QLatin1Char('"') + trimmed + QStringLiteral("\" is not a number");
    }
    return name + QStringLiteral(": type ") + wanted + QStringLiteral(" such as ") + example +
           QStringLiteral(" (") + why + QLatin1Char(')');
}

}  // namespace kerf
