// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// A job interrupted at any moment is offered at the next start with where its carriage
// stands: one place within 2 steps of what the card played and never ahead of it, or two
// places that hold it, and then the job goes on only once the operator has said where.
// What the card heard over the whole run is where the carriage truly stands: the job's
// moves all go forward from its origin.
//
// The interruptions: Stop, a move whose sound ended early and closing the window, in the
// window here, in the middle of a move and (Stop, closing) while the move's record is
// written, before its sound; SIGTERM, and SIGKILL at random moments (a third of them with
// every record write slowed between its sync and its rename, so that kills land in there),
// to the program as main runs it (kerf_job_program). Where the window knew where the
// carriage stands when it closed, the next start knows it as well.
//
// A case whose job failed on its own before the interruption (the sound held up on a busy
// machine), or, for a kill, ended before it, is run again. KERF_INTERRUPTION_SEED=<n>
// repeats a run's kills; the seed is printed, with a table of what every case heard and
// was offered.

#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "image_button.h"
#include "moves_fixture.h"
#include "own_sound_server.h"
#include "sound_server.h"
#include "tab_control.h"

namespace {

using kerf::test::CardRecorder;

// Four slots of three passes each at 40 steps per mm, at most 1200 steps/s: the move to the
// start position of 160 steps, fill moves of 128 and moves to the next slot of 528, each a
// tenth to half a second. Stages: the start, 4 x 3 passes, the end.
const QByteArray kJob =
    "saw_width=3.2\ncut_width=9.6\npin_width=10\nno_cuts=4\nstart_x=4\nmaxfreq=1200\n";
constexpr std::int64_t kLastMoveStage = 12;
constexpr std::int64_t kLastTarget = 2768;  // the last slot's last pass: 69.2 mm
// A move to the next slot, the longest: interrupted in the middle.
constexpr std::int64_t kLongMoveStage = 4;
constexpr qint64 kIntoMoveFrames = 8820;  // 0.2 s of its sound
// Counted from the sound the card played: a Stop lands within a period or two.
constexpr std::int64_t kStopSlack = 2;

// The motion settings of the settings file, for going on.
const kerf::MotionSettings kMotion{1000, 1200, 0.01, 200, 5};

constexpr int kSigkillRounds = 20;
constexpr int kTimeoutMs = 30000;

enum class Way { whole, stop, failure, close, sigterm, sigkill };

// How a case's run went: as meant, to be run again (see above), or not at all.
enum class Outcome { done, again, broken };

struct Row {
    std::string name;
    std::string at;  // where it landed: the program's last word before it
    std::int64_t heard = 0;
    bool offered = false;
    std::int64_t lowest = 0;
    std::int64_t highest = 0;
    bool known = false;
};

// The lines kerf_job_program says, with when each came (ms since its "stage 1").
class JobProgram {
  public:
    explicit JobProgram(bool slow_records) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (slow_records)
            env.insert(QStringLiteral("KERF_RECORD_RENAME_DELAY_MS"), QStringLiteral("200"));
        else
            env.remove(QStringLiteral("KERF_RECORD_RENAME_DELAY_MS"));
        process_.setProcessEnvironment(env);
        process_.setProgram(QStringLiteral(KERF_JOB_PROGRAM));
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
    }
    ~JobProgram() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }

    bool started() { return process_.waitForStarted(10000); }
    QProcess& process() { return process_; }

    void read() {
        while (process_.canReadLine()) {
            const QByteArray line = process_.readLine().trimmed();
            if (line == "stage 1") clock_.start();
            lines_.push_back({line, clock_.isValid() ? clock_.elapsed() : 0});
        }
    }
    bool said(const QByteArray& line) const {
        for (const auto& l : lines_)
            if (l.text == line) return true;
        return false;
    }
    bool failed() const {
        for (const auto& l : lines_)
            if (l.text.startsWith("failed ")) return true;
        return false;
    }
    // When it said line (ms since "stage 1"), -1 when it did not.
    qint64 when(const QByteArray& line) const {
        for (const auto& l : lines_)
            if (l.text == line) return l.ms;
        return -1;
    }
    // False also when the job failed first: it waits for Stop.
    bool wait_for(const QByteArray& line, int timeout_ms = kTimeoutMs) {
        return QTest::qWaitFor(
            [&] {
                read();
                return said(line) || failed() || process_.state() == QProcess::NotRunning;
            },
            timeout_ms) &&
               said(line);
    }
    // Waits until ms since "stage 1".
    void wait_until(qint64 ms) {
        if (!clock_.isValid()) return;
        (void)QTest::qWaitFor(
            [&] {
                read();
                return clock_.elapsed() >= ms;
            },
            kTimeoutMs);
    }
    // Sends the signal and waits for the end; reads what it said before.
    bool end_by(int signal) {
        ::kill(pid_t(process_.processId()), signal);
        const bool ended = process_.waitForFinished(10000);
        read();
        return ended;
    }
    std::string last_line() const { return lines_.empty() ? "-" : lines_.back().text.toStdString(); }

  private:
    struct Line {
        QByteArray text;
        qint64 ms;
    };
    QProcess process_;
    QElapsedTimer clock_;
    std::vector<Line> lines_;
};

