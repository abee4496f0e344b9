// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The program's texts in the operator's language: its own translation and Qt's (for the
// standard dialogs' buttons), chosen by the system's language. Without a translation for
// that language everything stays English.

#include <QLocale>

class QCoreApplication;

namespace kerf {

// Installs the translators for locale on app; returns whether the program's own
// translation was found. Call before any window is made.
bool install_translations(QCoreApplication& app, const QLocale& locale = QLocale::system());

// Takes back what install_translations installed on app: the texts made afterwards are
// English again (for tests that look at one language and then leave).
void remove_translations(QCoreApplication& app);

}  // namespace kerf
