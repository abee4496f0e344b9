// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The library of joints: joints read back as they were saved, in the unit they were typed
// in; a damaged or foreign file is reported by its name and never loaded in part; saving,
// renaming and removing; nothing but a plain file is read or replaced.

#include "joint_library.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <filesystem>
#include <fstream>

#include "ini_store.h"
#include "support/odd_files.h"
#include "support/scratch_dir.h"

namespace kerf {
namespace {

namespace fs = std::filesystem;

// Turns the test's std::string names and paths into the QString the library API takes.
QString q(const std::string& text) { return QString::fromStdString(text); }

// Reads the whole file as raw bytes, so a comparison against written content is exact; a file that
// cannot be opened gives an empty string.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream truncates the file and writes the bytes unchanged in binary mode, so a
// damaged case lands on disk exactly as given.
void write(const std::string& path, const std::string& data) {
    std::ofstream(path, std::ios::binary) << data;
}

// A millimetre joint whose note has a line break and non-ASCII text, so a round trip also checks
// that text is stored without loss.
JointDesign centred_box() {
    JointDesign d;
    d.name = "Drawer box 150";
    d.note = "Oak sides, pine back.\nSecond line: Überstand 0,2 mm";
    d.layout.board_width = 150;
    d.layout.finger_width = 12;
    d.layout.edges = EdgeStyle::centred;
    d.fit = 0.1;
    d.saw_width = 3.2;
    return d;
}

// Lengths are held in millimetres but typed in inches; the saved file must give them back as inch
// fractions, for example "5 7/8" for the board width.
JointDesign graduated_in_inches() {
    JointDesign d;
    d.name = "Tool chest";
    d.unit = LengthUnit::inch;
    d.layout.board_width = to_mm(5 + 7.0 / 8, LengthUnit::inch);
    d.layout.fingers = 7;
    d.layout.spacing = SpacingKind::graduated;
    d.layout.grows = Grows::fingers;
    d.layout.grows_from = GrowsFrom::centre;
    d.layout.step = to_mm(-1.0 / 32, LengthUnit::inch);  // shrinking towards the edges
    d.fit = to_mm(1.0 / 128, LengthUnit::inch);
    return d;
}

// The slash and percent sign in the name check how names map to file names; 150.0 / 7 has no short
// decimal form, so reading back compares equal only if every digit was written.
JointDesign free_list() {
    JointDesign d;
    d.name = "Blanket chest / lid 3%";
    d.layout.board_width = 100;
    d.layout.spacing = SpacingKind::free;
    // A width from an equal layout: all its digits are kept.
    d.layout.free_slots = {{0, 10}, {150.0 / 7, 100.0 / 7}, {60, 5.5}};
    d.layout.edges = EdgeStyle::slot;
    return d;
}

// Each test gets a fresh scratch folder; scratch is declared before library so its path exists
// when the library member is built from it.
class Library : public testing::Test {
  protected:
    test::ScratchDir scratch;
    JointLibrary library{joints_folder(q(scratch.path().string()))};
    // The path the library uses for a joint's name, so tests can check or change the file behind
    // the API.
    std::string file(const std::string& name) { return library.file_of(q(name)).toStdString(); }
};

TEST_F(Library, JointsReadBackAsSaved) {
    // Each design covers a different layout (centred, graduated in inches, free slots), and the ==
    // check compares the whole design, not a few fields.
    for (const JointDesign& d : {centred_box(), graduated_in_inches(), free_list()}) {
        SCOPED_TRACE(d.name);
        ASSERT_EQ(library.save(d, false), std::nullopt);
        const auto opened = library.open(q(d.name));
        ASSERT_TRUE(std::holds_alternative<JointDesign>(opened)) << std::get<QString>(opened).toStdString();
        EXPECT_TRUE(std::get<JointDesign>(opened) == d);
    }
    // They were saved as Drawer, Tool, Blanket, yet the list comes back in name order.
    EXPECT_EQ(library.list().names,
              QStringList({QStringLiteral("Blanket chest / lid 3%"), QStringLiteral("Drawer box 150"),
                           QStringLiteral("Tool chest")}));
    EXPECT_TRUE(library.list().problems.isEmpty());
    // Human-readable, in the unit the joint was typed in, fractions as fractions.
    const std::string inches = slurp(file("Tool chest"));
    EXPECT_NE(inches.find("\"board_width\": \"5 7/8\""), std::string::npos) << inches;
    EXPECT_NE(inches.find("\"step\": \"-1/32\""), std::string::npos) << inches;
    EXPECT_NE(inches.find("\"unit\": \"in\""), std::string::npos) << inches;
    EXPECT_NE(inches.find("\"schema\": 1"), std::string::npos) << inches;
    // A name with a slash and a percent sign is a file in the folder, of its own.
    EXPECT_EQ(fs::path(file("Blanket chest / lid 3%")).parent_path(),
              fs::path(library.folder().toStdString()));
    // Names that look like an escaped slash must still map to a file separate from the one with
    // the real slash.
    EXPECT_NE(file("a/b"), file("a%2Fb"));
    EXPECT_NE(file(".hidden"), library.folder().toStdString() + "/.hidden.json");
}

// Saving without the overwrite flag must refuse an existing name and leave the stored joint's note
// untouched; with the flag it replaces it.
TEST_F(Library, SavesOverAJointOnlyWhenAsked) {
    JointDesign d = centred_box();
    ASSERT_EQ(library.save(d, false), std::nullopt);
    d.note = "changed";
    const auto refused = library.save(d, false);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->toStdString(), "A joint named \"Drawer box 150\" is in the library already");
    EXPECT_EQ(std::get<JointDesign>(library.open(QStringLiteral("Drawer box 150"))).note,
              centred_box().note);
    ASSERT_EQ(library.save(d, true), std::nullopt);
    EXPECT_EQ(std::get<JointDesign>(library.open(QStringLiteral("Drawer box 150"))).note, "changed");

