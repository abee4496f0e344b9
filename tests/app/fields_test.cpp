// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The entry fields: the number grammars, the messages of the checks, and the warning of an
// exit check, shown once from the timer's tick.

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <limits>

#include "frameUnit.h"
#include <algorithm>

#include "window_fixture.h"

namespace {

// One row of the decimal grammar table: the text put into a field, whether is_float must accept
// it, and the number float_value must then give. For rejected rows the value is never read, so it
// is 0.
struct DecimalCase {
    const char* text;
    bool valid;
    double value;
};

// Optional spaces, sign, digits with at most one ".", exponent; nothing else.
const DecimalCase kDecimals[] = {
    {"3.2", true, 3.2},  {" 3.2 ", true, 3.2},    {"+1.5", true, 1.5}, {"-0.25", true, -0.25},
    {"1e3", true, 1000}, {"2.5E-2", true, 0.025}, {".5", true, 0.5},   {"5.", true, 5},
    {"0", true, 0},      {"-3", true, -3},        {"3,2", true, 3.2},   {"1,000.5", false, 0},
    {"", false, 0},      {" ", false, 0},         {"1.2.3", false, 0}, {".", false, 0},
    {"e3", false, 0},    {"1e", false, 0},        {"inf", false, 0},   {"nan", false, 0},
    {"0x1p3", false, 0}, {"1e400", false, 0},     {"3.2mm", false, 0}, {"--1", false, 0},
    {"1 000", false, 0},
};

// One row of the whole-number grammar table. The value is 32-bit so that the range ends can be
// written exactly: "2147483647" is accepted and "2147483648" is refused. Hexadecimal rows give
// their converted value, as "$10" gives 16 and "0X1f" gives 31.
struct WholeCase {
    const char* text;
    bool valid;
    std::int32_t value;
};

// Leading spaces, sign, digits, 32-bit range; hexadecimal after "$", "x", "X", "0x", "0X".
const WholeCase kWholes[] = {
    {"5000", true, 5000},
    {" 5000", true, 5000},
    {"5000 ", false, 0},
    {"-3", true, -3},
    {"+7", true, 7},
    {"0", true, 0},
    {"$10", true, 16},
    {"0x10", true, 16},
    {"0X1f", true, 31},
    {"x10", true, 16},
    {"X10", true, 16},
    {"2147483647", true, 2147483647},
    {"-2147483648", true, std::numeric_limits<std::int32_t>::min()},
    {"2147483648", false, 0},
    {"-2147483649", false, 0},
    {"50.5", false, 0},
    {"1e3", false, 0},
    {"", false, 0},
    {"two", false, 0},
    {"$", false, 0},
    {"0x", false, 0},
    {"$g", false, 0},
};

}  // namespace

TEST_F(WindowTest, DecimalGrammar) {
    kerf::MainWindow& w = open(false);
    for (const DecimalCase& c : kDecimals) {
        // The text is traced inside quotes so that the rows "", " " and " 3.2 " can be told apart
        // in a failure report.
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        // Every row reuses the one "mm_rev" field. setText replaces the previous row's text, so
        // the rows do not depend on one another.
        control<TFrame1>(w, "mm_rev")->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(control<TFrame1>(w, "mm_rev")->is_float(), c.valid);
        if (c.valid) {
            // EXPECT_DOUBLE_EQ allows a few units of rounding, so "2.5E-2" matches 0.025 however
            // the parse rounds.
            EXPECT_DOUBLE_EQ(*control<TFrame1>(w, "mm_rev")->float_value(), c.value);
        } else {
            // A refused text only has to give a result that tests false here; the message it
            // carries is checked in CheckMessagesNameTheFieldAndWhatItAccepts.
            EXPECT_FALSE(control<TFrame1>(w, "mm_rev")->float_value());
        }
    }
}

TEST_F(WindowTest, WholeNumberGrammar) {
    kerf::MainWindow& w = open(false);
    for (const WholeCase& c : kWholes) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        // "steps_rev" is a whole-number field, so the same table row means something different
        // here than in "mm_rev": "1e3" is refused, while in the decimal table it is 1000.
        control<TFrame1>(w, "steps_rev")->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(control<TFrame1>(w, "steps_rev")->is_integer(), c.valid);
        if (c.valid) {
            // Whole numbers are compared exactly. "-2147483648" must give the 32-bit minimum, and
            // "-2147483649", one below it, must be refused.
            EXPECT_EQ(*control<TFrame1>(w, "steps_rev")->integer_value(), c.value);
        } else {
            EXPECT_FALSE(control<TFrame1>(w, "steps_rev")->integer_value());
        }
    }
}

