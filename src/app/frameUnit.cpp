// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "frameUnit.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>

#include "field_messages.h"
#include "numbers.h"

namespace kerf {

void EntryEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A warning dialog, another program's window or a context menu takes the focus from the
    // whole window: the operator has not left the field.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    Q_EMIT exited();
}

}  // namespace kerf

namespace {

std::string utf8(const QString& text) { return text.toStdString(); }

// A decimal as the parsers read it: a comma as the decimal mark is a point.
std::string decimal_text(const QString& text) { return kerf::decimal_point_text(utf8(text)); }

}  // namespace

TFrame1::TFrame1(const QString& name, const QString& caption, const QString& text, QWidget* parent)
    : QFrame(parent),
      Label1(new QLabel(caption, this)),
      Ed(new kerf::EntryEdit(text, this)),
      example_(text) {
    setObjectName(name);
    Label1->setObjectName(QStringLiteral("Label1"));
    Ed->setObjectName(QStringLiteral("Ed"));

    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setContentsMargins(4, 0, 4, 0);
    // Any width the row gives it; a caption too long for one line wraps and the row grows.
    QSizePolicy wrapping(QSizePolicy::Ignored, QSizePolicy::Preferred);
    wrapping.setHeightForWidth(true);
    Label1->setSizePolicy(wrapping);
    Ed->setFixedHeight(kEditHeight);
    Ed->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Label1, 2);
    auto* edit_box = new QVBoxLayout;
    edit_box->setContentsMargins(3, 3, 10, 3);
    edit_box->addStretch(1);
    edit_box->addWidget(Ed);
    edit_box->addStretch(1);
    layout->addLayout(edit_box, 1);
    setMinimumHeight(kRowHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QString TFrame1::text() const { return Ed->text(); }

void TFrame1::setText(const QString& text) { Ed->setText(text); }

QString TFrame1::caption() const { return Label1->text(); }

void TFrame1::set_length_unit(kerf::LengthUnit unit) { length_unit_ = unit; }

bool TFrame1::is_float() const {
    if (length_unit_) return kerf::parse_length(decimal_text(Ed->text()), *length_unit_).has_value();
    return kerf::parse_decimal(decimal_text(Ed->text())).has_value();
}

bool TFrame1::is_integer() const { return kerf::parse_whole(utf8(Ed->text())).has_value(); }

kerf::Checked<double> TFrame1::float_value() const {
    if (length_unit_ == kerf::LengthUnit::inch) {
        if (const auto value = kerf::parse_length(decimal_text(Ed->text()), *length_unit_))
            return {kerf::to_mm(*value, *length_unit_), {}};
        return {std::nullopt, tr("%1 inside %2 is not a valid length in inches (a decimal or a "
                                     "fraction such as 1/8 or 1 3/8).")
                                      .arg(Ed->text(), Label1->text())};
    }
    if (const auto value = kerf::parse_decimal(decimal_text(Ed->text()))) return {*value, {}};
    return {std::nullopt, kerf::field_problem(Ed->text(), kerf::FieldKind::Decimal,
                                              kerf::field_name(Label1->text()), example_)};
}

kerf::Checked<std::int32_t> TFrame1::integer_value() const {
    if (const auto value = kerf::parse_whole(utf8(Ed->text()))) return {*value, {}};
    return {std::nullopt, kerf::field_problem(Ed->text(), kerf::FieldKind::Whole,
                                              kerf::field_name(Label1->text()), example_)};
}
