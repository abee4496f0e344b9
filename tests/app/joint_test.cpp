// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The joint in the window: board, fit and unit in the settings file, a unit change that
// converts the fields, the preview drawn from the fields, and the cut list at 1:1.

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

#include "joint_preview.h"
#include "window_fixture.h"

namespace {

void set_fields(kerf::MainWindow& w, const char* saw, const char* start, const char* cuts, const char* pin,
                const char* cut, const char* fit, int board) {
    control<TFrame1>(w, "saw_width")->setText(QString::fromLatin1(saw));
    control<TFrame1>(w, "start_x")->setText(QString::fromLatin1(start));
    control<TFrame1>(w, "no_cuts")->setText(QString::fromLatin1(cuts));
    control<TFrame1>(w, "Pin_width")->setText(QString::fromLatin1(pin));
    control<TFrame1>(w, "cut_width")->setText(QString::fromLatin1(cut));
    control<TFrame1>(w, "fit")->setText(QString::fromLatin1(fit));
    control<QComboBox>(w, "board")->setCurrentIndex(board);
}

// Where the pictures go when KERF_PICTURES names a folder (for the README); nowhere else.
void keep_picture(const QImage& image, const char* name) {
    const QString folder = qEnvironmentVariable("KERF_PICTURES");
    if (!folder.isEmpty()) image.save(folder + QLatin1Char('/') + QLatin1String(name));
}

}  // namespace

TEST_F(WindowTest, BoardFitAndUnitsAreSavedAndOldFilesReadAsBefore) {
    write_ini(full_ini());  // a file of the version before board, fit and units
    kerf::MainWindow& w = open();
    EXPECT_EQ(control<QComboBox>(w, "board")->currentIndex(), 0);
    EXPECT_EQ(control<TFrame1>(w, "fit")->text(), QStringLiteral("0"));
    EXPECT_EQ(w.length_unit(), kerf::LengthUnit::mm);

    control<QComboBox>(w, "board")->setCurrentIndex(1);
    control<TFrame1>(w, "fit")->setText(QStringLiteral("0.2"));
    control<QComboBox>(w, "units")->setCurrentIndex(1);  // inches: the fields are converted
    ASSERT_FALSE(w.save_settings().has_value());
    EXPECT_EQ(ini_value(QStringLiteral("board")), QStringLiteral("b"));
    EXPECT_EQ(ini_value(QStringLiteral("units")), QStringLiteral("in"));
    EXPECT_EQ(ini_value(QStringLiteral("fit")), QStringLiteral("0.007874"));
    EXPECT_EQ(ini_value(QStringLiteral("saw_width")), QStringLiteral("0.125984"));

    close_window();
    kerf::MainWindow& again = open();
    EXPECT_EQ(control<QComboBox>(again, "board")->currentIndex(), 1);
    EXPECT_EQ(again.length_unit(), kerf::LengthUnit::inch);
    EXPECT_EQ(control<TFrame1>(again, "saw_width")->text(), QStringLiteral("0.125984"));  // read, not converted again
    EXPECT_EQ(control<TFrame1>(again, "saw_width")->caption(), QStringLiteral("Saw width (in)"));
    EXPECT_NEAR(*control<TFrame1>(again, "saw_width")->float_value(), 3.2, 1e-5);
}

