// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "translated_text.h"

#include <QCoreApplication>

namespace kerf {

QString translated(const Text& text) {
    if (text.empty()) return {};
    const QString pattern = QCoreApplication::translate(kTextContext, text.pattern);
    // The same filling as the English, so that both languages show the same values.
    return QString::fromStdString(fill_in(pattern.toStdString(), text.args));
}

}  // namespace kerf
