// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The settings file Kerfplanner.ini and the cache of step-signal files.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

#include "frameUnit.h"
#include "push_button.h"
#include "run_keys.h"
#include "track_bar.h"
#include "window_fixture.h"

namespace {

// The keys a save must write below [program], in this order; the test walks the file text and
// requires each "key=" to appear after the one before. The last two come from the slider and the
// checkbox, the rest from text fields.
const char* const kKeysInOrder[] = {"saw_width", "distance", "pin_width", "cut_width", "no_cuts",
                                    "start_x",   "minfreq",  "maxfreq",   "steps_rev", "mm_rev",
                                    "st_time",   "scale",    "is_checked"};

// A file holding every key with a value that differs from the defaults.
const QByteArray kFullFile =
    "[program]\nsaw_width=2.8\ndistance=25\npin_width=8\ncut_width=12\nno_cuts=4\nstart_x=7\n"
    "minfreq=60\nmaxfreq=9000\nsteps_rev=4000\nmm_rev=4\nst_time=0.2\nscale=2.5\nis_checked=1\n";

// Keeps only the paths that still exist. Compared with the list given, an equal result means a
// save deleted none of the cached files, and an empty one means it deleted them all.
QStringList existing(const QStringList& paths) {
    QStringList found;
    for (const QString& path : paths)
        if (QFileInfo::exists(path)) found << path;
    return found;
}

}  // namespace

// Each field is saved as its text, not as a number: "3.20" keeps its zero, " 12.5 " its spaces,
// and "$A" is accepted by the save and written as typed. The reopened window must show the same
// texts.
TEST_F(WindowTest, SaveWritesAllKeysInOrderAndReadsThemBack) {
    kerf::MainWindow& w = open();
    control<TFrame1>(w, "saw_width")->setText(QStringLiteral("3.20"));  // written as the field holds it
    control<TFrame1>(w, "distance")->setText(QStringLiteral(" 12.5 "));
    control<TFrame1>(w, "no_cuts")->setText(QStringLiteral("$A"));
    control<kerf::TrackBar>(w, "TrackBar1")->setValue(2.5);
    control<QCheckBox>(w, "Safety_check")->setChecked(true);
    // save_settings returns an optional fault text; an empty optional is a successful save, as
    // every test here reads it.
    ASSERT_FALSE(w.save_settings().has_value());

    const QString text = QString::fromUtf8(read_ini());
    // The search starts at the section header, so a key placed above [program] counts as missing.
    qsizetype at = text.indexOf(QStringLiteral("[program]"));
    ASSERT_GE(at, 0);
    for (const char* key : kKeysInOrder) {
        // next must be strictly greater than at: a missing key gives -1, and a key found before
        // the previous one cannot be after it, so both fail with the key named.
        const qsizetype next = text.indexOf(QString::fromLatin1(key) + QLatin1Char('='), at);
        EXPECT_GT(next, at) << key << " missing or out of order";
        // Taking the maximum keeps at from falling back to -1 when a key is missing, so the later
        // keys are still checked against the last position found.
        at = std::max(at, next);
    }
    EXPECT_EQ(ini_value(QStringLiteral("saw_width")), QStringLiteral("3.20"));
    EXPECT_EQ(ini_value(QStringLiteral("no_cuts")), QStringLiteral("$A"));
    EXPECT_EQ(ini_value(QStringLiteral("scale")), QStringLiteral("2.5"));
    EXPECT_EQ(ini_value(QStringLiteral("is_checked")), QStringLiteral("1"));

    close_window();
    kerf::MainWindow& again = open();
    EXPECT_EQ(control<TFrame1>(again, "saw_width")->text(), QStringLiteral("3.20"));
    EXPECT_EQ(control<TFrame1>(again, "distance")->text(), QStringLiteral(" 12.5 "));
    EXPECT_EQ(control<TFrame1>(again, "no_cuts")->text(), QStringLiteral("$A"));
    EXPECT_EQ(control<kerf::TrackBar>(again, "TrackBar1")->value(), 2.5);
    // The slider value maps to the viewing scale as value / 10 + 1, so 2.5 / 10 + 1 = 1.25.
    EXPECT_FLOAT_EQ(again.viewing_scale(), 1.25f);
    EXPECT_TRUE(control<QCheckBox>(again, "Safety_check")->isChecked());
}