TEST_F(WindowTest, InchesTakeFractionsAndGiveTheJobOfMillimetres) {
    write_ini(full_ini());
    kerf::MainWindow& w = open();
    set_fields(w, "3.175", "34.925", "4", "9.525", "15.875", "0.396875", 1);
    control<TFrame1>(w, "mm_rev")->setText(QStringLiteral("1.5875"));
    control<TFrame1>(w, "steps_rev")->setText(QStringLiteral("400"));
    QString problem;
    const auto in_mm = w.plan_from_fields(&problem);
    ASSERT_TRUE(in_mm.has_value()) << problem.toStdString();

    control<QComboBox>(w, "units")->setCurrentIndex(1);
    // Converted to what a woodworker types: 64ths as fractions.
    EXPECT_EQ(control<TFrame1>(w, "saw_width")->text(), QStringLiteral("1/8"));
    EXPECT_EQ(control<TFrame1>(w, "start_x")->text(), QStringLiteral("1 3/8"));
    EXPECT_EQ(control<TFrame1>(w, "mm_rev")->text(), QStringLiteral("1/16"));
    EXPECT_EQ(control<TFrame1>(w, "fit")->caption(), QStringLiteral("Fit (in)"));
    EXPECT_EQ(control<TFrame1>(w, "mm_rev")->caption(), QStringLiteral("Spindle advancement (in/ rev.)"));
    EXPECT_EQ(control<TFrame1>(w, "distance")->caption(), QStringLiteral("Distance to move (in)"));
    control<TFrame1>(w, "start_x")->setText(QStringLiteral("1-3/8"));
    control<TFrame1>(w, "fit")->setText(QStringLiteral("1/64"));
    const auto in_inches = w.plan_from_fields(&problem);
    ASSERT_TRUE(in_inches.has_value()) << problem.toStdString();
    ASSERT_EQ(in_inches->stage_count(), in_mm->stage_count());
    for (std::int64_t n = 1; n < in_mm->stage_count(); ++n)
        EXPECT_EQ(in_inches->stage(n).at_steps, in_mm->stage(n).at_steps) << "stage " << n;

    // A text that is no length in inches: the field says so, the preview says why.
    control<TFrame1>(w, "saw_width")->setText(QStringLiteral("1/0"));
    const auto bad = control<TFrame1>(w, "saw_width")->float_value();
    EXPECT_FALSE(bad);
    EXPECT_TRUE(bad.message.contains(QStringLiteral("not a valid length in inches"))) << bad.message.toStdString();
    EXPECT_FALSE(control<kerf::JointPreview>(w, "preview")->plan().has_value());
    // Back to millimetres: the text that held no length stays for the operator to mend.
    control<QComboBox>(w, "units")->setCurrentIndex(0);
    EXPECT_EQ(control<TFrame1>(w, "saw_width")->text(), QStringLiteral("1/0"));
    EXPECT_EQ(control<TFrame1>(w, "start_x")->text(), QStringLiteral("34.925"));
}