class InterruptionTest : public MovesTest {
  protected:
    // A sound server and card of the test's own: nothing else plays into what it counts,
    // and it runs beside the other tests.
    void SetUp() override {
        MovesTest::SetUp();
        server_ = std::make_unique<kerf::test::OwnSoundServer>();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server_->answers(); }, 10000));
        qputenv("PULSE_SERVER", server_->server().toUtf8());
    }
    std::unique_ptr<kerf::test::OwnSoundServer> server_;

    // A home of its own for every case: no settings, record or cached file of the one before.
    void fresh_home() {
        close_window();
        window_carriage_.reset();
        make_home();
        write_settings(kJob);
    }

    // The job in the window, Continue pressed at every cut, until it reaches the long move:
    // its sound has played for a while, or (recording) its record is being written.
    Outcome run_into_long_move(kerf::MainWindow& w, bool recording) {
        kerf::JobController& job = w.job();
        auto* run = control<kerf::ImageButton>(w, "startstopbutton");
        control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem1"));
        click(run);
        const auto there = [&] {
            if (job.stage_number() != kLongMoveStage) return false;
            // The file is loaded: what is left before its sound is the record.
            if (recording) return job.state() == kerf::RunState::Preparing && !job.play_file().isEmpty();
            return job.state() == kerf::RunState::Playing && job.player().currentTime() >= kIntoMoveFrames;
        };
        for (int i = 0; i < kTimeoutMs / 5 && !there(); ++i) {
            if (job.state() == kerf::RunState::Failed) return Outcome::again;
            if (job.state() == kerf::RunState::AwaitingCut) click(run);
            QTest::qWait(5);
        }
        if (there()) return Outcome::done;
        ADD_FAILURE() << "the job did not reach its long move: stage " << job.stage_number();
        return Outcome::broken;
    }

    // Interrupts the job in the window as way says, in its long move: while it plays, or
    // while its record is written (slowed down so that there is time). The row's "at" names
    // the move.
    Outcome interrupt_in_window(Way way, bool recording, Row& row) {
        if (recording) qputenv("KERF_RECORD_RENAME_DELAY_MS", "300");
        kerf::MainWindow& w = open();
        if (const Outcome reached = run_into_long_move(w, recording); reached != Outcome::done) {
            row.at = "failed " + std::to_string(w.job().stage_number());
            return reached;
        }
        row.at = (recording ? "stage " : "playing ") + std::to_string(kLongMoveStage);
        switch (way) {
            case Way::stop:
                click(control<kerf::ImageButton>(w, "jobquit"));
                EXPECT_TRUE(dialogs().isEmpty()) << "a move is stopped without a question";
                EXPECT_EQ(w.job().phase(), kerf::JobPhase::Interrupted);
                if (w.job().resume_offer()) window_carriage_ = w.job().resume_offer()->carriage;
                break;
            case Way::failure:
                w.job().player().stop();  // the sound ends, not by the operator's Stop
                EXPECT_TRUE(QTest::qWaitFor([&] { return w.job().state() == kerf::RunState::Failed; }, kTimeoutMs));
                if (w.job().resume_offer()) window_carriage_ = w.job().resume_offer()->carriage;
                break;
            case Way::close:
                EXPECT_FALSE(w.close());
                if (dialogs().size() != 1) {
                    ADD_FAILURE() << "closing asks nothing";
                    return Outcome::broken;
                }
                press(dialogs().front(), QMessageBox::Yes);
                EXPECT_FALSE(w.isVisible());
                // Not a step played: the carriage stands where the move would have begun.
                if (recording) window_carriage_ = kerf::CarriageRange::at(w.job().carriage_steps());
                break;
            default:
                ADD_FAILURE() << "not an interruption in the window";
                return Outcome::broken;
        }
        return Outcome::done;
    }

    // The program run with the job; ended by signal at kill_at ms after its first stage, or
    // in its long move (kill_at < 0).
    Outcome interrupt_program(int signal, qint64 kill_at, bool slow_records, Row& row) {
        JobProgram program(slow_records);
        if (!program.started() || !program.wait_for("stage 1")) {
            ADD_FAILURE() << "the job did not start";
            return Outcome::broken;
        }
        if (kill_at < 0) {
            if (!program.wait_for("playing " + QByteArray::number(kLongMoveStage))) {
                row.at = program.last_line();
                if (program.failed()) return Outcome::again;
                ADD_FAILURE() << "the job did not reach its long move";
                return Outcome::broken;
            }
            QTest::qWait(200);
        } else {
            program.wait_until(kill_at);
        }
        EXPECT_TRUE(program.end_by(signal)) << "still running after the signal";
        row.at = program.last_line();
        if (signal == SIGKILL) {
            EXPECT_EQ(program.process().exitStatus(), QProcess::CrashExit);
        } else {
            // It ends of itself, as closing the window ends it.
            EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(program.process().exitCode(), 128 + signal);
        }
        return program.said("finished") ? Outcome::again : Outcome::done;
    }

    // The whole job through the program, uninterrupted; took: how long from its first stage
    // to its last cut, in ms.
    Outcome whole_job(bool slow_records, qint64& took, Row& row) {
        JobProgram program(slow_records);
        const bool finished = program.started() && program.wait_for("finished", 4 * kTimeoutMs);
        row.at = program.last_line();
        if (!finished) {
            if (program.failed()) return Outcome::again;
            ADD_FAILURE() << "the job did not finish";
            return Outcome::broken;
        }
        took = program.when("cut " + QByteArray::number(kLastMoveStage));
        EXPECT_TRUE(program.end_by(SIGTERM));
        return Outcome::done;
    }

    // What the next start offers, against what the card heard.
    void check_offer(Row& row) {
        close_window();  // its record writes are done
        qunsetenv("KERF_RECORD_RENAME_DELAY_MS");
        kerf::MainWindow& w = open();
        kerf::JobController& job = w.job();
        const auto& offer = job.resume_offer();
        row.offered = offer && offer->plan;
        ASSERT_TRUE(offer.has_value()) << "the interrupted job is not offered";
        ASSERT_TRUE(offer->plan.has_value()) << offer->problem.toStdString();
        row.lowest = offer->carriage.lowest;
        row.highest = offer->carriage.highest;
        row.known = offer->position_known();
        // What the window knew before it closed, a restart knows too.
        if (window_carriage_) {
            EXPECT_EQ(offer->carriage.lowest, window_carriage_->lowest)
                << "the window knew better; offered: " << offer->summary.toStdString();
            EXPECT_EQ(offer->carriage.highest, window_carriage_->highest)
                << "the window knew better; offered: " << offer->summary.toStdString();
        }
        if (row.known) {
            EXPECT_LE(row.lowest, row.heard) << "the offered position is ahead of the carriage";
            EXPECT_LE(row.heard - row.lowest, kStopSlack) << "the offered position is behind the carriage";
            return;
        }
        EXPECT_TRUE(offer->carriage.holds(row.heard)) << "the carriage stands outside the offered range";
        // No pass is gone on with from a place the program does not know.
        const kerf::CarriageRange carriage = offer->carriage;
        for (std::int64_t stage = 1; stage <= offer->plan->stage_count(); ++stage) {
            const std::optional<QString> refusal = job.resume_job(stage, kMotion);
            EXPECT_TRUE(refusal && !refusal->isEmpty()) << "stage " << stage << " goes on";
        }
        EXPECT_EQ(job.state(), kerf::RunState::Idle);
        EXPECT_EQ(job.kind(), kerf::RunKind::None);
        EXPECT_EQ(job.player().state(), kerf::MediaPlayer::State::Stopped);
        EXPECT_TRUE(job.play_file().isEmpty());
        ASSERT_TRUE(job.resume_offer().has_value());
        EXPECT_EQ(job.resume_offer()->carriage, carriage);
    }

    // Where the carriage stood as the window knew it before it closed, where it did.
    std::optional<kerf::CarriageRange> window_carriage_;
};