    // A name made only of blanks counts as no name; 101 characters is one over the limit of 100.
    d.name = "   ";
    EXPECT_EQ(library.save(d, false)->toStdString(), "Give the joint a name");
    d.name = std::string(101, 'x');
    EXPECT_EQ(library.save(d, false)->toStdString(), "A joint's name has at most 100 characters");
}

TEST_F(Library, RenamesAndRemoves) {
    ASSERT_EQ(library.save(centred_box(), false), std::nullopt);
    ASSERT_EQ(library.save(free_list(), false), std::nullopt);
    // A name that is taken is refused, and both joints stay.
    EXPECT_TRUE(library.rename(QStringLiteral("Drawer box 150"), QStringLiteral("Blanket chest / lid 3%")));
    EXPECT_EQ(library.list().names.size(), 2);

    // A successful rename moves the joint to the new name's file and writes the new name inside
    // it; the old file must be gone.
    ASSERT_EQ(library.rename(QStringLiteral("Drawer box 150"), QStringLiteral("Drawer box, 6 in")), std::nullopt);
    EXPECT_FALSE(fs::exists(file("Drawer box 150")));
    const auto renamed = library.open(QStringLiteral("Drawer box, 6 in"));
    ASSERT_TRUE(std::holds_alternative<JointDesign>(renamed));
    JointDesign want = centred_box();
    want.name = "Drawer box, 6 in";
    EXPECT_TRUE(std::get<JointDesign>(renamed) == want);

    ASSERT_EQ(library.remove(QStringLiteral("Drawer box, 6 in")), std::nullopt);
    EXPECT_EQ(library.list().names, QStringList{QStringLiteral("Blanket chest / lid 3%")});
    const auto gone = library.open(QStringLiteral("Drawer box, 6 in"));
    ASSERT_TRUE(std::holds_alternative<QString>(gone));
    EXPECT_NE(std::get<QString>(gone).toStdString().find("There is no joint named \"Drawer box, 6 in\""),
              std::string::npos);
    // Removing a name that no longer exists is reported as an error rather than ignored.
    EXPECT_TRUE(library.remove(QStringLiteral("Drawer box, 6 in")).has_value());
}

// A file renamed by hand still holds its joint: listed, opened, renamed into its own
// file and removed by the name inside.
TEST_F(Library, FileRenamedByHand) {
    // The library finds joints by the name stored inside each file, not by file name; this holds
    // after the file is moved to a name the library would never choose.
    ASSERT_EQ(library.save(centred_box(), false), std::nullopt);
    const std::string by_hand = library.folder().toStdString() + "/copy of my box.json";
    fs::rename(file("Drawer box 150"), by_hand);
    EXPECT_EQ(library.list().names, QStringList{QStringLiteral("Drawer box 150")});
    ASSERT_TRUE(std::holds_alternative<JointDesign>(library.open(QStringLiteral("Drawer box 150"))));
    ASSERT_EQ(library.rename(QStringLiteral("Drawer box 150"), QStringLiteral("Box")), std::nullopt);
    EXPECT_FALSE(fs::exists(by_hand));
    EXPECT_EQ(library.list().names, QStringList{QStringLiteral("Box")});
    // The file is moved to a hand-chosen name again, so remove must find it by its content too.
    fs::rename(file("Box"), by_hand);
    ASSERT_EQ(library.remove(QStringLiteral("Box")), std::nullopt);
    EXPECT_FALSE(fs::exists(by_hand));
}

// The joint opened or saved last is remembered in the settings and opens at start.
TEST_F(Library, LastJointOpensAtStart) {
    // The inner block saves the store and drops it before a second IniStore reads the same file,
    // as a restart would.
    ASSERT_EQ(library.save(centred_box(), false), std::nullopt);
    const std::string ini = scratch.file("Kerfplanner.ini");
    {
        IniStore store(ini);
        // Before anything is remembered, the last joint's name is an empty string.
        EXPECT_EQ(last_joint_name(store), QString());
        remember_last_joint(store, QStringLiteral("Drawer box 150"));
        store.save();
    }
    const IniStore restarted(ini);
    const auto opened = library.open(last_joint_name(restarted));
    ASSERT_TRUE(std::holds_alternative<JointDesign>(opened));
    EXPECT_TRUE(std::get<JointDesign>(opened) == centred_box());
}

// A file the program did not write, or that was damaged since: reported by its name with
// what is wrong, never loaded in part; the good joints beside it still list.
struct DamagedCase {
    // Used as the test's name suffix and as its printed form.
    const char* name;
    std::string content;
    // The expected error text, which the test prefixes with the file's name and a colon.
    const char* message;  // after "<file>: "
};

// GoogleTest prints a parameter through this; only the case name is printed, not the possibly long
// file content.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedFiles : public testing::TestWithParam<DamagedCase> {};

// Built with the same serializer the library saves with, so each damaged case differs from a valid
// file by a single edit.
std::string good_json() { return joint_to_json(centred_box()).toStdString(); }

// The good joint's text with one field's line replaced (or removed, with "").
std::string with_line(const std::string& key, const std::string& line) {
    // For "schema" the line from its indent to the newline after it is swapped for the new line;
    // an empty line leaves a blank line and the field gone; a key not found returns the valid text
    // unchanged.
    std::string text = good_json();
    const auto at = text.find("\"" + key + "\":");
    if (at == std::string::npos) return text;
    // With no newline before the key, rfind gives npos and npos + 1 wraps to 0, so the replacement
    // starts at the beginning of the text.
    const auto start = text.rfind('\n', at) + 1;
    const auto end = text.find('\n', at);
    text.replace(start, end - start, line);
    return text;
}

TEST_P(DamagedFiles, ReportedByNameNeverHalfLoaded) {
    const DamagedCase& c = GetParam();
    test::ScratchDir scratch;
    JointLibrary library(joints_folder(q(scratch.path().string())));
    // A valid joint is saved first so the test can check that one bad file does not hide the good
    // ones.
    ASSERT_EQ(library.save(free_list(), false), std::nullopt);
    // Written straight to disk, bypassing save, as another program or damage would leave it.
    const std::string path = library.folder().toStdString() + "/Drawer box 150.json";
    write(path, c.content);
    const std::string want = std::string("Drawer box 150.json: ") + c.message;

    const auto opened = library.open(QStringLiteral("Drawer box 150"));
    ASSERT_TRUE(std::holds_alternative<QString>(opened));
    EXPECT_EQ(std::get<QString>(opened).toStdString(), want);
    // Listing must skip the bad file, keep the good name and report the bad one once with the same
    // text open gave.
    const JointLibrary::Listing listing = library.list();
    EXPECT_EQ(listing.names, QStringList{QStringLiteral("Blanket chest / lid 3%")});
    ASSERT_EQ(listing.problems.size(), 1);
    EXPECT_EQ(listing.problems[0].toStdString(), want);
    // Neither open nor list may rewrite or repair the file.
    EXPECT_EQ(slurp(path), c.content);  // left as it was
}

// The cases cover bad JSON with the byte offset of the failure, JSON that is not a joint, a newer
// schema, missing fields, a length given as a number instead of text, unknown choices, a negative
// count, and a bad entry deep inside the free slot list.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFiles,
    testing::Values(
        DamagedCase{"Empty", "", "is damaged: illegal value (at byte 0)"},
        DamagedCase{"CutShort", good_json().substr(0, 100), "is damaged: unterminated object (at byte 100)"},
        DamagedCase{"AnArray", "[1, 2]", "is not a joint file of Kerfplanner"},
        DamagedCase{"AnotherProgramsJson", R"({"format": "box-joint-calc", "fingers": 7})",
                    "is not a joint file of Kerfplanner"},
        DamagedCase{"NewerSchema", with_line("schema", R"(    "schema": 2,)"),
                    "was written by a newer Kerfplanner (schema 2); this one reads schema 1"},
        DamagedCase{"NoSchema", with_line("schema", ""), "is damaged: it has no schema version"},
        DamagedCase{"NoName", with_line("name", ""),
                    "is damaged: the field \"name\" is missing or not a text"},
        DamagedCase{"UnknownUnit", with_line("unit", R"(    "unit": "ft")"),
                    "is damaged: the field \"unit\" is neither mm nor in"},
        DamagedCase{"BoardNotALength", with_line("board_width", R"(    "board_width": "15O",)"),
                    "is damaged: the field \"board_width\" is missing or not a length"},
        DamagedCase{"BoardAsANumber", with_line("board_width", R"(    "board_width": 150,)"),
                    "is damaged: the field \"board_width\" is missing or not a length"},
        DamagedCase{"NoFit", with_line("fit", ""),
                    "is damaged: the field \"fit\" is missing or not a length"},
        DamagedCase{"UnknownEdges", with_line("edges", R"(        "edges": "dovetail",)"),
                    "is damaged: the field \"edges\" is missing or not a choice this Kerfplanner knows"},
        DamagedCase{"NegativeFingers", with_line("finger_width", R"(        "fingers": -3)"),
                    "is damaged: the field \"fingers\" is missing or not a whole number"},
        DamagedCase{"FreeSlotWithoutWidth",
                    with_line("kind", R"(        "kind": "free", "slots": [{"from": "0", "width": "5"}, {"from": "9"}])"),
                    "is damaged: the field \"width\" is missing or not a length"}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

// A pipe, a device or a folder under a joint's name: never read (no wait), never replaced.
TEST(LibraryOddFiles, LeftAsTheyStand) {
    // Each kind of non-plain file gets its own scratch folder and library, so one kind's leftovers
    // cannot affect the next.
    for (const test::OddKind kind : test::kOddKinds) {
        SCOPED_TRACE(test::odd_name(kind));
        test::ScratchDir scratch;
        JointLibrary library(joints_folder(q(scratch.path().string())));
        // The folder must exist before the odd file is made inside it, since nothing has been
        // saved yet.
        ASSERT_TRUE(QDir().mkpath(library.folder()));
        const std::string path = library.file_of(QStringLiteral("Drawer box 150")).toStdString();
        // Makes the odd entry where the joint's file would be; the returned path is a pipe to
        // watch, or empty when the kind makes no pipe.
        const std::string pipe = test::make_odd_file(kind, path);
        test::PipeWatch watch(pipe.empty() ? std::vector<std::string>{} : std::vector<std::string>{pipe});

        // The overwrite flag is set, so the refusal comes from the kind of file, not from the name
        // being taken.
        const auto saved = library.save(centred_box(), true);
        ASSERT_TRUE(saved.has_value());
        EXPECT_NE(saved->toStdString().find("is not a plain file"), std::string::npos) << saved->toStdString();
        EXPECT_TRUE(std::holds_alternative<QString>(library.open(QStringLiteral("Drawer box 150"))));
        EXPECT_TRUE(library.list().names.isEmpty());
        EXPECT_TRUE(library.remove(QStringLiteral("Drawer box 150")).has_value());
        // symlink_status does not follow a link, so this checks that the entry at the path was not
        // replaced by a plain file.
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(path)));
        // Per the message, released means a reader or writer opened the pipe; it must stay false
        // across every call above.
        EXPECT_FALSE(watch.released()) << "a reader or writer waited on the pipe";
    }
}

}  // namespace
}  // namespace kerf
