// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// Help where it is needed: what each field measures, the hint on where the carriage stands
// before Start, the manual from the About tab, and the report of an interrupted move that
// is as readable as the banner's other texts.

#include <QComboBox>
#include <QFileInfo>
#include <QHelpEvent>
#include <QSet>
#include <QTest>
#include <QToolTip>
#include <QUrl>

#include "job_form.h"
#include "push_button.h"
#include "window_fixture.h"

// Every entry field and choice the operator fills says what it measures and from where,
// each in its own words; hovering the edit box shows its field's text.
TEST_F(WindowTest, EveryFieldAndChoiceSaysWhatItMeasures) {
    write_ini(full_ini());
    kerf::MainWindow& w = open();
    QSet<QString> seen;
    for (const kerf::FormField& field : kerf::form_fields()) {
        SCOPED_TRACE(field.key);
        TFrame1* frame = kerf::field_in(w, field);
        ASSERT_NE(frame, nullptr);
        const QString tip = frame->toolTip();
        EXPECT_GE(tip.size(), 40) << tip.toStdString();
        EXPECT_FALSE(seen.contains(tip));
        seen.insert(tip);

        QWidget* page = frame;
        while (page && !page->objectName().startsWith(QStringLiteral("TabItem"))) page = page->parentWidget();
        ASSERT_NE(page, nullptr);
        control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(page);
        QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), frame->Ed->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(frame->Ed, &hover);
        EXPECT_EQ(QToolTip::text(), tip);
        QToolTip::hideText();
    }
    for (const char* choice : {"board", "units"}) {
        const QString tip = control<QComboBox>(w, choice)->toolTip();
        EXPECT_GE(tip.size(), 40) << choice;
        EXPECT_FALSE(seen.contains(tip)) << choice;
        seen.insert(tip);
    }
}

// The hint stands over the drawing's foot until the operator dismisses it, for good.
TEST_F(WindowTest, StartHintUntilDismissed) {
    write_ini(full_ini());
    kerf::MainWindow& w = open();
    QFrame* hint = control<QFrame>(w, "start_hint");
    ASSERT_TRUE(hint->isVisible());
    EXPECT_TRUE(control<QLabel>(w, "start_hint_text")->text().contains(QStringLiteral("reference edge")));
    const QRect picture = control<QWidget>(w, "workpiece_Image")->geometry();
    EXPECT_EQ(hint->geometry().bottom(), picture.bottom());
    EXPECT_EQ(hint->width(), picture.width());
    EXPECT_LT(hint->height(), picture.height());

    QTest::mouseClick(control<kerf::PushButton>(w, "start_hint_close"), Qt::LeftButton);
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(ini_value(QStringLiteral("start_hint_dismissed")), QStringLiteral("1"));
    // A resize does not bring it back, nor does the next start.
    w.resize(w.width() + 40, w.height() + 40);
    QTest::qWait(20);
    EXPECT_FALSE(hint->isVisible());
    close_window();
    kerf::MainWindow& again = open();
    EXPECT_FALSE(control<QFrame>(again, "start_hint")->isVisible());
}

// The About tab's help line is a link to the manual: a file that is there (installed, or
// the source tree's for a program run from its build folder).
TEST_F(WindowTest, AboutLinksToTheManual) {
    write_ini(full_ini());
    kerf::MainWindow& w = open();
    QLabel* help = control<QLabel>(w, "Label13");
    EXPECT_EQ(help->textFormat(), Qt::RichText);
    const QString text = help->text();
    const qsizetype start = text.indexOf(QStringLiteral("href=\"")) + 6;
    ASSERT_GT(start, 5) << text.toStdString();
    const QUrl target(text.mid(start, text.indexOf(QLatin1Char('"'), start) - start));
    ASSERT_TRUE(target.isLocalFile()) << target.toString().toStdString();
    EXPECT_TRUE(QFileInfo(target.toLocalFile()).isFile()) << target.toLocalFile().toStdString();
    EXPECT_TRUE(target.toLocalFile().endsWith(QStringLiteral("manual/index.html")));
    EXPECT_TRUE(text.contains(QStringLiteral("Help and notes: open the manual")));
    EXPECT_FALSE(text.contains(QStringLiteral("README.md")));
}

// The report of a move cut short by closing the window, set before the window was laid
// out, gets the size that the same text gets on the banner afterwards.
TEST_F(WindowTest, InterruptedMoveReportIsAsLargeAsAnyBannerText) {
    write_ini(full_ini("interrupted_move=Stopped after 9722 of 25000 steps: 9.72 mm of 25.00 mm\n"));
    kerf::MainWindow& w = open();
    QTest::qWait(20);
    QLabel* banner = control<QLabel>(w, "cutlabel");
    const QString report = banner->text();
    ASSERT_TRUE(report.startsWith(QStringLiteral("Kerfplanner was closed during a move: ")));
    const int shown = banner->font().pixelSize();
    w.set_banner(QStringLiteral("Kerfplanner"), kerf::kBannerIdle);
    w.set_banner(report, kerf::kBannerIdle);
    EXPECT_EQ(shown, banner->font().pixelSize());
    EXPECT_GE(shown, 14);
}
