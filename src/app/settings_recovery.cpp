// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "settings_recovery.h"

#include <QCoreApplication>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <string>
#include <QStringConverter>
#include <QStringDecoder>
#include <QRegularExpression>

#include "ini_store.h"
#include "numbers.h"
#include "synthesis/regular_file.h"
#include "translated_text.h"

namespace kerf {
namespace {

// A settings file is a few hundred bytes; the store reads no more than this either.
constexpr std::size_t kMaxRead = 1 << 20;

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
    // Opened without waiting: a pipe under the name would keep the window from appearing.
    RegularFile file(path.toStdString());
    if (!file.ok()) {
        // A folder, a pipe or a device where the file should be, or a file that cannot be
        // opened: nothing was read from it.
        check.not_plain = file.not_plain();
        check.exists = check.not_plain || QFileInfo::exists(path);
        check.foreign = check.exists;
        return check;
    }
    check.exists = true;
    std::string data;
    check.foreign = !file.read_all(data, kMaxRead) ||
                    !holds_only_settings(QByteArray::fromStdString(data));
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
    RegularFile file(path.toStdString());
    if (!file.ok()) {
        return QCoreApplication::translate("kerf::MainWindow", "it cannot be copied to %1: %2")
            .arg(copy, translated(file.problem()));
    }
    if (QFileInfo::exists(copy) && !QFile::remove(copy))
        return QCoreApplication::translate("kerf::MainWindow", "the older copy %1 cannot be replaced").arg(copy);
    // Copied from the file opened above, under a name of its own until complete.
    QSaveFile out(copy);
    bool copied = out.open(QIODevice::WriteOnly);
    char chunk[16384];
    while (copied) {
        const ssize_t n = ::read(file.fd(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            copied = n == 0;
            break;
        }
        copied = out.write(chunk, n) == n;
    }
    if (!copied || !out.commit())
        return QCoreApplication::translate("kerf::MainWindow", "it cannot be copied to %1").arg(copy);
    return {};
}

QString settings_problem_text(const QString& path, const SettingsFileCheck& check,
                              const QString& copy_problem) {
    const QString name = QFileInfo(path).fileName();
    if (check.not_plain) {
        // Left as it stands: it is not the program's to move or to write over.
        return QCoreApplication::translate(
                   "kerf::MainWindow",
                   "The settings file %1 is not a plain file (it is a folder, a pipe, a "
                   "device or a socket): no settings were read from it, and none can be "
                   "saved while it stands there. Move it aside, then check the Settings tab "
                   "and tick the acknowledgement again.")
            .arg(path);
    }
    QString text = QCoreApplication::translate("kerf::MainWindow", "The settings file %1 could not be read in full").arg(name);
    if (check.foreign) text += QCoreApplication::translate("kerf::MainWindow", " (it holds what is not settings)");
    if (!check.unreadable.isEmpty())
        text += QCoreApplication::translate("kerf::MainWindow", "; not read: %1").arg(check.unreadable.join(QStringLiteral(", ")));
    text += QStringLiteral(". ");
    text += copy_problem.isEmpty()
                ? QCoreApplication::translate("kerf::MainWindow", "It is kept as %1.bad. ").arg(name)
                : QCoreApplication::translate("kerf::MainWindow", "It could not be kept aside: %1. ").arg(copy_problem);
    text += QCoreApplication::translate("kerf::MainWindow", "Check the Settings tab, then tick the acknowledgement again.");
    return text;
}

}  // namespace kerf
