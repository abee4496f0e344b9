// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// Tests reach the window's controls as the operator's tools would: by their object names,
// never through the window's members.

#include <QObject>
#include <QString>
#include <stdexcept>

namespace kerf::test {

// The control named name of type T under root; a test that names a control the window does
// not have fails with the name instead of crashing.
template <class T>
T* control(const QObject& root, const char* name) {
    const QString object_name = QString::fromLatin1(name);
    if (root.objectName() == object_name)
        if (auto* self = qobject_cast<T*>(const_cast<QObject*>(&root))) return self;
    if (auto* found = root.findChild<T*>(object_name)) return found;
    throw std::logic_error(std::string("no control named ") + name + " of the type asked for");
}

}  // namespace kerf::test
