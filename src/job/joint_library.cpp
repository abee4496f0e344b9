// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "joint_library.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <utility>

#include "ini_store.h"
#include "regular_file.h"
#include "translated_text.h"

namespace kerf {
namespace {

// Joint files larger than 1 MiB are refused, both before reading and after.
constexpr qint64 kMostFileBytes = 1 << 20;
// The limit applies to the trimmed name and is counted in QString characters; save checks it.
constexpr int kMostNameLength = 100;

// A length in the joint's unit as the operator would type it; with all the digits it
// needs when the short form would not read back to the very same millimetres (a width an
// equal layout worked out, say).
QString length_text(double mm, LengthUnit unit) {
    // Converts to the joint's unit and formats it as typed, keeping that text only if parsing it
    // and converting back gives exactly the same millimetres.
    const double value = from_mm(mm, unit);
    const std::string typed = format_length(value, unit);
    const auto back = parse_length(typed, unit);
    if (back && to_mm(*back, unit) == mm) return QString::fromStdString(typed);
    char buffer[64];
    // Otherwise to_chars, given no precision, writes the shortest text that reads back to the same
    // double in the joint's unit.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, int(end.ptr - buffer));
}

// What stands under a path without following a link: nothing, a plain file, or anything
// else (a folder, a pipe, a device, a link), which the library never reads or replaces.
enum class Standing { nothing, plain, other };
Standing standing(const QString& path) {
    struct stat st {};
    // lstat does not follow a link, so a link counts as other; any lstat failure, not only a
    // missing path, counts as nothing.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return Standing::nothing;
    return S_ISREG(st.st_mode) ? Standing::plain : Standing::other;
}

// Reading a joint object field by field; the first fault is kept, and then the whole
// object counts as damaged.
class Reader {
  public:
    // The unit every length field of the object is read in and converted from.
    explicit Reader(LengthUnit unit) : unit_(unit) {}
    // Empty until the first failure; joint_from_json tests it to stop reading and to build the
    // damaged message.
    QString fault;

    QString text(const QJsonObject& o, const char* key, bool required) {
        const QJsonValue v = o.value(QLatin1String(key));
        // An absent optional field gives an empty text; a required field that is absent, or a
        // value that is not a string, is a fault, and toString then gives an empty text.
        if (v.isUndefined() && !required) return {};
        if (!v.isString()) fail(key, QCoreApplication::translate("kerf::JointLibrary", "a text"));
        return v.toString();
    }
    double length(const QJsonObject& o, const char* key, bool required) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() && !required) return 0;
        // Lengths are JSON strings in the joint's unit, never JSON numbers; the result is in
        // millimetres, and it is 0 on a fault or when an optional field is absent.
        const auto parsed = v.isString() ? parse_length(v.toString().toStdString(), unit_)
                                         : std::optional<double>();
        if (!parsed) {
            fail(key, QCoreApplication::translate("kerf::JointLibrary", "a length"));
            return 0;
        }
        return to_mm(*parsed, unit_);
    }
    std::int32_t whole(const QJsonObject& o, const char* key) {
        const QJsonValue v = o.value(QLatin1String(key));
        // An absent count gives 0, which joint_from_json takes as no finger count; the finger
        // width is then required.
        if (v.isUndefined()) return 0;
        const double d = v.toDouble(-1);
        if (!v.isDouble() || d < 0 || d > 1e6 || d != std::floor(d)) {
            fail(key, QCoreApplication::translate("kerf::JointLibrary", "a whole number"));
            return 0;
        }
        return std::int32_t(d);
    }
    QJsonObject object(const QJsonObject& o, const char* key) {
        const QJsonValue v = o.value(QLatin1String(key));
        // A missing or non-object value is a fault; the empty object returned makes later lookups
        // in it find nothing.
        if (!v.isObject()) fail(key, QCoreApplication::translate("kerf::JointLibrary", "a group of fields"));
        return v.toObject();
    }
    template <typename E>
    E name(const QJsonObject& o, const char* key, std::optional<E> (*parse)(const std::string&)) {
        // The field is required text, turned into the enum by the given parser; an unknown choice
        // is a fault and gives E{}.
        const auto parsed = parse(text(o, key, true).toStdString());
        if (!parsed) {
            fail(key, QCoreApplication::translate("kerf::JointLibrary", "a choice this Kerfplanner knows"));
            return E{};
        }
        return *parsed;
    }
    void fail(const char* key, const QString& kind) {
        // Only the first fault is kept, naming its key and the kind of value expected.
        if (fault.isEmpty())
            fault = QCoreApplication::translate("kerf::JointLibrary", "the field \"%1\" is missing or not %2").arg(QLatin1String(key), kind);
    }

