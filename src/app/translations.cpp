// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "translations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include "kerf_resources.h"

namespace kerf {
namespace {
// Marks the translators made here, so that remove_translations finds them among app's children.
constexpr char kTranslatorName[] = "kerf_translator";
}  // namespace

bool install_translations(QCoreApplication& app, const QLocale& locale) {
    // Qt's own texts (Yes, No, OK, Cancel), from the translations Qt is installed with.
    auto* qt = new QTranslator(&app);
    qt->setObjectName(QLatin1String(kTranslatorName));
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    // The program's, built in.
    auto* own = new QTranslator(&app);
    own->setObjectName(QLatin1String(kTranslatorName));
    if (own->load(locale, QStringLiteral("kerfplanner"), QStringLiteral("_"),
                  QStringLiteral(":/translations"))) {
        QCoreApplication::installTranslator(own);
        // The texts that are not in the translation (the safety notice) follow the language of
        // the file that loaded, which need not be the locale's first one: load() tries each of the
        // locale's UI languages. The file names it if the .ts does not (kerfplanner_de.qm).
        kerf::set_ui_language(!own->language().isEmpty()
                                  ? own->language()
                                  : QFileInfo(own->filePath()).completeBaseName().section(u'_', 1));
        return true;
    }
    delete own;
    return false;
}

void remove_translations(QCoreApplication& app) {
    const auto translators =
        app.findChildren<QTranslator*>(QLatin1String(kTranslatorName), Qt::FindDirectChildrenOnly);
    for (QTranslator* translator : translators) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    kerf::set_ui_language(QString());
}

}  // namespace kerf
