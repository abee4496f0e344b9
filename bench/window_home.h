// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// A home folder of a benchmark's own for the window: the user's folders point into it and
// it holds a whole settings file (a partial one would be reported as damaged and the
// acknowledgement withdrawn). Call before the application object is made.

#include <QByteArray>
#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kerf::bench {

// settings: "key=value" lines that replace the design values of the keys they name.
inline bool prepare_window_home(const QTemporaryDir& home, const QByteArray& settings) {
    if (!home.isValid()) return false;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    QByteArray file = "[program]\n";
    const QByteArrayList given = settings.split('\n');
    for (const char* line :
         {"saw_width=3.2", "distance=100", "pin_width=10", "cut_width=10", "no_cuts=2",
          "start_x=0", "minfreq=50", "maxfreq=10000", "steps_rev=5000", "mm_rev=5",
          "st_time=0.1", "scale=0", "is_checked=1"}) {
        const QByteArray key = QByteArray(line).split('=').front() + '=';
        bool replaced = false;
        for (const QByteArray& g : given) replaced = replaced || g.startsWith(key);
        if (!replaced) file += QByteArray(line) + '\n';
    }
    for (const QByteArray& g : given)
        if (!g.isEmpty()) file += g + '\n';
    QDir().mkpath(home.path() + QStringLiteral("/config"));
    QFile ini(home.path() + QStringLiteral("/config/Kerfplanner.ini"));
    return ini.open(QIODevice::WriteOnly) && ini.write(file) == file.size();
}

}  // namespace kerf::bench