// kFullFile gives every field a value other than its default, so a field that kept its default
// would fail here; is_checked is not asserted in this test.
TEST_F(WindowTest, LoadingFillsEveryFieldAndTheSnapshot) {
    write_ini(kFullFile);
    kerf::MainWindow& w = open();
    const std::pair<TFrame1*, const char*> expected[] = {
        {control<TFrame1>(w, "saw_width"), "2.8"},  {control<TFrame1>(w, "distance"), "25"}, {control<TFrame1>(w, "Pin_width"), "8"}, {control<TFrame1>(w, "cut_width"), "12"},
        {control<TFrame1>(w, "no_cuts"), "4"},      {control<TFrame1>(w, "start_x"), "7"},   {control<TFrame1>(w, "minfreq"), "60"},  {control<TFrame1>(w, "maxfreq"), "9000"},
        {control<TFrame1>(w, "steps_rev"), "4000"}, {control<TFrame1>(w, "mm_rev"), "4"},    {control<TFrame1>(w, "st_time"), "0.2"},
    };
    for (const auto& [field, text] : expected)
        EXPECT_EQ(field->text(), QString::fromLatin1(text)) << field->objectName().toStdString();
    EXPECT_EQ(control<kerf::TrackBar>(w, "TrackBar1")->value(), 2.5);
}

// Where a key is absent the fields show saw_width "3.2" and minfreq "50". An empty or junk value
// is kept as the field's text ("" or "abc"). The slider stays at 0 when scale is absent, empty or
// junk, and scale=25 leaves it at its end, 10.
TEST_F(WindowTest, PartialEmptyAndJunkValues) {
    struct Case {
        const char* name;
        QByteArray file;
        const char* saw_width;
        const char* minfreq;
        double scale;
        bool checked;
    };
    // "empty values" has no minfreq line, hence the 50. "junk lines" shows that minfreq=70 is
    // still read below unparsable lines and before raw bytes, while in the binary case its minfreq
    // is not taken.
    const Case cases[] = {
        {"only some keys", "[program]\nminfreq=75\nscale=3\n", "3.2", "75", 3.0, false},
        {"empty values", "[program]\nsaw_width=\nscale=\nis_checked=\n", "", "50", 0.0, false},
        {"junk values", "[program]\nsaw_width=abc\nscale=big\nis_checked=yes\n", "abc", "50", 0.0,
         false},
        // Out of range is named, never clamped in silence (the slider shows its end).
        {"scale out of range", WindowTest::full_ini("scale=25\nis_checked=7\n"), "3.2", "50", 10.0,
         false},
        {"junk lines", "garbage\n=\n[[[\n[program]\nno such line\nminfreq=70\n\x01\x02\xff\n",
         "3.2", "70", 0.0, false},
        {"other section only", "[other]\nsaw_width=9\n", "3.2", "50", 0.0, false},
        {"binary", QByteArray("\0\x01\x02\xfe\xff[program]\0minfreq=1", 30), "3.2", "50", 0.0,
         false},
    };
    // Each case writes its own file and opens a fresh window; close_window at the end lets the
    // next open read the next file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_ini(c.file);
        kerf::MainWindow& w = open();
        EXPECT_EQ(control<TFrame1>(w, "saw_width")->text(), QString::fromLatin1(c.saw_width));
        EXPECT_EQ(control<TFrame1>(w, "minfreq")->text(), QString::fromLatin1(c.minfreq));
        EXPECT_EQ(control<kerf::TrackBar>(w, "TrackBar1")->value(), c.scale);
        // Every file here but the whole one could not be read in full: the operator reviews
        // the settings before any move.
        EXPECT_EQ(control<QCheckBox>(w, "Safety_check")->isChecked(), c.checked);
        // The checkbox is ticked exactly when no problem is reported, and every case here expects
        // a problem.
        EXPECT_EQ(w.settings_problem().isEmpty(), c.checked);
        close_window();
    }
}

