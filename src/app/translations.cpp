#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kerf {

bool install_translations(QCoreApplication& app, const QLocale& locale) {
    // Qt's own texts (Yes, No, OK, Cancel), from the translations Qt is installed with.
    auto* qt = new QTranslator(&app);
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    // The program's, built in.
    auto* own = new QTranslator(&app);
    if (own->load(locale, QStringLiteral("kerfplanner"), QStringLiteral("_"),
                  QStringLiteral(":/translations"))) {
        QCoreApplication::installTranslator(own);
        return true;
    }
    delete own;
    return false;
}

}  // namespace kerf
