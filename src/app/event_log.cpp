// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "event_log.h"

#include <QCoreApplication>

namespace kerf {

QString log_time_stamp(const QDateTime& when, const QLocale& names) {
    const QDate date = when.date();
    const QTime time = when.time();
    auto two = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    const QString clock = two(time.hour()) + QLatin1Char(':') + two(time.minute()) +
                          QLatin1Char(':') + two(time.second());
    //: A log line's time stamp: %1 the day's short name, %2 the day of the month, %3 the
    //: month's short name, %4 the time (hh:mm:ss). Example: "Tue 3 Dec at 14:05:09".
    return QCoreApplication::translate("kerf::EventLog", "%1 %2 %3 at %4")
        .arg(names.dayName(date.dayOfWeek(), QLocale::ShortFormat), QString::number(date.day()),
             names.monthName(date.month(), QLocale::ShortFormat), clock);
}

QString log_line(const QDateTime& when, const QLocale& names, const QString& message) {
    return log_time_stamp(when, names) + QStringLiteral(" : ") + message;
}

}  // namespace kerf