std::uint32_t seed_of_run() {
    const QByteArray given = qgetenv("KERF_INTERRUPTION_SEED");
    if (!given.isEmpty()) return std::uint32_t(given.toULong());
    return std::random_device{}();
}

std::string row_text(const Row& r) {
    char line[160];
    const std::string offered =
        r.offered ? std::to_string(r.lowest) + ".." + std::to_string(r.highest) : "none";
    std::snprintf(line, sizeof line, "%-36s %-20s %6lld  %-12s %s", r.name.c_str(), r.at.c_str(),
                  (long long)r.heard, offered.c_str(), !r.offered ? "-" : r.known ? "known" : "range");
    return line;
}

void print_table(const std::vector<Row>& rows) {
    std::printf("%-36s %-20s %6s  %-12s %s\n", "case", "at", "heard", "offered", "position");
    for (const Row& r : rows) std::printf("%s\n", row_text(r).c_str());
    std::fflush(stdout);
}

TEST_F(InterruptionTest, TheNextStartKnowsWhereTheCarriageStands) {
    const std::uint32_t seed = seed_of_run();
    std::printf("KERF_INTERRUPTION_SEED=%u\n", seed);
    std::mt19937 random(seed);

    struct Case {
        std::string name;
        Way way;
        bool slow_records = false;
    };
    std::vector<Case> cases = {
        {"whole job", Way::whole, false},
        {"whole job, slow records", Way::whole, true},
        {"Stop", Way::stop},
        {"Stop, move being recorded", Way::stop, true},
        {"sound ended early", Way::failure},
        {"window closed", Way::close},
        {"window closed, move being recorded", Way::close, true},
        {"SIGTERM", Way::sigterm},
    };
    for (int i = 1; i <= kSigkillRounds; ++i) {
        const bool slow = random() % 3 == 0;
        cases.push_back({"SIGKILL " + std::to_string(i) + (slow ? ", slow records" : ""), Way::sigkill, slow});
    }

    qint64 job_ms[2] = {0, 0};  // the whole job's run, without and with slow records
    std::vector<Row> rows;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Row row;
        row.name = c.name;
        // A kill that came after the job's end finds nothing to recover, and a signal meant
        // for the long move needs a job that got there: run again (see above).
        Outcome run = Outcome::again;
        for (int attempt = 0; attempt < 3 && run == Outcome::again; ++attempt) {
            fresh_home();
            CardRecorder card({}, server_->ear_socket());
            ASSERT_TRUE(card.started()) << card.why().toStdString();
            qint64 kill_at = -1;
            switch (c.way) {
                case Way::whole:
                    run = whole_job(c.slow_records, job_ms[c.slow_records], row);
                    break;
                case Way::stop:
                case Way::failure:
                case Way::close:
                    run = interrupt_in_window(c.way, c.slow_records, row);
                    break;
                case Way::sigterm:
                    run = interrupt_program(SIGTERM, -1, false, row);
                    break;
                case Way::sigkill:
                    // Anywhere from the first move to the last cut.
                    kill_at = qint64(random() % std::uint32_t(job_ms[c.slow_records] + 50));
                    run = interrupt_program(SIGKILL, kill_at, c.slow_records, row);
                    row.at += " @" + std::to_string(kill_at) + "ms";
                    break;
            }
            row.heard = kerf::test::driver_pulses(card.finish());
            if (run == Outcome::again) {
                std::printf("%s: %s before the interruption; again\n", c.name.c_str(), row.at.c_str());
                continue;
            }
            if (run == Outcome::broken) break;
            if (c.way == Way::whole) {
                EXPECT_EQ(row.heard, kLastTarget) << "the card did not hear the whole job";
                EXPECT_GT(job_ms[c.slow_records], 0);
                kerf::MainWindow& w = open();
                EXPECT_FALSE(w.job().resume_offer().has_value()) << "a finished job is offered";
            } else {
                check_offer(row);
            }
        }
        std::printf("%s\n", row_text(row).c_str());
        std::fflush(stdout);
        rows.push_back(row);
        close_window();
        if (run == Outcome::again) ADD_FAILURE() << "the case could not be run: " << row.at;
        if (run != Outcome::done) break;
        if (HasFatalFailure()) break;
    }
    print_table(rows);
}

}  // namespace
