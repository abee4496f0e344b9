// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// How long the window takes to answer a keystroke in a job field with a joint of 1000 cuts
// (the most a board holds): the key, the plan of both boards, and the drawing painted
// anew. Each iteration deletes the last character of a field and types it again (two
// keystrokes), in every field that shapes the joint.
//
// Target: every keystroke answered within 50 ms. The summary line gives the slowest
// field's mean; exit status 3 when it misses the target.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "main_window.h"
#include "engine.h"
#include "application.h"
#include "frameUnit.h"
#include "joint_preview.h"
#include "kerf_resources.h"
#include "tab_control.h"
#include "window_home.h"
#include "find_control.h"

using kerf::test::control;

namespace {

constexpr double kTargetMs = 50;

kerf::MainWindow* window = nullptr;
std::map<std::string, double> mean_ms;  // per field

TFrame1* field_of(int index) {
    TFrame1* const fields[] = {control<TFrame1>(*window, "saw_width"), control<TFrame1>(*window, "start_x"),  control<TFrame1>(*window, "no_cuts"),
                               control<TFrame1>(*window, "Pin_width"), control<TFrame1>(*window, "cut_width"), control<TFrame1>(*window, "fit"),
                               control<TFrame1>(*window, "steps_rev"), control<TFrame1>(*window, "mm_rev")};
    return fields[index];
}

void Keystroke(benchmark::State& state) {
    TFrame1* field = field_of(int(state.range(0)));
    const QString text = field->text();
    const QChar last = text.back();
    field->Ed->setFocus();
    field->Ed->end(false);
    double total = 0;
    std::int64_t keys = 0;
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            const auto begin = std::chrono::steady_clock::now();
            if (k == 0) {
                QTest::keyClick(field->Ed, Qt::Key_Backspace);
            } else {
                QTest::keyClicks(field->Ed, QString(last));
            }
            control<kerf::JointPreview>(*window, "preview")->repaint();  // what the operator sees: the drawing painted
            QCoreApplication::processEvents();
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - begin;
            total += took.count();
            ++keys;
        }
    }
    field->setText(text);
    const double mean = total / double(std::max<std::int64_t>(keys, 1));
    state.counters["ms_per_key"] = mean;
    mean_ms[field->objectName().toStdString()] = mean;
}

BENCHMARK(Keystroke)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    // A joint of 1000 cuts on a fine machine: saw 3.2, slots 10 apart by 10, a fit.
    // KERF_KEYSTROKE_CUTS sets another number (for comparison: the window's own cost).
    const QByteArray cuts = qEnvironmentVariableIsEmpty("KERF_KEYSTROKE_CUTS")
                                ? QByteArray("1000")
                                : qgetenv("KERF_KEYSTROKE_CUTS");
    if (!kerf::bench::prepare_window_home(home, "no_cuts=" + cuts + "\nstart_x=5\nfit=0.2\n"))
        return 2;
    kerf::Application app(argc, argv);
    kerf::init_resources();
    const kerf::Engine engine = kerf::make_engine();
    kerf::MainWindow w(*engine.job, engine.settings_file);
    window = &w;
    w.resize(1280, 900);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) return 2;
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem1"));
    QCoreApplication::processEvents();
    if (!control<kerf::JointPreview>(w, "preview")->plan()) {
        std::fprintf(stderr, "keystroke bench: the window shows no joint: %s\n",
                     qPrintable(control<kerf::JointPreview>(w, "preview")->problem()));
        return 2;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    double slowest = 0;
    std::string which;
    for (const auto& [name, ms] : mean_ms) {
        if (ms > slowest) {
            slowest = ms;
            which = name;
        }
    }
    const bool met = slowest <= kTargetMs;
    std::printf("Keystroke at %s cuts: slowest field %s, %.1f ms per key (target %.0f ms): %s\n",
                cuts.constData(), which.c_str(), slowest, kTargetMs, met ? "met" : "MISSED");
    return met ? 0 : 3;
}
