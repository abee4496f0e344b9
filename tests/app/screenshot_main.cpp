// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// Saves a picture of every tab of the window, as a user sees it, into a folder.
// Run under a real X server (xvfb-run) with a temporary home; see scripts/screenshot.
//
//   kerf_screenshot FOLDER [PREFIX]
//
// Pictures: PREFIX<n>-<tab>.png for each visible tab, and for an acknowledged window also
// the Program tab during a job (chart and Stop button) and the callout of a critical line.
// Then every visible tab at each viewing scale (slider 0, 5 and 10: 1.0, 1.5 and 2.0) and
// window size (the start size, a large window and a low one, in which the Program tab's rows
// scroll above its run buttons): PREFIXscale<factor>-<size>-<tab>.png, and the Program tab during a job at the
// start size: PREFIXscale<factor>-start-job.png.

#include <QDir>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextStream>
#include <QVariantAnimation>
#include <cstdio>

#include "main_window.h"
#include "engine.h"
#include "application.h"
#include "callout_panel.h"
#include "image_button.h"
#include "image_view.h"
#include "kerf_resources.h"
#include "progress_chart.h"
#include "tab_control.h"
#include "track_bar.h"
#include "find_control.h"

using kerf::test::control;

namespace {

struct Size {
    const char* name;
    int width;
    int height;
};

constexpr Size kSizes[] = {{"start", 447, 622}, {"large", 1280, 900}, {"low", 450, 380}};
constexpr double kScales[] = {0, 5, 10};  // slider values

bool save(QWidget& window, const QString& path) {
    QTest::qWait(150);
    const bool ok = window.grab().save(path);
    std::fprintf(stdout, "%s %s\n", ok ? "saved" : "FAILED", qPrintable(path));
    return ok;
}

// Every visible tab at every scale and size, each picture of a window settled at its size.
bool save_sizes_and_scales(kerf::MainWindow& window, const QString& folder, const QString& prefix) {
    bool ok = true;
    // Back to rest: no callout, the picture in place of the chart, no Stop button.
    control<kerf::CalloutPanel>(window, "CalloutPanel1")->hide();
    control<kerf::ProgressChart>(window, "ProgressChart")->hide();
    control<kerf::ImageView>(window, "workpiece_Image")->show();
    control<kerf::ImageButton>(window, "jobquit")->hide();
    control<kerf::ImageButton>(window, "startstopbutton")->setEnabled(true);
    control<kerf::ImageButton>(window, "startstopbutton")->setImageIndex(0);
    control<kerf::ImageButton>(window, "startstopbutton")->setText(QStringLiteral("Start"));
    control<QProgressBar>(window, "ProgressBar1")->setValue(0);
    window.set_banner(QStringLiteral("Kerfplanner"), kerf::kBannerIdle);
    for (const double scale : kScales) {
        control<kerf::TrackBar>(window, "TrackBar1")->setValue(scale);
        const QString factor = QString::number(scale / 10 + 1, 'f', 1);
        for (const Size& size : kSizes) {
            for (int i = 0; i < 2; ++i) {
                window.resize(size.width, size.height);
                QTest::qWait(100);
            }
            for (int i = 0; i < control<kerf::TabControl>(window, "TabControl1")->count(); ++i) {
                if (!control<kerf::TabControl>(window, "TabControl1")->isTabVisible(i)) continue;
                control<kerf::TabControl>(window, "TabControl1")->setCurrentIndex(i);
                const QString name = control<kerf::TabControl>(window, "TabControl1")->widget(i)->objectName();
                ok &= save(window,
                           QStringLiteral("%1/%2scale%3-%4-%5.png")
                               .arg(folder, prefix, factor, QString::fromLatin1(size.name), name));
            }
        }
        // The Program tab during a job at the start size: chart, Stop button, their texts.
        for (int i = 0; i < 2; ++i) {
            window.resize(kSizes[0].width, kSizes[0].height);
            QTest::qWait(100);
        }
        if (window.is_acknowledged()) {
            control<kerf::TabControl>(window, "TabControl1")->setCurrentWidget(control<QWidget>(window, "TabItem1"));
            control<kerf::ImageView>(window, "workpiece_Image")->hide();
            control<kerf::ProgressChart>(window, "ProgressChart")->show();
            control<kerf::ImageButton>(window, "jobquit")->show();
            ok &= save(window,
                       QStringLiteral("%1/%2scale%3-start-job.png").arg(folder, prefix, factor));
            // A low tab scrolls: the chart is then at its bottom.
            QScrollBar* scroll = control<QScrollArea>(window, "VertScrollBox1")->verticalScrollBar();
            scroll->setValue(scroll->maximum());
            ok &= save(
                window,
                QStringLiteral("%1/%2scale%3-start-job-scrolled.png").arg(folder, prefix, factor));
            scroll->setValue(0);
            control<kerf::ProgressChart>(window, "ProgressChart")->hide();
            control<kerf::ImageView>(window, "workpiece_Image")->show();
            control<kerf::ImageButton>(window, "jobquit")->hide();
        }
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    kerf::Application app(argc, argv);
    kerf::init_resources();
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: kerf_screenshot FOLDER [PREFIX]\n");
        return 1;
    }
    const QString folder = args.at(1);
    const QString prefix = args.size() > 2 ? args.at(2) : QString();
    QDir().mkpath(folder);

    const kerf::Engine engine = kerf::make_engine();
    kerf::MainWindow window(*engine.job, engine.settings_file);
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowExposed(&window)) return 2;
    (void)QTest::qWaitForWindowActive(&window);

