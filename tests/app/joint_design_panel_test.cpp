// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The design panel on its own: what the operator types becomes the layout the engine
// makes, refusals are said, the free list's table edits the slots, and the library keeps
// a joint to open again.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "joint_design_panel.h"

namespace {

template <typename T>
T* part(const QWidget& w, const char* name) {
    T* found = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

void type(const QWidget& w, const char* name, const char* text) {
    QLineEdit* e = part<QLineEdit>(w, name);
    e->selectAll();
    QTest::keyClicks(e, QString::fromUtf8(text));
    if (std::string_view(text).empty()) e->clear();
}

void choose(const QWidget& w, const char* name, int index) { part<QComboBox>(w, name)->setCurrentIndex(index); }

void click(const QWidget& w, const char* name) { QTest::mouseClick(part<QPushButton>(w, name), Qt::LeftButton); }

struct Typed {
    const char* name;
    kerf::LengthUnit unit;
    const char* board;
    int count_by;  // 0 fingers, 1 finger width
    const char* count;
    int edges;     // finger, slot, centred
    double saw;    // mm; 0: no saw known
    // What the engine makes of the same request, or that the panel says no.
    kerf::LayoutRequest request;
    bool refused;
};

kerf::LayoutRequest request(double board, int fingers, double finger, kerf::EdgeStyle edges) {
    kerf::LayoutRequest r;
    r.board_width = board;
    r.fingers = fingers;
    r.finger_width = finger;
    r.edges = edges;
    return r;
}

}  // namespace

TEST(JointDesignPanel, TypedBoardBecomesTheEnginesLayoutOrASaidRefusal) {
    using E = kerf::EdgeStyle;
    const Typed cases[] = {
        {"centred 150 mm, 7 fingers", kerf::LengthUnit::mm, "150", 0, "7", 2, 3.2, request(150, 7, 0, E::centred), false},
        {"finger width 10 fills 150", kerf::LengthUnit::mm, "150", 1, "10", 0, 3.2, request(150, 0, 10, E::finger), false},
        {"slot at both edges", kerf::LengthUnit::mm, "150", 0, "5", 1, 3.2, request(150, 5, 0, E::slot), false},
        {"inches as fractions", kerf::LengthUnit::inch, "5 7/8", 1, "3/4", 2, 3.175, request(149.225, 0, 19.05, E::centred), false},
        {"decimal comma", kerf::LengthUnit::mm, "150,5", 0, "7", 2, 0, request(150.5, 7, 0, E::centred), false},
        {"finger width does not divide", kerf::LengthUnit::mm, "150", 1, "11", 0, 3.2, {}, true},
        {"saw wider than the slots", kerf::LengthUnit::mm, "150", 0, "30", 0, 6, {}, true},
        {"board width no length", kerf::LengthUnit::mm, "abc", 0, "7", 2, 3.2, {}, true},
        {"fingers no whole number", kerf::LengthUnit::mm, "150", 0, "7.5", 2, 3.2, {}, true},
    };
    QTemporaryDir dir;
    for (const Typed& c : cases) {
        SCOPED_TRACE(c.name);
        kerf::JointDesignPanel panel(dir.path());
        panel.set_unit(c.unit);
        panel.set_saw_width(c.saw);
        choose(panel, "design_mode", 1);
        type(panel, "board_width", c.board);
        choose(panel, "count_by", c.count_by);
        type(panel, "count_value", c.count);
        choose(panel, "edges", c.edges);
        EXPECT_TRUE(panel.from_board());
        const QLabel* message = part<QLabel>(panel, "design_message");
        if (c.refused) {
            EXPECT_FALSE(message->text().isEmpty());
            EXPECT_FALSE(message->isHidden());
            continue;
        }
        EXPECT_TRUE(message->text().isEmpty()) << message->text().toStdString();
        const auto made = panel.layout();
        ASSERT_TRUE(std::holds_alternative<kerf::Layout>(made)) << std::get<QString>(made).toStdString();
        const auto expected = kerf::lay_out(c.request, [](double mm) { return std::to_string(mm); });
        ASSERT_TRUE(std::holds_alternative<kerf::Layout>(expected));
        const auto& got = std::get<kerf::Layout>(made).slots;
        const auto& want = std::get<kerf::Layout>(expected).slots;
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].from, want[i].from, 1e-6);
            EXPECT_NEAR(got[i].width, want[i].width, 1e-6);
        }
        EXPECT_EQ(panel.typed_fractions(), c.unit == kerf::LengthUnit::inch);
        // Board B of the design is a job too.
        EXPECT_TRUE(std::holds_alternative<kerf::JobInputs>(panel.job_inputs(kerf::Board::b, 3.2)));
    }
}

