// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "field_messages.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include "numbers.h"

namespace kerf {
namespace {

bool is_decimal(const QString& text) {
    // The text goes through decimal_point_text before parsing, so a comma as the decimal mark is
    // read as a point.
    return parse_decimal(decimal_point_text(text.toStdString())).has_value();
}
bool is_whole(const QString& text) { return parse_whole(text.toStdString()).has_value(); }

// A text that is a number in form, only too large or too small for the field.
bool out_of_range(const QString& text, FieldKind kind) {
    // Both patterns are compiled once. They match numbers in form only, so a text that matches
    // while the parser refuses it is taken as out of range for the field.
    static const QRegularExpression decimal_form(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    static const QRegularExpression whole_form(QStringLiteral("^\\s*[+-]?\\d+$"));
    return (kind == FieldKind::Decimal ? decimal_form : whole_form).match(text).hasMatch();
}

}  // namespace

// Only a " (" after the first character counts. Example: "Saw width (mm)" finds the bracket at 9
// and gives "Saw width"; a caption without one is returned whole.
QString field_name(const QString& caption) {
    const qsizetype bracket = caption.indexOf(QLatin1String(" ("));
    return bracket > 0 ? caption.left(bracket) : caption;
}

QString field_problem(const QString& text, FieldKind kind, const QString& name,
                      const QString& example) {
    const bool whole = kind == FieldKind::Whole;
    // An empty result means the text is accepted.
    if (whole ? is_whole(text) : is_decimal(text)) return {};

    const QString wanted = whole ? QCoreApplication::translate("kerf::MainWindow", "a whole number")
                                : QCoreApplication::translate("kerf::MainWindow", "a number");
    // The reasons are tried on the trimmed text in order, and the first that holds is given.
    const QString trimmed = text.trimmed();
    QString dotted = trimmed;
    dotted.replace(QLatin1Char(','), QLatin1Char('.'));
    QString why;
    if (trimmed.isEmpty()) {
        why = QCoreApplication::translate("kerf::MainWindow", "the field is empty");
    } else if (out_of_range(trimmed, kind) && (whole ? !is_whole(trimmed) : !is_decimal(trimmed))) {
        why = (trimmed.startsWith(QLatin1Char('-')) ? QCoreApplication::translate("kerf::MainWindow", "%1 is too small")
                                                   : QCoreApplication::translate("kerf::MainWindow", "%1 is too large"))
                  .arg(trimmed);
    } else if (whole && is_whole(trimmed)) {
        why = QCoreApplication::translate("kerf::MainWindow", "remove the space after %1").arg(trimmed);
    } else if (whole && is_decimal(dotted)) {
        why = QCoreApplication::translate("kerf::MainWindow", "%1 is not a whole number").arg(trimmed);
    } else {
        why = QCoreApplication::translate("kerf::MainWindow", "\"%1\" is not a number").arg(trimmed);
    }
    return QCoreApplication::translate("kerf::MainWindow", "%1: type %2 such as %3 (%4)")
        .arg(name, wanted, example, why);
}

}  // namespace kerf