  private:
    LengthUnit unit_;
};

}  // namespace

QString joints_folder(const QString& data_folder) { return data_folder + QStringLiteral("/joints"); }

QString last_joint_name(const IniStore& store) {
    // An absent key gives an empty name; the text is trimmed, as remember_last_joint stores it.
    return QString::fromStdString(store.text(kLastJointKey).value_or(std::string())).trimmed();
}

void remember_last_joint(IniStore& store, const QString& name) {
    store.set_text(kLastJointKey, name.trimmed().toStdString());
}

QByteArray joint_to_json(const JointDesign& d) {
    const LengthUnit unit = d.unit;
    const auto len = [&](double mm) { return length_text(mm, unit); };
    const LayoutRequest& l = d.layout;
    // A finger count above 0 is written alone, and otherwise the finger width; this matches the
    // reader, which needs finger_width only when fingers is absent.
    QJsonObject layout{{QStringLiteral("edges"), QLatin1String(edge_style_name(l.edges))}};
    if (l.fingers > 0) {
        layout.insert(QStringLiteral("fingers"), l.fingers);
    } else {
        layout.insert(QStringLiteral("finger_width"), len(l.finger_width));
    }
    QJsonObject spacing{{QStringLiteral("kind"), QLatin1String(spacing_name(l.spacing))}};
    // Only graduated spacing writes grows, from and step, and only free spacing writes slots; any
    // other kind writes just its kind.
    if (l.spacing == SpacingKind::graduated) {
        spacing.insert(QStringLiteral("grows"), QLatin1String(grows_name(l.grows)));
        spacing.insert(QStringLiteral("from"), QLatin1String(grows_from_name(l.grows_from)));
        spacing.insert(QStringLiteral("step"), len(l.step));
    } else if (l.spacing == SpacingKind::free) {
        QJsonArray slots;
        for (const SlotSpan& s : l.free_slots)
            slots.append(QJsonObject{{QStringLiteral("from"), len(s.from)},
                                     {QStringLiteral("width"), len(s.width)}});
        spacing.insert(QStringLiteral("slots"), slots);
    }
    // format and schema are what joint_from_json checks first; every length is a string from
    // length_text.
    QJsonObject o{{QStringLiteral("format"), QLatin1String(kJointFormat)},
                  {QStringLiteral("schema"), kJointSchema},
                  {QStringLiteral("name"), QString::fromStdString(d.name)},
                  {QStringLiteral("note"), QString::fromStdString(d.note)},
                  {QStringLiteral("unit"), QLatin1String(unit_name(unit))},
                  {QStringLiteral("board_width"), len(l.board_width)},
                  {QStringLiteral("layout"), layout},
                  {QStringLiteral("spacing"), spacing},
                  {QStringLiteral("fit"), len(d.fit)}};
    // A saw width of 0 means no saw is kept with the joint, so the field is left out, and it reads
    // back as 0.
    if (d.saw_width > 0) o.insert(QStringLiteral("saw_width"), len(d.saw_width));
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

std::variant<JointDesign, QString> joint_from_json(const QByteArray& data, const QString& file_name) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    // A parse error names the file, Qt's description of the error and the byte offset.
    if (error.error != QJsonParseError::NoError) {
        return QCoreApplication::translate("kerf::JointLibrary", "%1: is damaged: %2 (at byte %3)")
            .arg(file_name, error.errorString())
            .arg(error.offset);
    }
    const QJsonObject o = doc.object();
    // A document that is not an object, or whose format text differs from kJointFormat, gives the
    // not-a-joint-file message.
    if (!doc.isObject() || o.value(QStringLiteral("format")).toString() != QLatin1String(kJointFormat))
        return QCoreApplication::translate("kerf::JointLibrary", "%1: is not a joint file of Kerfplanner").arg(file_name);
    const QJsonValue schema = o.value(QStringLiteral("schema"));
    // The schema must be a whole number from 1 up; a schema above kJointSchema is refused as
    // newer, and a lower one is read by this code.
    if (!schema.isDouble() || schema.toDouble() < 1 || schema.toDouble() != std::floor(schema.toDouble()))
        return QCoreApplication::translate("kerf::JointLibrary", "%1: is damaged: it has no schema version").arg(file_name);
    if (schema.toDouble() > kJointSchema) {
        return QCoreApplication::translate("kerf::JointLibrary", "%1: was written by a newer Kerfplanner (schema %2); this one reads schema %3")
            .arg(file_name)
            .arg(schema.toDouble())
            .arg(kJointSchema);
    }
    const auto unit = parse_unit(o.value(QStringLiteral("unit")).toString().toStdString());
    // The unit is read before any length, since every length is parsed in it.
    if (!unit) return QCoreApplication::translate("kerf::JointLibrary", "%1: is damaged: the field \"unit\" is neither mm nor in").arg(file_name);
    Reader r(*unit);
    JointDesign d;
    d.unit = *unit;
    // The name is required and trimmed; an empty result is refused at the end.
    d.name = r.text(o, "name", true).trimmed().toStdString();
    d.note = r.text(o, "note", false).toStdString();
    d.fit = r.length(o, "fit", true);
    // An absent saw width reads as 0, the value joint_to_json leaves out.
    d.saw_width = r.length(o, "saw_width", false);
    LayoutRequest& l = d.layout;
    l.board_width = r.length(o, "board_width", true);
    const QJsonObject layout = r.object(o, "layout");
    const QJsonObject spacing = r.object(o, "spacing");
    // The layout's and spacing's fields are read only while no fault is recorded, so a missing
    // group is reported rather than a field inside it.
    if (r.fault.isEmpty()) {
        l.edges = r.name<EdgeStyle>(layout, "edges", parse_edge_style);
        l.fingers = r.whole(layout, "fingers");
        // With no finger count, the finger width is required.
        if (l.fingers == 0) l.finger_width = r.length(layout, "finger_width", true);
        l.spacing = r.name<SpacingKind>(spacing, "kind", parse_spacing);
    }
    if (r.fault.isEmpty() && l.spacing == SpacingKind::graduated) {
        l.grows = r.name<Grows>(spacing, "grows", parse_grows);
        l.grows_from = r.name<GrowsFrom>(spacing, "from", parse_grows_from);
        const QJsonValue step = spacing.value(QStringLiteral("step"));
        // A step may be negative: the slots or fingers shrink.
        const auto parsed = step.isString() ? parse_length(step.toString().toStdString(), *unit)
                                            : std::optional<double>();
        if (!parsed) r.fail("step", QCoreApplication::translate("kerf::JointLibrary", "a length"));
        // On a fault the step is 0; the recorded fault alone decides the outcome.
        l.step = parsed ? to_mm(*parsed, *unit) : 0;
    }
    if (r.fault.isEmpty() && l.spacing == SpacingKind::free) {
        const QJsonValue slots = spacing.value(QStringLiteral("slots"));
        // A slots value that is not an array is a fault, and toArray then gives an empty list, so
        // the loop does nothing.
        if (!slots.isArray()) r.fail("slots", QCoreApplication::translate("kerf::JointLibrary", "a list of slots"));
        // The first item that is not an object stops the loop; a bad from or width only records a
        // fault, and later items are still read.
        for (const QJsonValue& slot : slots.toArray()) {
            if (!slot.isObject()) {
                r.fail("slots", QCoreApplication::translate("kerf::JointLibrary", "a list of slots"));
                break;
            }
            const double from = r.length(slot.toObject(), "from", true);
            l.free_slots.push_back({from, r.length(slot.toObject(), "width", true)});
        }
    }
    // An empty name is reported only when no other fault came first.
    if (r.fault.isEmpty() && d.name.empty()) r.fault = QCoreApplication::translate("kerf::JointLibrary", "the joint has no name");
    // Any fault becomes a single message prefixed with the file name.
    if (!r.fault.isEmpty()) return QCoreApplication::translate("kerf::JointLibrary", "%1: is damaged: %2").arg(file_name, r.fault);
    return d;
}

