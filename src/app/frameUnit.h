// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The entry frame: a caption label and a text edit that holds a number as text. The text is
// the value; every use converts it with the program's one number parser.

#include <QFrame>
#include <QLineEdit>
#include <QString>
#include <cstdint>
#include <optional>

#include "numbers.h"

class QLabel;

namespace kerf {

// A field's number, or the message that says why its text is none.
template <typename T>
struct Checked {
    std::optional<T> value;
    QString message;
    explicit operator bool() const { return value.has_value(); }
    const T& operator*() const { return *value; }
};

// The edit of an entry frame. exited() is sent when the focus leaves it for another control
// of the window; not when the window as a whole loses the focus or a menu pops up.
class EntryEdit : public QLineEdit {
    Q_OBJECT
  public:
    using QLineEdit::QLineEdit;

  Q_SIGNALS:
    void exited();

  protected:
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace kerf

class TFrame1 : public QFrame {
    Q_OBJECT
  public:
    static constexpr int kEditHeight = 32;
    static constexpr int kRowHeight = kEditHeight + 5;

    // name: the frame's object name; caption: the label's text; text: the edit's text.
    TFrame1(const QString& name, const QString& caption, const QString& text,
            QWidget* parent = nullptr);

    QLabel* Label1;
    kerf::EntryEdit* Ed;

    QString text() const;
    void setText(const QString& text);
    QString caption() const;

    // The field's number, or the operator's message (field_messages.h) naming the field,
    // what it accepts and what is wrong, when the text is not a decimal or whole number.
    kerf::Checked<double> float_value() const;
    kerf::Checked<std::int32_t> integer_value() const;

    bool is_float() const;

    // A length field: its text is a length in unit, and float_value gives millimetres.
    void set_length_unit(kerf::LengthUnit unit);
    bool is_integer() const;

    // A value the field accepts, for messages: its design text.
    const QString& example() const { return example_; }

  private:
    std::optional<kerf::LengthUnit> length_unit_;  // set for a length field
    QString example_;
};
