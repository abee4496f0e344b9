// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The library of joints: named joints kept as one human-readable JSON file each in a
// folder of the program's data folder (joints_folder), so that a joint can be made again
// months later, copied to another machine or looked at in a text editor.
//
// A file is read whole and checked whole: a damaged file (not JSON, a field missing or of
// the wrong kind, a length that is not one) or a foreign one (another program's JSON, a
// newer schema) is reported by its name and never loaded in part. A file is written
// atomically (a new file beside it, renamed over it), and only a plain file is ever read
// or replaced: a pipe, a device or a link under a joint's name is left as it stands and
// reported.
//
// Lengths are written in the joint's unit as the operator types them ("150", "5 7/8"), so
// the file reads as the joint was entered and reads back to the same millimetres.

#include <QString>
#include <QStringList>
#include <optional>
#include <variant>
#include <vector>

#include "joint_design.h"

namespace kerf {

// The schema version files are written with; a file of a higher one is refused.
inline constexpr int kJointSchema = 1;
// What the "format" field of a joint file says.
inline constexpr char kJointFormat[] = "kerfplanner-joint";
// The settings key that holds the name of the joint opened or saved last, which the
// window opens at start.
inline constexpr char kLastJointKey[] = "last_joint";

// <data folder>/joints
QString joints_folder(const QString& data_folder);

class IniStore;
// The joint to open at start (kLastJointKey), or an empty name; and remembering one (the
// caller saves the store).
QString last_joint_name(const IniStore& store);
void remember_last_joint(IniStore& store, const QString& name);

// The JSON text of a joint, and the joint of a text; file_name names the file in the
// refusal ("<file>: ...").
QByteArray joint_to_json(const JointDesign& design);
std::variant<JointDesign, QString> joint_from_json(const QByteArray& data, const QString& file_name);

// Reads one joint file (a plain file, at most 1 MiB), whole or not at all.
std::variant<JointDesign, QString> read_joint_file(const QString& path);

class JointLibrary {
  public:
    explicit JointLibrary(QString folder);
    const QString& folder() const { return folder_; }

    struct Listing {
        QStringList names;     // the joints that open, sorted for the operator
        QStringList problems;  // a message per file that does not (by its name)
    };
    // Every joint of the folder; a missing folder is an empty library.
    Listing list() const;

    // The joint of this name, or why it cannot be opened.
    std::variant<JointDesign, QString> open(const QString& name) const;

    // Saves the joint under its name. A joint of that name is replaced only when replace
    // is set (the window asks first); nothing, or the message.
    std::optional<QString> save(const JointDesign& design, bool replace);
    // Gives a joint another name (its file follows); refuses a name already taken.
    std::optional<QString> rename(const QString& name, const QString& new_name);
    std::optional<QString> remove(const QString& name);

    // The file a joint of this name is kept in; empty for a name that cannot be one (empty
    // or only blanks).
    QString file_of(const QString& name) const;

  private:
    // The file that holds the joint: its own, or one renamed by hand that holds it.
    QString path_of(const QString& name) const;

    QString folder_;
};

}  // namespace kerf
