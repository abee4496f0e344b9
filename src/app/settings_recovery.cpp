// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "settings_recovery.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QStringDecoder>
#include <QRegularExpression>

#include "ini_store.h"
#include "numbers.h"

namespace kerf {
namespace {

// A settings file is a few hundred bytes; the store reads no more than this either.
constexpr qint64 kMaxRead = 1 << 20;

// Every line is blank, a comment, a section header or key=value, and the file is text.
bool holds_only_settings(const QByteArray& data) {
    if (data.contains('\0')) return false;
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8(data);
    if (utf8.hasError()) return false;
    for (QString line : text.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.contains(QLatin1Char(']'))) continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0 && !line.left(equals).trimmed().isEmpty()) continue;
        return false;
    }
    return true;
}

}  // namespace

SettingsFileCheck check_settings_file(const QString& path, const IniStore& store,
                                      const std::vector<SettingKey>& keys) {
    SettingsFileCheck check;
    QFile file(path);
    if (!QFileInfo(path).isFile()) {
        check.exists = QFileInfo::exists(path);  // a folder or a device where the file should be
        check.foreign = check.exists;
        return check;
    }
    check.exists = true;
    if (!file.open(QIODevice::ReadOnly)) {
        check.foreign = true;
        return check;
    }
    check.foreign = !holds_only_settings(file.read(kMaxRead));
    const auto unit = parse_unit(store.text("units").value_or("mm"));
    if (!unit) check.unreadable << QStringLiteral("units");
    for (const SettingKey& key : keys) {
        const auto value = store.text(key.name);
        if (!value && key.optional) continue;
        if (value && value->empty() && key.may_be_empty) continue;
        bool readable = false;
        if (value) {
            switch (key.kind) {
                case SettingKind::Decimal: readable = parse_decimal(*value).has_value(); break;
                case SettingKind::Whole: readable = parse_whole(*value).has_value(); break;
                case SettingKind::Length:
                    readable = parse_length(*value, unit.value_or(LengthUnit::mm)).has_value();
                    break;
            }
        }
        if (!readable) check.unreadable << QString::fromLatin1(key.name);
    }
    return check;
}

QString keep_bad_copy(const QString& path) {
    const QString copy = path + QStringLiteral(".bad");
    if (QFileInfo::exists(copy) && !QFile::remove(copy))
        return QCoreApplication::translate("Tjoint_form", "the older copy %1 cannot be replaced").arg(copy);
    if (!QFile::copy(path, copy)) return QCoreApplication::translate("Tjoint_form", "it cannot be copied to %1").arg(copy);
    return {};
}

QString settings_problem_text(const QString& path, const SettingsFileCheck& check,
                              const QString& copy_problem) {
    const QString name = QFileInfo(path).fileName();
    QString text = QCoreApplication::translate("Tjoint_form", "The settings file %1 could not be read in full").arg(name);
    if (check.foreign) text += QCoreApplication::translate("Tjoint_form", " (it holds what is not settings)");
    if (!check.unreadable.isEmpty())
        text += QCoreApplication::translate("Tjoint_form", "; not read: %1").arg(check.unreadable.join(QStringLiteral(", ")));
    text += QStringLiteral(". ");
    text += copy_problem.isEmpty()
                ? QCoreApplication::translate("Tjoint_form", "It is kept as %1.bad. ").arg(name)
                : QCoreApplication::translate("Tjoint_form", "It could not be kept aside: %1. ").arg(copy_problem);
    text += QCoreApplication::translate("Tjoint_form", "Check the Settings tab, then tick the acknowledgement again.");
    return text;
}

}  // namespace kerf