    bool ok = true;
    int n = 1;
    for (int i = 0; i < control<kerf::TabControl>(window, "TabControl1")->count(); ++i) {
        if (!control<kerf::TabControl>(window, "TabControl1")->isTabVisible(i)) continue;
        control<kerf::TabControl>(window, "TabControl1")->setCurrentIndex(i);
        const QString name = control<kerf::TabControl>(window, "TabControl1")->widget(i)->objectName();
        ok &= save(window, QStringLiteral("%1/%2%3-%4.png").arg(folder, prefix).arg(n++).arg(name));
    }

    if (window.is_acknowledged()) {
        // A job in progress: the chart instead of the picture, the Stop button, green banner.
        control<kerf::TabControl>(window, "TabControl1")->setCurrentWidget(control<QWidget>(window, "TabItem1"));
        control<kerf::ImageView>(window, "workpiece_Image")->hide();
        control<kerf::ProgressChart>(window, "ProgressChart")->show();
        control<kerf::ImageButton>(window, "jobquit")->show();
        control<kerf::ImageButton>(window, "startstopbutton")->setText(QStringLiteral("Continue"));
        control<kerf::ImageButton>(window, "startstopbutton")->setImageIndex(1);
        control<kerf::ProgressChart>(window, "ProgressChart")->set_title(
            QStringLiteral("In position"));
        for (const QPointF& p : {QPointF(0, 0), QPointF(0, 100), QPointF(12, 100), QPointF(12, 50),
                                 QPointF(15.2, 50), QPointF(17.47, 50)})
            control<kerf::ProgressChart>(window, "ProgressChart")->add_point(p.x(), p.y());
        window.set_banner(QStringLiteral("Make the cut now"), kerf::kBannerCut);
        control<kerf::ImageButton>(window, "startstopbutton")->setFocus();
        ok &= save(window, QStringLiteral("%1/%2%3-job.png").arg(folder, prefix).arg(n++));

        window.set_banner(QStringLiteral("Moving do not cut"), kerf::kBannerMoving);
        control<kerf::ImageButton>(window, "startstopbutton")->setImageIndex(4);
        control<kerf::ImageButton>(window, "startstopbutton")->setEnabled(false);
        control<QProgressBar>(window, "ProgressBar1")->setValue(40);
        ok &= save(window, QStringLiteral("%1/%2%3-moving.png").arg(folder, prefix).arg(n++));

        window.log(QStringLiteral("File: /home/user/.local/share/Fillcut.wav not deleted, might "
                                  "cause problems writing new file."),
                   true);
        control<kerf::TabControl>(window, "TabControl1")->setCurrentWidget(control<QWidget>(window, "TabItem3"));
        window.show_callout();
        control<QVariantAnimation>(window, "FloatAnimation1")->setCurrentTime(2500);
        ok &= save(window, QStringLiteral("%1/%2%3-callout.png").arg(folder, prefix).arg(n++));
    }
    ok &= save_sizes_and_scales(window, folder, prefix);
    return ok ? 0 : 3;
}