std::variant<JointDesign, QString> read_joint_file(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    RegularFile file(QFile::encodeName(path).toStdString());
    // When the path cannot be opened, RegularFile's problem is passed on, translated.
    if (!file.ok()) return translated(file.problem());
    if (file.size() > kMostFileBytes)
        return QCoreApplication::translate("kerf::JointLibrary", "%1: is too large for a joint file (more than 1 MiB)").arg(name);
    std::string data;
    // The read is capped one byte above the limit and the length is checked again, so data longer
    // than the limit is refused even when size() showed less.
    if (!file.read_all(data, std::size_t(kMostFileBytes) + 1)) return translated(file.problem());
    if (data.size() > std::size_t(kMostFileBytes))
        return QCoreApplication::translate("kerf::JointLibrary", "%1: is too large for a joint file (more than 1 MiB)").arg(name);
    return joint_from_json(QByteArray::fromStdString(data), name);
}

JointLibrary::JointLibrary(QString folder) : folder_(std::move(folder)) {}

QString JointLibrary::file_of(const QString& name) const {
    const QString trimmed = name.trimmed();
    // A blank name has no file; open and remove turn the empty path into "Give the joint a name".
    if (trimmed.isEmpty()) return {};
    // Letters, digits and a few plain marks stay as they are; anything else (a slash, a
    // percent sign, a leading dot) is written as %XX of its UTF-8 bytes, so that no two
    // names share a file and the file's name reads as the joint's.
    QString file;
    const QByteArray utf8 = trimmed.toUtf8();
    for (const QChar c : trimmed) {
        // A dot counts as plain only after something has been written, so a file name never starts
        // with a dot.
        const bool plain = c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') ||
                           c == QLatin1Char('_') || c == QLatin1Char(',') || c == QLatin1Char('(') ||
                           c == QLatin1Char(')') || (c == QLatin1Char('.') && !file.isEmpty());
        if (plain && !c.isSurrogate()) {
            file += c;
        } else {
            // Every other character becomes its UTF-8 bytes as uppercase %XX: "Box 1/2" gives "Box
            // 1%2F2.json", and a leading "." gives "%2E".
            for (const char byte : QString(c).toUtf8())
                file += QStringLiteral("%%1").arg(uchar(byte), 2, 16, QLatin1Char('0')).toUpper();
        }
    }
    return folder_ + QLatin1Char('/') + file + QStringLiteral(".json");
}

