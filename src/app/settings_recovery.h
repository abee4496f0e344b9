// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// A settings file that cannot be read in full: which of its keys could not be read, and a
// copy of it kept aside before the program ever writes over it.

#include <QString>
#include <QStringList>
#include <vector>

namespace kerf {

class IniStore;

struct SettingsFileCheck {
    bool exists = false;
    bool foreign = false;      // it holds what is not settings: binary data or stray lines
    bool not_plain = false;    // a folder, a pipe or a device stands under the name: not read
    QStringList unreadable;    // known keys missing, or whose value is not of their kind
    bool bad() const { return exists && (foreign || !unreadable.isEmpty()); }
};

// The kind of a key's value.
// Length: a decimal in millimetres, or in inches with fractions when the file's "units"
// key says inches.
enum class SettingKind { Decimal, Whole, Length };

struct SettingKey {
    const char* name;
    SettingKind kind;
    bool optional = false;  // a file of an earlier version may lack it
    bool may_be_empty = false;  // an empty value means: not set
};

// Checks the file at path, as store read it, against the keys it should hold.
SettingsFileCheck check_settings_file(const QString& path, const IniStore& store,
                                      const std::vector<SettingKey>& keys);

// Copies the file to path + ".bad" (replacing an older copy); only a plain file is copied,
// and nothing waits on a pipe. Empty on success, otherwise why not.
QString keep_bad_copy(const QString& path);

// The banner's and the log's text about a bad file.
QString settings_problem_text(const QString& path, const SettingsFileCheck& check,
                              const QString& copy_problem);

}  // namespace kerf