TEST(JointDesignPanel, FreeListTableAddsRemovesMovesAndWidens) {
    QTemporaryDir dir;
    kerf::JointDesignPanel panel(dir.path());
    choose(panel, "design_mode", 1);
    type(panel, "board_width", "100");
    type(panel, "count_value", "5");  // finger at both edges: 9 parts of 100/9
    choose(panel, "spacing", 2);
    auto* table = part<QTableWidget>(panel, "slot_table");
    // The free list starts as the equal layout was.
    ASSERT_EQ(table->rowCount(), 4);
    const auto slots = [&] {
        auto made = panel.design();
        EXPECT_TRUE(std::holds_alternative<kerf::JointDesign>(made));
        return std::get<kerf::JointDesign>(made).layout.free_slots;
    };
    EXPECT_NEAR(slots()[0].from, 100.0 / 9, 1e-3);

    table->selectRow(1);
    const kerf::SlotSpan before = slots()[1];
    click(panel, "move_slot_right");
    click(panel, "widen_slot");
    click(panel, "widen_slot");
    EXPECT_NEAR(slots()[1].from, before.from + 0.1, 1e-3);
    EXPECT_NEAR(slots()[1].width, before.width + 0.2, 1e-3);
    EXPECT_TRUE(panel.problem().isEmpty()) << panel.problem().toStdString();

    click(panel, "remove_slot");
    EXPECT_EQ(slots().size(), 3u);
    // A slot added after the last would run off this board: it is put at the board's end.
    click(panel, "add_slot");
    ASSERT_EQ(slots().size(), 4u);
    EXPECT_LE(slots().back().to(), 100 + 1e-9);

    // Widened into its neighbour: said, and the slots stay as typed.
    table->selectRow(0);
    for (int i = 0; i < 120; ++i) click(panel, "widen_slot");
    EXPECT_FALSE(panel.problem().isEmpty());
    EXPECT_EQ(slots().size(), 4u);

    // A cell that holds no length is named.
    table->item(2, 1)->setText(QStringLiteral("wide"));
    EXPECT_TRUE(panel.problem().contains(QStringLiteral("wide"))) << panel.problem().toStdString();
}

TEST(JointDesignPanel, UnitChangeKeepsTheLengths) {
    QTemporaryDir dir;
    kerf::JointDesignPanel panel(dir.path());
    choose(panel, "design_mode", 1);
    type(panel, "board_width", "150");
    choose(panel, "count_by", 1);
    type(panel, "count_value", "9.525");
    type(panel, "design_fit", "0.2");
    panel.set_unit(kerf::LengthUnit::inch);
    EXPECT_EQ(part<QLineEdit>(panel, "count_value")->text(), QStringLiteral("3/8"));
    panel.set_unit(kerf::LengthUnit::mm);
    const auto d = std::get<kerf::JointDesign>(panel.design());
    EXPECT_NEAR(d.layout.board_width, 150, 1e-5);
    EXPECT_NEAR(d.layout.finger_width, 9.525, 1e-9);
    EXPECT_NEAR(d.fit, 0.2, 1e-5);
}

TEST(JointDesignPanel, LibrarySavesOpensRenamesAndDeletes) {
    QTemporaryDir dir;
    std::vector<QString> asked;
    bool answer = true;
    const auto make = [&] {
        auto panel = std::make_unique<kerf::JointDesignPanel>(dir.path());
        panel->set_confirm([&](const QString& q) {
            asked.push_back(q);
            return answer;
        });
        panel->set_ask_name([](const QString&) { return QStringLiteral("drawer, side"); });
        return panel;
    };
    auto panel = make();
    QSignalSpy last(panel.get(), &kerf::JointDesignPanel::lastJointChanged);
    choose(*panel, "design_mode", 1);
    type(*panel, "board_width", "150");
    type(*panel, "count_value", "7");
    choose(*panel, "edges", 2);
    type(*panel, "design_fit", "0.1");
    // No name: said, nothing saved.
    ASSERT_TRUE(panel->save_joint().has_value());
    type(*panel, "joint_name", "drawer");
    ASSERT_FALSE(panel->save_joint().has_value());
    ASSERT_EQ(last.count(), 1);
    EXPECT_EQ(last.at(0).at(0).toString(), QStringLiteral("drawer"));
    const auto saved = std::get<kerf::JointDesign>(panel->design());

    // Saving again under the name asks; "no" keeps the file as it was.
    type(*panel, "count_value", "9");
    answer = false;
    EXPECT_FALSE(panel->save_joint().has_value());
    EXPECT_EQ(asked.size(), 1u);

    // A new panel (the program started again) opens the joint as it was saved.
    auto again = make();
    EXPECT_EQ(part<QComboBox>(*again, "joint_names")->count(), 1);
    ASSERT_FALSE(again->open_joint(QStringLiteral("drawer")).has_value());
    EXPECT_TRUE(again->from_board());
    EXPECT_EQ(std::get<kerf::JointDesign>(again->design()), saved);

    click(*again, "rename_joint");
    EXPECT_EQ(again->library().list().names, QStringList{QStringLiteral("drawer, side")});
    EXPECT_EQ(part<QLineEdit>(*again, "joint_name")->text(), QStringLiteral("drawer, side"));

    answer = false;
    click(*again, "delete_joint");
    EXPECT_EQ(again->library().list().names.size(), 1);
    answer = true;
    click(*again, "delete_joint");
    EXPECT_TRUE(again->library().list().names.isEmpty());
    // What was typed stays in the panel.
    EXPECT_EQ(part<QLineEdit>(*again, "board_width")->text(), QStringLiteral("150"));
}