JointLibrary::Listing JointLibrary::list() const {
    Listing listing;
    const QDir dir(folder_);
    std::map<QString, QString> seen;  // name -> file
    // Hidden and system files are listed too, in file-name order; that order decides which of two
    // files holding the same joint name is kept.
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.json")}, QDir::Files | QDir::System | QDir::Hidden,
                          QDir::Name);
    for (const QFileInfo& info : files) {
        auto read = read_joint_file(info.filePath());
        // A damaged file is reported and skipped, and the rest of the folder is still listed.
        if (auto* problem = std::get_if<QString>(&read)) {
            listing.problems << *problem;
            continue;
        }
        const QString name = QString::fromStdString(std::get<JointDesign>(read).name);
        const auto [at, added] = seen.emplace(name, info.fileName());
        // A later file holding a name already seen is reported, naming the file that keeps it, and
        // is not listed.
        if (!added) {
            listing.problems << QCoreApplication::translate("kerf::JointLibrary", "%1: holds the joint \"%2\", which %3 holds too; it is not listed")
                                    .arg(info.fileName(), name, at->second);
            continue;
        }
        listing.names << name;
    }
    // Names are shown sorted by name, ignoring case, not by file name.
    listing.names.sort(Qt::CaseInsensitive);
    return listing;
}

QString JointLibrary::path_of(const QString& name) const {
    const QString path = file_of(name);
    // A blank name, or anything standing at the encoded path (even a non-plain file), returns that
    // path without a scan.
    if (path.isEmpty() || standing(path) != Standing::nothing) return path;
    // A file renamed by hand: the joint's name is the one inside.
    const QDir dir(folder_);
    // Otherwise the scan returns the first file in name order whose joint name equals the trimmed
    // name; every file up to it is parsed.
    for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        auto read = read_joint_file(info.filePath());
        if (auto* d = std::get_if<JointDesign>(&read); d && QString::fromStdString(d->name) == name.trimmed())
            return info.filePath();
    }
    // When nothing is found, the encoded path is returned; nothing stands there, so open and
    // remove report the joint missing.
    return path;
}

std::variant<JointDesign, QString> JointLibrary::open(const QString& name) const {
    const QString path = path_of(name);
    if (path.isEmpty()) return QCoreApplication::translate("kerf::JointLibrary", "Give the joint a name");
    if (standing(path) == Standing::nothing)
        return QCoreApplication::translate("kerf::JointLibrary", "There is no joint named \"%1\" in %2").arg(name.trimmed(), folder_);
    auto read = read_joint_file(path);
    // A file that reads but holds another name is refused; read errors pass through as they are.
    if (auto* d = std::get_if<JointDesign>(&read); d && QString::fromStdString(d->name) != name.trimmed()) {
        return QCoreApplication::translate("kerf::JointLibrary", "%1: holds the joint \"%2\", not \"%3\"")
            .arg(QFileInfo(path).fileName(), QString::fromStdString(d->name), name.trimmed());
    }
    return read;
}