// Every field names itself, says what it accepts with an example, and says what is wrong
// with the text: the same message on leaving the field and when a run or a save refuses it.
TEST_F(WindowTest, CheckMessagesNameTheFieldAndWhatItAccepts) {
    kerf::MainWindow& w = open(false);
    struct Case {
        TFrame1* field;
        const char* text;
        const char* message;
    };
    // An empty message marks a text the field accepts. For example, saw_width "3,2" reads as 3.2
    // and gives "", but "3,2,5" has two commas and is refused.
    const Case cases[] = {
        // A comma is the decimal mark in every language; the fields have no thousands
        // separators.
        {control<TFrame1>(w, "saw_width"), "3,2", ""},
        {control<TFrame1>(w, "saw_width"), "3,2,5", "Saw width: type a number such as 3.2 (\"3,2,5\" is not a number)"},
        {control<TFrame1>(w, "saw_width"), "abc", "Saw width: type a number such as 3.2 (\"abc\" is not a number)"},
        {control<TFrame1>(w, "saw_width"), "", "Saw width: type a number such as 3.2 (the field is empty)"},
        {control<TFrame1>(w, "saw_width"), "  ", "Saw width: type a number such as 3.2 (the field is empty)"},
        {control<TFrame1>(w, "saw_width"), "1e999", "Saw width: type a number such as 3.2 (1e999 is too large)"},
        {control<TFrame1>(w, "start_x"), "1,5", ""},
        {control<TFrame1>(w, "start_x"), "3.2mm", "Start position: type a number such as 0 (\"3.2mm\" is not a number)"},
        {control<TFrame1>(w, "Pin_width"), "1.000,5", "Pin width: type a number such as 10 (\"1.000,5\" is not a number)"},
        {control<TFrame1>(w, "cut_width"), "-1e999", "Cut width: type a number such as 10 (-1e999 is too small)"},
        {control<TFrame1>(w, "distance"), "", "Distance to move: type a number such as 100 (the field is empty)"},
        {control<TFrame1>(w, "no_cuts"), "two", "Number of cuts: type a whole number such as 2 (\"two\" is not a number)"},
        {control<TFrame1>(w, "no_cuts"), "2.5", "Number of cuts: type a whole number such as 2 (2.5 is not a whole number)"},
        {control<TFrame1>(w, "no_cuts"), "2,0", "Number of cuts: type a whole number such as 2 (2,0 is not a whole number)"},
        {control<TFrame1>(w, "minfreq"), "", "Minimum frequency: type a whole number such as 50 (the field is empty)"},
        {control<TFrame1>(w, "maxfreq"), "2147483648",
         "Maximum frequency: type a whole number such as 10000 (2147483648 is too large)"},
        {control<TFrame1>(w, "maxfreq"), "-2147483649",
         "Maximum frequency: type a whole number such as 10000 (-2147483649 is too small)"},
        {control<TFrame1>(w, "steps_rev"), "5000 ",
         "Step motor driver dipswitch setting: type a whole number such as 5000 (remove the "
         "space after 5000)"},
        {control<TFrame1>(w, "mm_rev"), "5,0", ""},
        {control<TFrame1>(w, "st_time"), "0.1s",
         "Time to reach max. frequency: type a number such as 0.1 (\"0.1s\" is not a number)"},
    };
    // The four fields that take whole numbers; every other field in the cases is read as a
    // decimal.
    const TFrame1* whole[] = {control<TFrame1>(w, "no_cuts"), control<TFrame1>(w, "minfreq"), control<TFrame1>(w, "maxfreq"), control<TFrame1>(w, "steps_rev")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field->objectName().toStdString() + " \"" + c.text + "\"");
        c.field->setText(QString::fromLatin1(c.text));
        // Membership is tested by pointer, so the choice depends on the field object itself and
        // not on its name.
        const bool is_whole = std::find(std::begin(whole), std::end(whole), c.field) != std::end(whole);
        // The grammar is picked by the field's kind. For example, no_cuts "2,0" goes through
        // integer_value and is "not a whole number", while mm_rev "5,0" goes through float_value
        // and is accepted as 5.0.
        const QString message =
            is_whole ? c.field->integer_value().message : c.field->float_value().message;
        EXPECT_EQ(message, QString::fromUtf8(c.message));
    }
}

