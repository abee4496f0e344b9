// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "moves_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <cmath>

#include "image_button.h"
#include "progress_chart.h"
#include "sound_server.h"
#include "synthesis/move.h"
#include "synthesis/wav_reader.h"
#include "tab_control.h"

namespace {
constexpr int kMoveTimeoutMs = 30000;
}

// Sees every text the banner paints: set_banner_text repaints at once.
class BannerRecorder : public QObject {
  public:
    // Installs itself as the label's event filter; open_moves makes one for each window it opens,
    // and TearDown deletes it.
    explicit BannerRecorder(QLabel* label) : label_(label) { label->installEventFilter(this); }
    QStringList texts;

  protected:
    // Reads the label's text at each paint, not at each setText, so it records only what was
    // actually shown. A repaint with unchanged text adds nothing, and returning false lets the
    // label paint as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == label_ && event->type() == QEvent::Paint) {
            const QString text = label_->text();
            if (texts.isEmpty() || texts.back() != text) texts << text;
        }
        return false;
    }

  private:
    QLabel* label_;
};

// The sound server check runs before the window fixture is set up.
void MovesTest::SetUp() {
    KERF_NEED_SOUND_SERVER();
    WindowTest::SetUp();
    // Moves left running by an earlier test end before this one starts.
    ASSERT_TRUE(wait_for_workers());
}

// The recorder is reset to null, so banners() returns an empty list from here on. Workers are
// waited for only after the window fixture has torn down.
void MovesTest::TearDown() {
    delete recorder_;
    recorder_ = nullptr;
    WindowTest::TearDown();
    EXPECT_TRUE(wait_for_workers()) << "a move's worker did not end after its window";
}

// With 200 steps per revolution and 5 mm per revolution, the base keys give the 40 steps per mm
// that kStepsPerMm and steps_for assume.
void MovesTest::write_settings(const QByteArray& extra) {
    // The run keys act at once after the carriage arrived unless a test sets a settle time.
    write_ini(full_ini("minfreq=1000\nmaxfreq=19000\nst_time=0.01\nsteps_rev=200\nmm_rev=5\n"
                       "run_key_settle=0\n" +
                       extra));
}

kerf::MainWindow& MovesTest::open_moves(const QByteArray& extra) {
    write_settings(extra);
    kerf::MainWindow& w = open();
    recorder_ = new BannerRecorder(control<QLabel>(w, "cutlabel"));
    return w;
}

QStringList MovesTest::banners() const { return recorder_ ? recorder_->texts : QStringList(); }

void MovesTest::clear_banners() {
    if (recorder_) recorder_->texts.clear();
}

void MovesTest::click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

// The dialog is answered only when exactly one is open and it asks about giving up the kept job.
// Any other dialog is left for the test to handle.
void MovesTest::click_anew(QWidget* run) {
    click(run);
    // A job kept from before is given up only when the operator says Yes.
    const QList<QMessageBox*> open = dialogs();
    if (open.size() == 1 && open.front()->text().contains(QStringLiteral("give this one up?")))
        press(open.front(), QMessageBox::Yes);
}

void MovesTest::set_field(TFrame1* field, const QString& text) { field->setText(text); }

// The wait also ends early when the banner shows an error. The second imageIndex check then makes
// that case, like a timeout, return false.
bool MovesTest::wait_for_cut() {
    kerf::MainWindow& w = window();
    return QTest::qWaitFor(
               [&] {
                   return control<kerf::ImageButton>(w, "startstopbutton")->imageIndex() == 1 ||
                          control<QLabel>(w, "cutlabel")->text().startsWith(QStringLiteral("Error: "));
               },
               kMoveTimeoutMs) &&
           control<kerf::ImageButton>(w, "startstopbutton")->imageIndex() == 1;
}

// Idle needs both buttons back at image 0 and the job itself in RunState::Idle. Button images
// alone are not enough.
bool MovesTest::wait_for_idle() {
    kerf::MainWindow& w = window();
    return QTest::qWaitFor(
        [&] {
            return control<kerf::ImageButton>(w, "startstopbutton")->imageIndex() == 0 && control<kerf::ImageButton>(w, "homebutton")->imageIndex() == 0 &&
                   w.job().state() == kerf::RunState::Idle;
        },
        kMoveTimeoutMs);
}

bool MovesTest::wait_for_playing() {
    kerf::MainWindow& w = window();
    return QTest::qWaitFor([&] { return w.job().player().state() == kerf::MediaPlayer::State::Playing; },
                           kMoveTimeoutMs);
}

bool MovesTest::wait_for_banner(const QString& prefix) {
    kerf::MainWindow& w = window();
    return QTest::qWaitFor([&] { return control<QLabel>(w, "cutlabel")->text().startsWith(prefix); }, kMoveTimeoutMs);
}

// With no window open there is no job, so there are no workers to wait for.
bool MovesTest::wait_for_workers() {
    if (!window_) return true;
    kerf::MainWindow& w = window();
    return QTest::qWaitFor([&] { return w.job().worker_idle(); }, kMoveTimeoutMs);
}

// Converts millimetres to steps as mm / 5 × 200, rounded to the nearest step; for example, 69.2 mm
// gives 2768 steps.
std::int64_t MovesTest::steps_for(double mm) {
    return std::int64_t(std::nearbyint(mm / 5.0 * 200.0));
}

// A missing file counts as 0 pulses and is never read.
std::int64_t MovesTest::file_pulses(const QString& path) {
    if (!QFile::exists(path)) return 0;
    return kerf::count_pulses(kerf::read_wav(path.toStdString()));
}

// Returns 0 when stat fails. Asking twice for the same file finds the link already made; link then
// fails, and that result is ignored.
std::uint64_t MovesTest::file_id(const QString& path) const {
    struct stat st {};
    if (::stat(path.toUtf8().constData(), &st) != 0) return 0;
    // A hard link keeps the inode in use, so a file written later never gets its number.
    const QString keep = home_->path() + QStringLiteral("/kept-") + QString::number(st.st_ino);
    (void)::link(path.toUtf8().constData(), keep.toUtf8().constData());
    return std::uint64_t(st.st_ino);
}

QString MovesTest::cache(const char* name) const {
    return data_dir() + QLatin1Char('/') + QString::fromUtf8(name);
}

QStringList MovesTest::log_with(const QString& text) const {
    QStringList out;
    for (const QString& line : log_lines())
        if (line.contains(text)) out << line;
    return out;
}

QStringList MovesTest::planner_banners() const {
    QStringList out;
    for (const QString& text : banners())
        if (text.startsWith(QStringLiteral("Calculating phase")) ||
            text == QStringLiteral("Creating sound file, PLEASE WAIT") ||
            text == QStringLiteral("Moving, do not cut"))
            out << text;
    return out;
}

std::vector<QPointF> chart_points(const kerf::MainWindow& w) {
    const auto& points = control<kerf::ProgressChart>(w, "ProgressChart")->points();
    return std::vector<QPointF>(points.begin(), points.end());
}

// The exact wording is tried first. In the range wording, the lower bound must equal steps (it is
// part of the pattern), and the captured upper bound must be at least steps.
bool says_stopped_after(const QString& text, std::int64_t steps, std::int64_t total) {
    if (text.contains(QStringLiteral("Stopped after %1 of %2 steps").arg(steps).arg(total)))
        return true;
    const QRegularExpression between(
        QStringLiteral("stopped after between %1 and (\\d+) of %2 steps").arg(steps).arg(total));
    const QRegularExpressionMatch m = between.match(text);
    return m.hasMatch() && m.captured(1).toLongLong() >= steps;
}