std::optional<QString> JointLibrary::save(const JointDesign& design, bool replace) {
    JointDesign d = design;
    // The name is trimmed before its checks and stored trimmed in the file.
    const QString name = QString::fromStdString(d.name).trimmed();
    if (name.isEmpty()) return QCoreApplication::translate("kerf::JointLibrary", "Give the joint a name");
    // size() counts UTF-16 code units, so a character outside the Basic Multilingual Plane counts
    // as two.
    if (name.size() > kMostNameLength)
        return QCoreApplication::translate("kerf::JointLibrary", "A joint's name has at most %1 characters").arg(kMostNameLength);
    d.name = name.toStdString();
    // Saving always goes to the encoded path, never to a hand-renamed file that path_of would
    // find.
    const QString path = file_of(name);
    switch (standing(path)) {
        // A folder, link, pipe or device at the path is never replaced, whatever replace says.
        case Standing::other:
            return QCoreApplication::translate("kerf::JointLibrary", "%1: is not a plain file (a folder, a pipe, a device or a link); it is left "
                      "as it is and the joint is not saved")
                .arg(path);
        case Standing::plain:
            if (!replace) return QCoreApplication::translate("kerf::JointLibrary", "A joint named \"%1\" is in the library already").arg(name);
            break;
        case Standing::nothing:
            break;
    }
    // mkpath makes every missing folder of the path, and it also succeeds when the folder exists
    // already.
    if (!QDir().mkpath(folder_)) return QCoreApplication::translate("kerf::JointLibrary", "Cannot make the folder %1 for the joints").arg(folder_);
    // QSaveFile writes to a temporary file and puts it in place only on commit, so a failed write
    // leaves any old file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QCoreApplication::translate("kerf::JointLibrary", "Cannot save the joint in %1: %2").arg(path, file.errorString());
    const QByteArray json = joint_to_json(d);
    // A short write or a failed commit is reported, and the uncommitted temporary file is
    // discarded.
    if (file.write(json) != json.size() || !file.commit())
        return QCoreApplication::translate("kerf::JointLibrary", "Cannot save the joint in %1: %2").arg(path, file.errorString());
    return std::nullopt;
}

std::optional<QString> JointLibrary::rename(const QString& name, const QString& new_name) {
    // Opening first shows that the old joint exists under that name and reads cleanly.
    auto opened = open(name);
    if (auto* problem = std::get_if<QString>(&opened)) return *problem;
    JointDesign d = std::get<JointDesign>(opened);
    const QString to = new_name.trimmed();
    // Renaming to the same trimmed name changes nothing.
    if (to == name.trimmed()) return std::nullopt;
    const QString old_path = path_of(name);
    // The joint under its new name first: a failure leaves the old one as it was.
    d.name = to.toStdString();
    // The new name's file can be the old file only when old_path is a hand-renamed file that
    // already carries the new name's encoding; that file is then overwritten in place and not
    // removed.
    const bool same_file = file_of(to) == old_path;
    // In every other case replace is false, so an existing joint of the new name refuses the
    // rename before the old file is touched.
    if (auto problem = save(d, same_file)) return problem;
    // The old file is removed only if it is still a plain file.
    if (!same_file && standing(old_path) == Standing::plain && !QFile::remove(old_path))
        return QCoreApplication::translate("kerf::JointLibrary", "The joint is saved as \"%1\", but %2 cannot be removed").arg(to, old_path);
    return std::nullopt;
}

std::optional<QString> JointLibrary::remove(const QString& name) {
    // path_of also finds a hand-renamed file that holds the name.
    const QString path = path_of(name);
    if (path.isEmpty()) return QCoreApplication::translate("kerf::JointLibrary", "Give the joint a name");
    switch (standing(path)) {
        case Standing::nothing:
            return QCoreApplication::translate("kerf::JointLibrary", "There is no joint named \"%1\" in %2").arg(name.trimmed(), folder_);
        case Standing::other:
            return QCoreApplication::translate("kerf::JointLibrary", "%1: is not a plain file (a folder, a pipe, a device or a link); it is left "
                      "as it is")
                .arg(path);
        case Standing::plain:
            break;
    }
    if (!QFile::remove(path)) return QCoreApplication::translate("kerf::JointLibrary", "Cannot remove %1").arg(path);
    return std::nullopt;
}

}  // namespace kerf
