// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "image_list.h"

namespace kerf {

// Start and Continue share one picture, so their buttons differ only by index. Any other index,
// negatives and kImageCount included, gives an empty path.
QString image_path(int index) {
    switch (index) {
        case kImageStart:
        case kImageContinue:
            return QStringLiteral(":/images/start.svg");
        case kImageStop:
            return QStringLiteral(":/images/stop.svg");
        case kImageHome:
            return QStringLiteral(":/images/home.svg");
        case kImageStartPressed:
            return QStringLiteral(":/images/startpressed.svg");
        default:
            return {};
    }
}

QIcon image_icon(int index) {
    // An empty path yields a null QIcon rather than an icon built from an empty file name.
    const QString path = image_path(index);
    return path.isEmpty() ? QIcon() : QIcon(path);
}

}  // namespace kerf