// The preview follows the fields as they are typed and draws the board to scale: wood
// where the fingers are, none where the slots are.
TEST_F(WindowTest, ThePreviewDrawsTheBoardBeingCutToScale) {
    write_ini(full_ini());
    kerf::MainWindow& w = open();
    struct Job {
        const char *saw, *start, *cuts, *pin, *cut, *fit;
        int board;
        const char* picture;
    };
    const Job jobs[] = {
        {"3.2", "0", "4", "10", "10", "0", 0, "preview-a.png"},
        {"3.2", "0", "4", "10", "10", "0.4", 1, "preview-b-fit.png"},
        {"3.2", "6", "5", "8", "12", "0", 1, "preview-b-edge.png"},
    };
    for (const Job& job : jobs) {
        SCOPED_TRACE(job.picture);
        set_fields(w, job.saw, job.start, job.cuts, job.pin, job.cut, job.fit, job.board);
        ASSERT_TRUE(control<kerf::JointPreview>(w, "preview")->plan().has_value()) << control<kerf::JointPreview>(w, "preview")->problem().toStdString();
        ASSERT_TRUE(control<kerf::JointPreview>(w, "preview")->isVisible());
        const QImage tab = control<QWidget>(w, "TabItem1")->grab().toImage();
        keep_picture(tab, job.picture);

        // The drawing alone, wide: the middle of the first slot is paper, the middle of the
        // first finger after it is wood, at the scale of 12 px margins either side.
        kerf::JointPreview alone;
        alone.resize(800, 240);
        alone.set_job(*control<kerf::JointPreview>(w, "preview")->plan(), std::nullopt, kerf::LengthUnit::mm);
        const QImage image = alone.grab().toImage();
        const kerf::JobPlan& plan = *control<kerf::JointPreview>(w, "preview")->plan();
        double far = plan.board_length();
        for (std::int64_t i = 0; i < plan.slot_count(); ++i) far = std::max(far, plan.reached(i).right);
        const double scale = (800 - 24) / far;
        const kerf::SlotReached slot = plan.reached(plan.slot_count() > 1 ? 1 : 0);
        const kerf::SlotReached next = plan.reached(plan.slot_count() > 2 ? 2 : 1);
        // A row through the slots' depth, below the counter's line of text.
        int row = -1;
        for (int y = 30; y < image.height() && row < 0; ++y)
            if (image.pixelColor(int(12 + (slot.right + next.left) / 2 * scale), y) != Qt::white) row = y + 30;
        ASSERT_GT(row, 0);
        const QColor in_slot = image.pixelColor(int(12 + (slot.left + slot.right) / 2 * scale), row);
        const QColor in_finger = image.pixelColor(int(12 + (slot.right + next.left) / 2 * scale), row);
        EXPECT_NE(in_finger, in_slot);
        EXPECT_GT(in_finger.red(), in_finger.blue() + 40) << "wood is brown";
    }
    EXPECT_EQ(control<kerf::JointPreview>(w, "preview")->counter_text(), QStringLiteral("Board B: 6 slots, 17 moves"));
    // A job the plan refuses: no drawing, the reason.
    control<TFrame1>(w, "Pin_width")->setText(QStringLiteral("2"));
    EXPECT_FALSE(control<kerf::JointPreview>(w, "preview")->plan().has_value());
    EXPECT_TRUE(control<kerf::JointPreview>(w, "preview")->problem().startsWith(QStringLiteral("Board B's slots"))) << control<kerf::JointPreview>(w, "preview")->problem().toStdString();
}

// Many slots on few pixels: still wood between slots where a slot is a few pixels wide,
// and a band of wood and paper where slots cannot be told apart; never a blank board.
TEST(JointDrawing, ManySlotsStayVisible) {
    struct Case {
        int cuts;
        bool band;  // slots closer than a few pixels
    };
    for (const Case c : {Case{100, false}, Case{1000, true}}) {
        SCOPED_TRACE(c.cuts);
        const kerf::JobPlan plan = std::get<kerf::JobPlan>(
            kerf::JobPlan::make(kerf::JobInputs{3.2, 0, c.cuts, 10, 10}, 1000));
        kerf::JointPreview alone;
        alone.resize(824, 240);  // 800 px of drawing: 8 px per slot at 100 cuts
        alone.set_job(plan, std::nullopt, kerf::LengthUnit::mm);
        const QImage image = alone.grab().toImage();
        // The first column of the drawing that is not paper, and a row in the slots' depth.
        int row = -1;
        for (int y = 30; y < image.height() && row < 0; ++y)
            if (image.pixelColor(14, y) != Qt::white) row = y;
        ASSERT_GT(row, 0);
        const double scale = 800 / plan.board_length();
        const int depth_row = row + 60;  // board 72 px high, slots 55 % of it from below
        const kerf::SlotReached slot = plan.reached(10);
        const kerf::SlotReached next = plan.reached(11);
        const QColor solid = image.pixelColor(int(12 + (slot.left + slot.right) / 2 * scale), row + 5);
        const QColor in_finger = image.pixelColor(int(12 + (slot.right + next.left) / 2 * scale), depth_row);
        EXPECT_NE(solid, QColor(Qt::white));
        EXPECT_NE(in_finger, QColor(Qt::white));
        if (c.band) {
            EXPECT_NE(in_finger, solid) << "a band lighter than solid wood";
        } else {
            const QColor in_slot =
                image.pixelColor(int(12 + (slot.left + slot.right) / 2 * scale), depth_row);
            EXPECT_NE(in_slot, in_finger);
        }
    }
}
