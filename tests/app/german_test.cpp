// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The window in German: the program's translation and Qt's, installed before the window is
// made, and taken back afterwards so that the other tests see the English texts.

#include <QCoreApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "carriage_position.h"
#include "image_button.h"
#include "joint_preview.h"
#include "media_player.h"
#include "move.h"
#include "sound_check.h"
#include "translated_text.h"
#include "translations.h"
#include "window_fixture.h"

namespace {

class GermanWindowTest : public WindowTest {
  protected:
    kerf::MainWindow& open_german() {
        EXPECT_TRUE(kerf::install_translations(*QCoreApplication::instance(),
                                               QLocale(QLocale::German, QLocale::Germany)));
        write_ini(full_ini());
        return open();
    }

    void TearDown() override {
        WindowTest::TearDown();
        kerf::remove_translations(*QCoreApplication::instance());
    }
};

}  // namespace

TEST_F(GermanWindowTest, TextsAreGerman) {
    kerf::MainWindow& w = open_german();
    EXPECT_EQ(control<kerf::TabControl>(w, "TabControl1")->tabText(0), QStringLiteral("Auftrag"));
    EXPECT_EQ(control<kerf::TabControl>(w, "TabControl1")->tabText(1), QStringLiteral("Verfahren"));
    EXPECT_EQ(control<kerf::TabControl>(w, "TabControl1")->tabText(2), QStringLiteral("Einstellungen"));
    EXPECT_EQ(control<kerf::ImageButton>(w, "startstopbutton")->text(), QStringLiteral("Start"));
    EXPECT_EQ(control<kerf::ImageButton>(w, "jobquit")->text(), QStringLiteral("Stopp"));
    EXPECT_EQ(control<TFrame1>(w, "Pin_width")->caption(), QStringLiteral("Zinkenbreite (mm)"));
    EXPECT_EQ(control<QLabel>(w, "cutlabel")->text(), QStringLiteral("Kerfplanner"));
    EXPECT_EQ(control<kerf::PushButton>(w, "Saveset")->text(), QStringLiteral("Einstellungen speichern"));

    // The safety notice names the buttons and the banner as the window shows them.
    const QString notice = control<QPlainTextEdit>(w, "Safety")->toPlainText();
    const std::pair<const char*, const char*> shown[] = {{"kerf::ProgramPage", "Continue"},
                                                         {"kerf::JobController", "Make the cut now"},
                                                         {"kerf::MainWindow", "Program"},
                                                         {"kerf::MainWindow", "Move"}};
    for (const auto& [context, english] : shown) {
        const QString german = QCoreApplication::translate(context, english);
        EXPECT_NE(german, QString::fromLatin1(english));
        EXPECT_TRUE(notice.contains(QStringLiteral("„") + german + QStringLiteral("“")))
            << english << " -> " << german.toStdString();
    }

    // With KERF_PICTURES set, each tab is kept as a picture, to see that the texts fit.
    if (const QString folder = qEnvironmentVariable("KERF_PICTURES"); !folder.isEmpty()) {
        for (int i = 0; i < control<kerf::TabControl>(w, "TabControl1")->count(); ++i) {
            control<kerf::TabControl>(w, "TabControl1")->setCurrentIndex(i);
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
    kerf::MainWindow& w = open();
    EXPECT_EQ(control<kerf::TabControl>(w, "TabControl1")->tabText(0), QStringLiteral("Program"));
    EXPECT_EQ(control<kerf::ImageButton>(w, "startstopbutton")->text(), QStringLiteral("Start"));
    EXPECT_EQ(control<kerf::ImageButton>(w, "jobquit")->text(), QStringLiteral("Stop"));
}

// The texts that come from the job plan (standard C++, English patterns), the carriage's
// count and the player reach the operator in German too.
TEST_F(GermanWindowTest, PlanAndPlayerMessagesAreGerman) {
    kerf::MainWindow& w = open_german();
    control<TFrame1>(w, "saw_width")->setText(QStringLiteral("3.2"));
    control<TFrame1>(w, "start_x")->setText(QStringLiteral("0"));
    control<TFrame1>(w, "no_cuts")->setText(QStringLiteral("3"));
    control<TFrame1>(w, "cut_width")->setText(QStringLiteral("10"));
    control<TFrame1>(w, "Pin_width")->setText(QStringLiteral("1"));
    control<TFrame1>(w, "fit")->setText(QStringLiteral("2.2"));

    // A fit that leaves no wood: the drawing, the dialog and, once read, banner and log.
    const QString no_wood = QStringLiteral(
        "Eine Passung von 2.20 mm lässt kein Holz für die Zinken von Brett A (Zinkenbreite "
        "1.00 mm): Die Passung muss kleiner als die doppelte Zinkenbreite bleiben");
    EXPECT_EQ(control<kerf::JointPreview>(w, "preview")->problem(), no_wood);
    QTest::mouseClick(control<kerf::ImageButton>(w, "startstopbutton"), Qt::LeftButton);
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_EQ(dialogs().front()->text(), no_wood);
    press(dialogs().front(), QMessageBox::Ok);
    EXPECT_EQ(control<QLabel>(w, "cutlabel")->text(), no_wood);
    EXPECT_EQ(log_lines().filter(no_wood).size(), 1) << log_lines().join(u'\n').toStdString();

    // Where a job stands, in the drawing: 3 slots of 4 passes.
    control<TFrame1>(w, "Pin_width")->setText(QStringLiteral("10"));
    control<TFrame1>(w, "fit")->setText(QStringLiteral("0"));
    ASSERT_TRUE(control<kerf::JointPreview>(w, "preview")->plan().has_value()) << control<kerf::JointPreview>(w, "preview")->problem().toStdString();
    control<kerf::JointPreview>(w, "preview")->set_progress({7, true});
    EXPECT_EQ(control<kerf::JointPreview>(w, "preview")->counter_text(), QStringLiteral("Durchgang 3 von 4, Schlitz 2 von 3"));
    control<kerf::JointPreview>(w, "preview")->set_progress({control<kerf::JointPreview>(w, "preview")->plan()->stage_count(), true});
    EXPECT_EQ(control<kerf::JointPreview>(w, "preview")->counter_text(), QStringLiteral("Fertig"));

    // A move cut short, and the sound-path check that heard nothing.
    EXPECT_EQ(kerf::stopped_after_text(9722, 25000, 0.001),
              QStringLiteral("Angehalten nach 9722 von 25000 Schritten: 9.72 mm von 25.00 mm"));
    EXPECT_TRUE(kerf::sound_check_message(0, 1000).startsWith(
        QStringLiteral("0 von 1000 Schritten angekommen: Der Eingang hört nichts vom Ausgang.")))
        << kerf::sound_check_message(0, 1000).toStdString();

    // An output that is not there: named by the sound server's answer, or no server answers.
    kerf::MediaPlayer player;
    player.setOutputDevice(QStringLiteral("kerf_no_such_output"), QStringLiteral("USB Audio"));
    const QString why = player.openOutput();
    EXPECT_TRUE(why.startsWith(QStringLiteral(
                    "Der in den Einstellungen gewählte Audioausgang \u201cUSB Audio\u201d ist nicht "
                    "vorhanden")) ||
                why.startsWith(QStringLiteral("Kein Soundserver antwortet")))
        << why.toStdString();
}

// The motion settings' faults, a move's banners and its failures come from the synthesis
// (standard C++, English patterns) and reach the operator in German, the settings named as
// the Settings tab names them.
TEST_F(GermanWindowTest, MotionSettingsAndMoveFailuresAreGerman) {
    kerf::MainWindow& w = open_german();
    const QByteArray file = read_ini();
    control<TFrame1>(w, "maxfreq")->setText(QStringLiteral("30000"));
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem2"));
    QTest::mouseClick(control<kerf::PushButton>(w, "Saveset"), Qt::LeftButton);
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_EQ(dialogs().front()->text(),
              QStringLiteral("„Höchstfrequenz (Schritte/s)“ ist 30000; der Wert muss unter 22050 "
                             "liegen, der Hälfte der 44100 Abtastwerte pro Sekunde der Soundkarte. "
                             "Darüber trägt das Signal nicht mehr einen Impuls pro Schritt."));
    EXPECT_EQ(read_ini(), file);
    close_dialogs();

    // A move's banners, and a move longer than a sound file can hold, refused before it is
    // planned.
    struct MoveTexts : kerf::QuietSteps {
        void banner(const kerf::Text& text) override { banners << kerf::translated(text); }
        void error(const kerf::Text& message) override { failure = message; }
        QStringList banners;
        kerf::Text failure;
    } steps;
    QTemporaryDir dir;
    kerf::MoveRequest request;
    request.distance_mm = 1;
    request.file = dir.filePath(QStringLiteral("Start.wav")).toStdString();
    ASSERT_EQ(kerf::run_move(request, steps).end, kerf::MoveResult::End::written);
    ASSERT_GE(steps.banners.size(), 2);
    EXPECT_EQ(steps.banners.front(), QStringLiteral("Berechne Phase 1 von 3"));
    EXPECT_EQ(steps.banners.back(), QStringLiteral("Erstelle Sounddatei, BITTE WARTEN"));

    request.distance_mm = 1e9;
    const kerf::MoveResult result = kerf::run_move(request, steps);
    ASSERT_EQ(result.end, kerf::MoveResult::End::failed);
    EXPECT_EQ(steps.failure.english(), result.error);
    EXPECT_TRUE(kerf::translated(steps.failure)
                    .startsWith(QStringLiteral("Die Bewegung ist zu lang für eine Sounddatei: Sie "
                                               "braucht etwa ")))
        << kerf::translated(steps.failure).toStdString();
}

// The log's time stamps keep no English word, and the help texts are German.
TEST_F(GermanWindowTest, LogStampsAndHelpAreGerman) {
    kerf::MainWindow& w = open_german();
    w.log(QStringLiteral("Einstellungen gespeichert"), false);
    ASSERT_FALSE(log_lines().isEmpty());
    EXPECT_FALSE(log_lines().back().contains(QStringLiteral(" at "))) << log_lines().back().toStdString();
    EXPECT_TRUE(log_lines().back().contains(QStringLiteral(" um "))) << log_lines().back().toStdString();
    EXPECT_TRUE(control<TFrame1>(w, "start_x")->toolTip().startsWith(QStringLiteral("Vom Nullpunkt des Auftrags")));
    EXPECT_TRUE(control<QLabel>(w, "start_hint_text")->text().startsWith(QStringLiteral("Vor Start:")));
    EXPECT_TRUE(control<QLabel>(w, "Label13")->text().contains(QStringLiteral("Handbuch öffnen")));
    EXPECT_EQ(control<QCheckBox>(w, "LogDetails")->text(), QStringLiteral("Details"));
}
