// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The window in German: the program's translation and Qt's, installed before the window is
// made, and taken back afterwards so that the other tests see the English texts.

#include <QCoreApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "image_button.h"
#include "translations.h"
#include "window_fixture.h"

namespace {

class GermanWindowTest : public WindowTest {
  protected:
    void TearDown() override {
        WindowTest::TearDown();
        kerf::remove_translations(*QCoreApplication::instance());
    }
};

}  // namespace

TEST_F(GermanWindowTest, TextsAreGerman) {
    ASSERT_TRUE(kerf::install_translations(*QCoreApplication::instance(),
                                           QLocale(QLocale::German, QLocale::Germany)));
    write_ini(full_ini());
    Tjoint_form& w = open();
    EXPECT_EQ(w.TabControl1->tabText(0), QStringLiteral("Auftrag"));
    EXPECT_EQ(w.TabControl1->tabText(1), QStringLiteral("Verfahren"));
    EXPECT_EQ(w.TabControl1->tabText(2), QStringLiteral("Einstellungen"));
    EXPECT_EQ(w.startstopbutton->text(), QStringLiteral("Start"));
    EXPECT_EQ(w.jobquit->text(), QStringLiteral("Stopp"));
    EXPECT_EQ(w.Pin_width->caption(), QStringLiteral("Zinkenbreite (mm)"));
    EXPECT_EQ(w.cutlabel->text(), QStringLiteral("Kerfplanner"));
    EXPECT_EQ(w.Saveset->text(), QStringLiteral("Einstellungen speichern"));

    // The safety notice names the buttons and the banner as the window shows them.
    const QString notice = w.Safety->toPlainText();
    for (const char* english : {"Continue", "Make the cut now", "Program", "Move"}) {
        const QString german = QCoreApplication::translate(
            std::string_view(english) == "Make the cut now" ? "kerf::JobController" : "Tjoint_form",
            english);
        EXPECT_NE(german, QString::fromLatin1(english));
        EXPECT_TRUE(notice.contains(QStringLiteral("„") + german + QStringLiteral("“")))
            << english << " -> " << german.toStdString();
    }

    // With KERF_PICTURES set, each tab is kept as a picture, to see that the texts fit.
    if (const QString folder = qEnvironmentVariable("KERF_PICTURES"); !folder.isEmpty()) {
        for (int i = 0; i < w.TabControl1->count(); ++i) {
            w.TabControl1->setCurrentIndex(i);
            QCoreApplication::processEvents();
            w.grab().save(folder + QStringLiteral("/german-tab-%1.png").arg(i));
        }
    }

    // Qt's own texts on the standard buttons.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Kerfplanner"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No);
    box.show();
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Ja"));
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Nein"));
}

TEST_F(GermanWindowTest, EnglishAgainAfterRemoval) {
    kerf::install_translations(*QCoreApplication::instance(),
                               QLocale(QLocale::German, QLocale::Germany));
    kerf::remove_translations(*QCoreApplication::instance());
    write_ini(full_ini());
    Tjoint_form& w = open();
    EXPECT_EQ(w.TabControl1->tabText(0), QStringLiteral("Program"));
    EXPECT_EQ(w.startstopbutton->text(), QStringLiteral("Start"));
    EXPECT_EQ(w.jobquit->text(), QStringLiteral("Stop"));
}
