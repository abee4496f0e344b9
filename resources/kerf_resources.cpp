// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "kerf_resources.h"

#include <QFile>

namespace kerf {

namespace {

constexpr QLatin1String english{"en"};

QString& current_language() {
    static QString language{english};
    return language;
}

// "de", "de_DE", "DE-at" -> "de"; anything that does not start with a language code of two or
// three letters -> empty.
QString language_code(const QString& name) {
    const QString code = name.section(u'_', 0, 0).section(u'-', 0, 0).toLower();
    if (code.size() < 2 || code.size() > 3) return {};
    for (const QChar c : code)
        if (c < u'a' || c > u'z') return {};
    return code;
}

QString read_text(const QString& path) {
    QFile file{path};
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}

}  // namespace

void set_ui_language(const QString& language) {
    const QString code = language_code(language);
    current_language() = code.isEmpty() ? QString(english) : code;
}

QString ui_language() { return current_language(); }

QString safety_notice(const QString& language) {
    init_resources();
    const QString code = language_code(language.isEmpty() ? ui_language() : language);
    if (!code.isEmpty() && code != english) {
        const QString text =
            read_text(QString(resource::safety_text_stem) + code + QStringLiteral(".txt"));
        if (!text.isEmpty()) return text;
    }
    return read_text(QString(resource::safety_text));
}

}  // namespace kerf