TEST_F(WindowTest, LeavingAFieldChecksItsKind) {
    write_ini(full_ini());
    kerf::MainWindow& w = open();
    struct Case {
        QWidget* tab;
        TFrame1* field;
        const char* text;
        const char* warning;  // nullptr: none
    };
    const Case cases[] = {
        {control<QWidget>(w, "TabItem1"), control<TFrame1>(w, "saw_width"), "3,2", nullptr},
        {control<QWidget>(w, "TabItem1"), control<TFrame1>(w, "saw_width"), " 3.2 ", nullptr},
        {control<QWidget>(w, "TabItem1"), control<TFrame1>(w, "no_cuts"), "-3", nullptr},
        {control<QWidget>(w, "TabItem1"), control<TFrame1>(w, "no_cuts"), "0", nullptr},
        {control<QWidget>(w, "TabItem1"), control<TFrame1>(w, "no_cuts"), "2.5",
         "Number of cuts: type a whole number such as 2 (2.5 is not a whole number)"},
        {control<QWidget>(w, "TabItem1"), control<TFrame1>(w, "start_x"), "", "Start position: type a number such as 0 (the field is empty)"},
        {control<QWidget>(w, "TabItem3"), control<TFrame1>(w, "distance"), "1e3", nullptr},
        {control<QWidget>(w, "TabItem2"), control<TFrame1>(w, "minfreq"), "50.5",
         "Minimum frequency: type a whole number such as 50 (50.5 is not a whole number)"},
        {control<QWidget>(w, "TabItem2"), control<TFrame1>(w, "steps_rev"), "$10", nullptr},
        {control<QWidget>(w, "TabItem2"), control<TFrame1>(w, "maxfreq"), "2147483648",
         "Maximum frequency: type a whole number such as 10000 (2147483648 is too large)"},
        {control<QWidget>(w, "TabItem2"), control<TFrame1>(w, "st_time"), "0.1s",
         "Time to reach max. frequency: type a number such as 0.1 (\"0.1s\" is not a number)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field->objectName().toStdString() + " \"" + c.text + "\"");
        // The tab holding the field is made current before the field is left; each case names that
        // tab.
        control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(c.tab);
        leave_with(c.field, QString::fromLatin1(c.text));
        // The exit handler only arms the timer: no dialog yet.
        EXPECT_TRUE(dialogs().isEmpty());
        // The "showerror" timer is armed only when the check fails. For example, no_cuts "-3" and
        // "0" pass as whole numbers and leave it idle, while "2.5" arms it.
        EXPECT_EQ(control<QTimer>(w, "showerror")->isActive(), c.warning != nullptr);
        // The warning dialog appears only from the timer's tick, never inside the exit handler.
        wait_for_timer_tick();
        if (c.warning) {
            ASSERT_EQ(dialogs().size(), 1);
            EXPECT_EQ(dialogs().front()->text(), QString::fromLatin1(c.warning));
            // A failed entry check is a warning, unlike the critical icon of an exception that
            // escapes a handler.
            EXPECT_EQ(dialogs().front()->icon(), QMessageBox::Warning);
            press(dialogs().front(), QMessageBox::Ok);
        }
        // After Ok no second dialog follows and the timer is stopped, so each failed exit check
        // gives exactly one warning.
        EXPECT_TRUE(dialogs().isEmpty());
        EXPECT_FALSE(control<QTimer>(w, "showerror")->isActive());
        // A refused text is left in the field for the operator to correct; nothing clears or
        // rewrites it.
        EXPECT_EQ(c.field->text(), QString::fromLatin1(c.text));  // the text stays
    }
    EXPECT_TRUE(log_lines().isEmpty());  // warnings are not logged
}

// Two exits fail before the timer ticks once. Only one dialog results, carrying the later field's
// message.
TEST_F(WindowTest, TwoFailedChecksBeforeTheTickGiveOneWarning) {
    write_ini(full_ini());
    kerf::MainWindow& w = open();
    leave_with(control<TFrame1>(w, "saw_width"), QStringLiteral("abc"));
    // This second failure comes before the tick, so it replaces saw_width's "abc" message instead
    // of queueing a second warning.
    leave_with(control<TFrame1>(w, "Pin_width"), QStringLiteral("1,5,0"));
    EXPECT_TRUE(dialogs().isEmpty());
    wait_for_timer_tick();
    ASSERT_EQ(dialogs().size(), 1);
    // The dialog shows Pin_width's text, which confirms that the later failure wins.
    EXPECT_EQ(dialogs().front()->text(),
              QStringLiteral("Pin width: type a number such as 10 (\"1,5,0\" is not a number)"));
    // The dialog takes the focus from the window; that is not leaving a field again.
    wait_for_timer_tick();
    // Still one dialog after a further tick: the timer is not rearmed while the warning is open.
    EXPECT_EQ(dialogs().size(), 1);
    press(dialogs().front(), QMessageBox::Ok);
    // After the dialog is closed, another tick shows nothing, so the pending message was used up
    // by the one warning.
    wait_for_timer_tick();
    EXPECT_TRUE(dialogs().isEmpty());
}