// Values in form that no move could use are named as not read, kept in the .bad copy, and
// the acknowledgement withdrawn; a byte-order mark is no fault.
TEST_F(WindowTest, ValuesNoMoveCanUseAreNamed) {
    // not_read is the text the problem must contain after "not read: ", in the order the window
    // names the keys, which for "several" is not the order of the file.
    struct Case {
        const char* name;
        QByteArray file;
        const char* not_read;  // nullptr: the file is read in full
    };
    // A lowercase c for the board is named while an uppercase B is read, and a leading UTF-8
    // byte-order mark does not count as a fault.
    const Case cases[] = {
        {"board c", WindowTest::full_ini("board=c\n"), "board"},
        {"huge scale", WindowTest::full_ini("scale=1e308\n"), "scale"},
        {"step longer than a mm", WindowTest::full_ini("mm_rev=1e300\n"), "mm_rev"},
        {"ramp too short", WindowTest::full_ini("st_time=0.0001\n"), "st_time"},
        {"maximum frequency too high", WindowTest::full_ini("maxfreq=30000\n"), "maxfreq"},
        {"several", WindowTest::full_ini("board=x\nunits=ft\nminfreq=0\n"), "units, board, minfreq"},
        {"byte-order mark", "\xEF\xBB\xBF" + WindowTest::full_ini(), nullptr},
        {"board B", WindowTest::full_ini("board=B\n"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The .bad copy of an earlier case is removed first, so only a copy made for this file can
        // pass the byte comparison below.
        QFile::remove(ini_path() + QStringLiteral(".bad"));
        write_ini(c.file);
        kerf::MainWindow& w = open();
        if (c.not_read) {
            EXPECT_TRUE(w.settings_problem().contains(QStringLiteral("not read: ") +
                                                    QString::fromLatin1(c.not_read)))
                << w.settings_problem().toStdString();
            EXPECT_FALSE(control<QCheckBox>(w, "Safety_check")->isChecked());
            QFile copy(ini_path() + QStringLiteral(".bad"));
            ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
            // The copy must hold the file byte for byte, the faulty values included.
            EXPECT_EQ(copy.readAll(), c.file);
        } else {
            EXPECT_TRUE(w.settings_problem().isEmpty()) << w.settings_problem().toStdString();
            EXPECT_TRUE(control<QCheckBox>(w, "Safety_check")->isChecked());
            // Saved once more: one mark, one section.
            EXPECT_FALSE(w.save_settings().has_value());
            const QByteArray saved = read_ini();
            EXPECT_EQ(saved.count("[program]"), 1);
            EXPECT_EQ(saved.count("\xEF\xBB\xBF"), c.file.count("\xEF\xBB\xBF"));
        }
        close_window();
    }
}

// A file changed on disk while the program runs is not written over at the next move; Save
// asks first.
TEST_F(WindowTest, FileChangedOnDiskIsNotOverwrittenWithoutAsking) {
    // The window reads the file, then the same file is replaced behind its back with
    // saw_width=2.5; the direct save is refused with a fault and the edited bytes stay on disk.
    write_ini(full_ini());
    kerf::MainWindow& w = open();
    const QByteArray edited = full_ini("saw_width=2.5\n");
    write_ini(edited);
    const auto fault = w.save_settings();
    ASSERT_TRUE(fault.has_value());
    EXPECT_TRUE(fault->contains(QStringLiteral("was changed by another program"))) << fault->toStdString();
    EXPECT_EQ(read_ini(), edited);

    // Saveset lives on TabItem2, so that tab is made current before the click. Answering No to the
    // question leaves the edited file untouched.
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem2"));
    QTest::mouseClick(control<kerf::PushButton>(w, "Saveset"), Qt::LeftButton);
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_TRUE(dialogs().front()->text().endsWith(
        QStringLiteral("Replace it with the settings shown here?")));
    press(dialogs().front(), QMessageBox::No);
    EXPECT_EQ(read_ini(), edited);

    QTest::mouseClick(control<kerf::PushButton>(w, "Saveset"), Qt::LeftButton);
    ASSERT_EQ(dialogs().size(), 1);
    // Yes writes the window's own value, the 3.2 it loaded at start, over the edited 2.5.
    press(dialogs().front(), QMessageBox::Yes);
    EXPECT_EQ(ini_value(QStringLiteral("saw_width")), QStringLiteral("3.2"));
    // Once written here, the next save needs no question.
    for (QMessageBox* box : dialogs()) press(box, QMessageBox::Ok);
    EXPECT_FALSE(w.save_settings().has_value());
}

// A file larger than is read is not cut short by a save: refused, the file kept.
TEST_F(WindowTest, HugeSettingsFileIsNotCutShortBySaving) {
    // The padding stops at the first size of at least 1504697 bytes, more than the 1 MiB named in
    // the fault; the save is refused and the file is compared byte for byte afterwards.
    QByteArray file = full_ini();
    while (file.size() < 1504697) file += "; a comment kept by the editor of this file\n";
    write_ini(file);
    kerf::MainWindow& w = open();
    const auto fault = w.save_settings();
    ASSERT_TRUE(fault.has_value());
    EXPECT_TRUE(fault->contains(QStringLiteral("larger than 1 MiB"))) << fault->toStdString();
    EXPECT_EQ(read_ini(), file);
}

// A valid minfreq line followed by 64 MiB of one byte. The test asserts no field value, only that
// the field holds a non-null text and that the log still takes a line.
TEST_F(WindowTest, HugeSettingsFileDoesNotStopTheStart) {
    QByteArray file("[program]\nminfreq=65\n");
    file.append(QByteArray(64 * 1024 * 1024, 'x'));
    write_ini(file);
    kerf::MainWindow& w = open();
    // Whatever the reader made of it, the window is there and usable.
    EXPECT_FALSE(control<TFrame1>(w, "minfreq")->text().isNull());
    w.log(QStringLiteral("still running"), false);
    EXPECT_TRUE(log_lines().back().endsWith(QStringLiteral(" : still running")));
}

// Hand-written comments before and inside the section, an unknown key and a second section must
// all survive a save of [program].
TEST_F(WindowTest, SavingKeepsCommentsUnknownKeysAndOtherSections) {
    write_ini(
        "; written by hand\n[program]\n# the saw of the workshop\nsaw_width=2.8\nnote=keep me\n"
        "\n[machine]\nname=bench saw\n");
    kerf::MainWindow& w = open();
    control<TFrame1>(w, "saw_width")->setText(QStringLiteral("3.0"));
    ASSERT_FALSE(w.save_settings().has_value());
    const QString text = QString::fromUtf8(read_ini());
    for (const char* kept : {"; written by hand", "# the saw of the workshop", "note=keep me",
                             "[machine]", "name=bench saw"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(kept))) << kept << "\n" << text.toStdString();
    EXPECT_EQ(ini_value(QStringLiteral("saw_width")), QStringLiteral("3.0"));
    // A single occurrence of saw_width shows the old line was replaced in place, not a new one
    // appended beside it.
    EXPECT_EQ(text.count(QStringLiteral("saw_width")), 1);
}

// The file starts as kFullFile and a cache exists; every field then gets a new text and the slider
// 7, so any field written before the check of mm_rev would show up as a changed line.
TEST_F(WindowTest, FailedCheckWritesNothing) {
    write_ini(kFullFile);
    kerf::MainWindow& w = open();
    const QStringList cached = make_cached_files();
    // New texts for every key; mm_rev, the tenth, is not a number.
    const std::pair<TFrame1*, const char*> edits[] = {
        {control<TFrame1>(w, "saw_width"), "3.1"},  {control<TFrame1>(w, "distance"), "30"}, {control<TFrame1>(w, "Pin_width"), "9"}, {control<TFrame1>(w, "cut_width"), "11"},
        {control<TFrame1>(w, "no_cuts"), "3"},      {control<TFrame1>(w, "start_x"), "1"},   {control<TFrame1>(w, "minfreq"), "55"},  {control<TFrame1>(w, "maxfreq"), "8000"},
        {control<TFrame1>(w, "steps_rev"), "3000"}, {control<TFrame1>(w, "mm_rev"), "4,5,0"},  {control<TFrame1>(w, "st_time"), "0.3"},
    };
    for (const auto& [field, text] : edits) field->setText(QString::fromLatin1(text));
    control<kerf::TrackBar>(w, "TrackBar1")->setValue(7);

    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem2"));
    QTest::mouseClick(control<kerf::PushButton>(w, "Saveset"), Qt::LeftButton);

    // Every field is checked before anything is written; the viewing scale alone is kept
    // as soon as it changes.
    const auto without_scale = [](QByteArray file) {
        // Cuts the first "scale=" line with its newline: for "scale=2.5\n" at offset a, the
        // newline is at a + 9, so 10 bytes are removed. A file with no scale line is returned as
        // it came.
        const qsizetype at = file.indexOf("scale=");
        return at < 0 ? file : file.remove(at, file.indexOf('\n', at) - at + 1);
    };
    // Apart from the scale line the file is byte for byte kFullFile, and that line holds the
    // slider's 7, written when the slider moved rather than by the failed save.
    EXPECT_EQ(QString::fromUtf8(without_scale(read_ini())), QString::fromUtf8(without_scale(kFullFile)));
    EXPECT_DOUBLE_EQ(ini_value(QStringLiteral("scale")).toDouble(),
                     control<kerf::TrackBar>(w, "TrackBar1")->value());

    // The error is reported, "Settings saved" is not; the cache is as it was.
    const QString message =
        QStringLiteral("Spindle advancement: type a number such as 5 (\"4,5,0\" is not a number)");
    // The failed check shows a single warning whose text is also the last log line; the message
    // names the field as Spindle advancement and quotes the text typed.
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_EQ(dialogs().front()->icon(), QMessageBox::Warning);
    EXPECT_EQ(dialogs().front()->text(), message);
    EXPECT_TRUE(log_lines().back().endsWith(QStringLiteral(" : ") + message));
    // No cached file was deleted, although a changed mm_rev empties the cache on a successful
    // save.
    EXPECT_EQ(existing(cached), cached);
}

// The first key already fails, so nothing may be written whether a file existed or not; without
// one, no file may be created.
TEST_F(WindowTest, FailedFirstKeyWritesNothing) {
    struct Case {
        const char* name;
        bool file_before;
    };
    for (const Case& c : {Case{"with a file", true}, Case{"without a file", false}}) {
        SCOPED_TRACE(c.name);
        // Removed first so the case without a file really starts with none.
        QFile::remove(ini_path());
        if (c.file_before) write_ini(kFullFile);
        kerf::MainWindow& w = open();
        control<TFrame1>(w, "saw_width")->setText(QStringLiteral("wide"));
        EXPECT_TRUE(w.save_settings().has_value());
        if (c.file_before)
            EXPECT_EQ(read_ini(), kFullFile);
        else
            EXPECT_FALSE(QFileInfo::exists(ini_path()));
        close_window();
    }
}

// "050" is the number 50 that minfreq already holds, so the cached files built for it stay.
TEST_F(WindowTest, MotionSettingWrittenDifferentlyKeepsTheCache) {
    kerf::MainWindow& w = open();
    const QStringList cached = make_cached_files();
    control<TFrame1>(w, "minfreq")->setText(QStringLiteral("050"));  // the same number, another text
    ASSERT_FALSE(w.save_settings().has_value());
    EXPECT_EQ(existing(cached), cached);  // the files still move the carriage as built

    // Saving again with nothing changed deletes nothing.
    const QStringList rebuilt = make_cached_files();
    ASSERT_FALSE(w.save_settings().has_value());
    EXPECT_EQ(existing(rebuilt), rebuilt);
}

// The cases run in order on one window and each save updates what the next case compares with: "
// 5000", "5.0" and "0.10" match the current steps_rev, mm_rev and st_time and keep the cache,
// while 5001, 5.5 and 0.11 differ and empty it. Only these three, minfreq and maxfreq count; the
// six layout fields never do.
TEST_F(WindowTest, EachMotionSettingCountsAndOthersDoNot) {
    kerf::MainWindow& w = open();
    enum Outcome { Invalidates, Keeps, Fails };
    struct Case {
        TFrame1* field;
        const char* text;
        Outcome outcome;
    };
    const Case cases[] = {
        {control<TFrame1>(w, "steps_rev"), " 5000", Keeps},  // the same numbers written differently
        {control<TFrame1>(w, "mm_rev"), "5.0", Keeps},
        {control<TFrame1>(w, "st_time"), "0.10", Keeps},
        {control<TFrame1>(w, "minfreq"), "51", Invalidates},
        {control<TFrame1>(w, "maxfreq"), "9999", Invalidates},
        {control<TFrame1>(w, "steps_rev"), "5001", Invalidates},
        {control<TFrame1>(w, "mm_rev"), "5.5", Invalidates},
        {control<TFrame1>(w, "st_time"), "0.11", Invalidates},
        {control<TFrame1>(w, "maxfreq"), "10000.", Fails},
        {control<TFrame1>(w, "saw_width"), "3", Keeps},
        {control<TFrame1>(w, "distance"), "50", Keeps},
        {control<TFrame1>(w, "Pin_width"), "12", Keeps},
        {control<TFrame1>(w, "cut_width"), "8", Keeps},
        {control<TFrame1>(w, "no_cuts"), "5", Keeps},
        {control<TFrame1>(w, "start_x"), "2", Keeps},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field->objectName().toStdString() + " \"" + c.text + "\"");
        const QString before = c.field->text();
        // A fresh set of cached files for each case, so every case is judged only by its own save.
        const QStringList cached = make_cached_files();
        c.field->setText(QString::fromLatin1(c.text));
        // "10000." makes the save fail; the old text is set back so the following cases can save
        // again.
        if (c.outcome == Fails) {
            EXPECT_TRUE(w.save_settings().has_value());
            c.field->setText(before);
        } else {
            ASSERT_FALSE(w.save_settings().has_value());
        }
        // An invalidating save deletes every cached file; a keeping or failing one deletes none,
        // checked both as "empty" and as "all still there".
        EXPECT_EQ(existing(cached).isEmpty(), c.outcome == Invalidates);
        EXPECT_EQ(existing(cached) == cached, c.outcome != Invalidates);
    }
}

// The first cached file, the fill slot's file as the log line below names it, is replaced by a
// folder with content, which a file delete cannot remove; the maxfreq change then makes the save
// empty the cache.
TEST_F(WindowTest, CachedFileThatStaysIsReportedAndTheRestGoes) {
    kerf::MainWindow& w = open();
    QStringList cached = make_cached_files();
    // A folder under the name of the Fillcut file cannot be deleted as a file.
    ASSERT_TRUE(QFile::remove(cached.front()));
    ASSERT_TRUE(QDir().mkpath(cached.front() + QStringLiteral("/inside")));
    control<TFrame1>(w, "maxfreq")->setText(QStringLiteral("9000"));
    // The save itself still succeeds: the folder stays, the other files go.
    ASSERT_FALSE(w.save_settings().has_value());

    EXPECT_EQ(existing(cached), QStringList{cached.front()});
    ASSERT_FALSE(log_lines().isEmpty());
    const QString line = QStringLiteral("File: ") +
                         QString::fromStdString(w.job().cache().path(kerf::CacheSlot::fill)) +
                         QStringLiteral(" not deleted, might cause problems writing new file.");
    EXPECT_TRUE(log_lines().back().endsWith(QStringLiteral(" : ") + line));
    // The line also reaches the callout label, as a critical line does.
    EXPECT_TRUE(control<QLabel>(w, "Calloutlabel")->text().endsWith(line));  // a critical line
}

// The confirmation is logged only when its dialog closes with OK, and then once; that line is not
// critical, so the callout stays empty.
TEST_F(WindowTest, SaveButtonConfirmsAndLogsOnOk) {
    write_ini(full_ini());
    kerf::MainWindow& w = open();
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem2"));
    QTest::mouseClick(control<kerf::PushButton>(w, "Saveset"), Qt::LeftButton);
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_EQ(dialogs().front()->text(), QStringLiteral("Settings saved"));
    EXPECT_EQ(dialogs().front()->icon(), QMessageBox::Information);
    EXPECT_TRUE(log_lines().isEmpty());  // logged when the dialog closes with OK
    press(dialogs().front(), QMessageBox::Ok);
    ASSERT_EQ(log_lines().size(), 1);
    EXPECT_TRUE(log_lines().front().endsWith(QStringLiteral(" : Settings saved")));
    EXPECT_TRUE(control<QLabel>(w, "Calloutlabel")->text().isEmpty());  // not critical
    // Saving writes the ticked checkbox as 1.
    EXPECT_EQ(ini_value(QStringLiteral("is_checked")), QStringLiteral("1"));
}

// A regular file named blocked is made the configuration folder through XDG_CONFIG_HOME, so the
// settings file's path lies below a file and cannot be created; the button must show a dialog
// naming Kerfplanner.ini and log the failure.
TEST_F(WindowTest, UnwritableSettingsFileIsReported) {
    // The configuration folder is a file: nothing can be written below it.
    QFile blocker(config_dir() + QStringLiteral("/blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("XDG_CONFIG_HOME", blocker.fileName().toUtf8());
    kerf::MainWindow& w = open();
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem2"));
    QTest::mouseClick(control<kerf::PushButton>(w, "Saveset"), Qt::LeftButton);
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_TRUE(dialogs().front()->text().contains(QStringLiteral("Kerfplanner.ini")))
        << dialogs().front()->text().toStdString();
    ASSERT_FALSE(log_lines().isEmpty());
    EXPECT_TRUE(log_lines().back().contains(QStringLiteral(" : Cannot write the settings file ")));
}


// The run keys' settle time from the settings file: a damaged value is said in the log and
// the usual half second used; the settings themselves are not in doubt.
TEST_F(WindowTest, RunKeySettleTimeFromTheFile) {
    // Seconds from 0 to 5 become milliseconds, so 1.25 s gives 1250 ms. A missing line or empty
    // value silently means 500, while 5.5 and -1, outside the range, or the word half give 500
    // with one log line.
    struct Case {
        const char* line;
        int settle_ms;
        bool reported;
    };
    const Case cases[] = {
        {"", 500, false},
        {"run_key_settle=", 500, false},
        {"run_key_settle=0", 0, false},
        {"run_key_settle=1.25", 1250, false},
        {"run_key_settle=5", 5000, false},
        {"run_key_settle=5.5", 500, true},
        {"run_key_settle=-1", 500, true},
        {"run_key_settle=half", 500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        write_ini(full_ini(QByteArray(c.line) + '\n'));
        kerf::MainWindow& w = open();
        EXPECT_EQ(control<kerf::RunKeys>(w, "runkeys")->settle_time().count(), c.settle_ms);
        QStringList said;
        // Only log lines that name run_key_settle are gathered, so other start-up lines do not
        // disturb the count.
        for (const QString& line : log_lines())
            if (line.contains(QStringLiteral("run_key_settle"))) said << line;
        if (c.reported) {
            ASSERT_EQ(said.size(), 1);
            EXPECT_TRUE(said.front().endsWith(
                QStringLiteral("The settings file's %1 is not a number of seconds from 0 to 5: the run "
                               "keys wait the usual 0.5 s after the carriage arrived.")
                    .arg(QString::fromLatin1(c.line))))
                << said.front().toStdString();
        } else {
            EXPECT_TRUE(said.isEmpty());
        }
        // A bad settle time neither raises a settings problem nor clears the checkbox.
        EXPECT_TRUE(w.settings_problem().isEmpty());
        EXPECT_TRUE(control<QCheckBox>(w, "Safety_check")->isChecked());
        close_window();
    }
}

// The board, the unit and the viewing scale come back as the operator left them, without
// "Save settings": a board A chosen after a job of board B is board A at the next start.
TEST_F(WindowTest, TheBoardAndTheScaleComeBackAsLeft) {
    // The file starts at board=b and scale=1; each round picks a board index and a slider value,
    // closes without any save call and reopens, so each round starts from what the one before
    // left.
    write_ini(full_ini("board=b\nscale=1\n"));
    for (const auto& [board, scale] : {std::pair{0, 2.0}, std::pair{1, 1.5}, std::pair{0, 1.0}}) {
        kerf::MainWindow& w = open();
        control<QComboBox>(w, "board")->setCurrentIndex(board);
        control<kerf::TrackBar>(w, "TrackBar1")->setValue(scale);
        close_window();
        kerf::MainWindow& again = open();
        EXPECT_EQ(control<QComboBox>(again, "board")->currentIndex(), board);
        EXPECT_DOUBLE_EQ(control<kerf::TrackBar>(again, "TrackBar1")->value(), scale);
        close_window();
    }
    // The unit goes to index 1, then back to 0; the saw width text read before closing, after the
    // conversion, is what the reopened window must show.
    for (const int unit : {1, 0}) {
        kerf::MainWindow& w = open();
        control<QComboBox>(w, "units")->setCurrentIndex(unit);
        const QString saw = control<TFrame1>(w, "saw_width")->text();
        close_window();
        kerf::MainWindow& again = open();
        EXPECT_EQ(control<QComboBox>(again, "units")->currentIndex(), unit);
        EXPECT_EQ(control<TFrame1>(again, "saw_width")->text(), saw) << "kept as converted";
        close_window();
    }
}
