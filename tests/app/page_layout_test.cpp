// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The pages as the operator sees them at every viewing scale and window size: no control
// cut off at the right or squeezed below the width its text needs; the banner and the run
// buttons seen without scrolling; rows evenly spaced; texts that grow with the scale; the
// way back to 1.0; the wheel and the viewing scale's slider.

#include <QAbstractButton>
#include <QFontInfo>
#include <QMap>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTest>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "track_bar.h"
#include "window_fixture.h"

namespace {

void pump() {
    for (int i = 0; i < 3; ++i) QTest::qWait(10);
}

struct Size {
    int width;
    int height;
};
constexpr Size kSizes[] = {{447, 622}, {450, 380}, {1280, 900}};
constexpr double kSliders[] = {0, 5, 10};  // viewing scale 1.0, 1.5, 2.0

std::string where(double slider, Size size, const QWidget* page) {
    return "slider " + std::to_string(slider) + " at " + std::to_string(size.width) + "x" +
           std::to_string(size.height) + " on " + page->objectName().toStdString();
}

// The controls of a page the operator works with or reads.
QList<QWidget*> controls_of(QWidget* content) {
    QList<QWidget*> found;
    for (QWidget* w : content->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(content)) continue;
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QAbstractSlider*>(w) || qobject_cast<QAbstractButton*>(w))
            found << w;
    }
    return found;
}

}  // namespace

TEST_F(WindowTest, NoControlIsCutOffAtAnyScaleOrSize) {
    write_ini(full_ini());
    kerf::MainWindow& w = open();
    for (const double slider : kSliders) {
        for (const Size size : kSizes) {
            control<kerf::TrackBar>(w, "TrackBar1")->setValue(slider);
            pump();
            w.resize(size.width, size.height);
            pump();
            for (int i = 0; i < control<kerf::TabControl>(w, "TabControl1")->count(); ++i) {
                if (!control<kerf::TabControl>(w, "TabControl1")->isTabVisible(i)) continue;
                control<kerf::TabControl>(w, "TabControl1")->setCurrentIndex(i);
                pump();
                QWidget* page = control<kerf::TabControl>(w, "TabControl1")->widget(i);
                auto* box = page->findChild<QScrollArea*>();
                ASSERT_NE(box, nullptr);
                EXPECT_FALSE(box->horizontalScrollBar()->isVisible()) << where(slider, size, page);
                const int right = box->viewport()->width();
                for (QWidget* control : controls_of(box->widget())) {
                    const QRect r(control->mapTo(box->viewport(), QPoint(0, 0)), control->size());
                    EXPECT_GE(r.left(), 0) << control->objectName().toStdString() << " "
                                           << where(slider, size, page);
                    EXPECT_LE(r.right(), right) << control->objectName().toStdString() << " "
                                                << where(slider, size, page);
                    // A choice of fixed texts shows its whole text (device names are
                    // shortened in the box on purpose).
                    const auto* combo = qobject_cast<QComboBox*>(control);
                    const int needs =
                        combo && combo->sizeAdjustPolicy() !=
                                     QComboBox::AdjustToMinimumContentsLengthWithIcon
                            ? control->sizeHint().width()
                            : control->minimumSizeHint().width();
                    EXPECT_GE(control->width(), needs)
                        << control->objectName().toStdString() << " "
                        << where(slider, size, page);
                }
            }
        }
    }
}

// The wheel over the slider scrolls the Settings page unless the slider has the focus; only
// then does it change the scale. The slider shows the scale it stands at.
TEST_F(WindowTest, TheWheelScrollsThePageUnlessTheScaleSliderHasTheFocus) {
    write_ini(full_ini());
    kerf::MainWindow& w = open();
    control<kerf::TabControl>(w, "TabControl1")->setCurrentWidget(control<QWidget>(w, "TabItem2"));
    control<kerf::TrackBar>(w, "TrackBar1")->setValue(10);
    pump();
    auto* label = w.findChild<QLabel*>(QStringLiteral("viewing_scale_value"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("2.0 \u00d7"));
    // True when the slider took the turn of the wheel; else it goes on to the scroll area.
    const auto wheel_down = [&] {
        const QPoint at = control<kerf::TrackBar>(w, "TrackBar1")->rect().center();
        QWheelEvent event(at, control<kerf::TrackBar>(w, "TrackBar1")->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        event.setAccepted(false);
        QCoreApplication::sendEvent(control<kerf::TrackBar>(w, "TrackBar1"), &event);
        pump();
        return event.isAccepted();
    };

    control<TFrame1>(w, "minfreq")->Ed->setFocus();  // somewhere else on the page
    EXPECT_FALSE(wheel_down()) << "left for the page to scroll";
    EXPECT_EQ(control<kerf::TrackBar>(w, "TrackBar1")->value(), 10.0);

    control<kerf::TrackBar>(w, "TrackBar1")->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(wheel_down());
    EXPECT_LT(control<kerf::TrackBar>(w, "TrackBar1")->value(), 10.0);
    EXPECT_NE(label->text(), QStringLiteral("2.0 \u00d7"));
}

// ---- The rules of every scale and size --------------------------------------------------

namespace {

// The rectangle of w in the viewport of the scroll box of its page.
QRect in_viewport(const QWidget* w, const QScrollArea* box) {
    return QRect(w->mapTo(box->viewport(), QPoint(0, 0)), w->size());
}

QScrollArea* box_of(kerf::MainWindow& w, const char* page) {
    return control<QWidget>(w, page)->findChild<QScrollArea*>();
}

// The pixel size of a widget's font as drawn.
int text_pixels(const QWidget* w) { return QFontInfo(w->font()).pixelSize(); }

// The texts the operator reads, by object name (the entry rows' captions by their row's).
QMap<QString, int> text_sizes(kerf::MainWindow& w) {
    QMap<QString, int> sizes;
    for (QWidget* child : w.findChildren<QWidget*>()) {
        if (child->objectName().isEmpty()) continue;
        if (auto* row = qobject_cast<TFrame1*>(child)) {
            sizes[row->objectName() + QStringLiteral("/caption")] = text_pixels(row->Label1);
            sizes[row->objectName() + QStringLiteral("/edit")] = text_pixels(row->Ed);
        } else if (qobject_cast<QLabel*>(child) || qobject_cast<QAbstractButton*>(child) ||
                   qobject_cast<QComboBox*>(child)) {
            sizes[child->objectName()] = text_pixels(child);
        }
    }
    return sizes;
}

void show_scale_and_size(kerf::MainWindow& w, double slider, Size size) {
    control<kerf::TrackBar>(w, "TrackBar1")->setValue(slider);
    pump();
    w.resize(size.width, size.height);
    pump();
}

}  // namespace

// At every scale and size the banner and the run panel (run and Stop) of the Program and
// Move tabs are seen without scrolling, and the entry rows of a page are evenly spaced.
TEST_F(WindowTest, BannerAndRunButtonsAreSeenAndRowsEvenlySpacedAtAnyScaleOrSize) {
    write_ini(full_ini());
    kerf::MainWindow& w = open();
    auto* tabs = control<kerf::TabControl>(w, "TabControl1");
    struct Page {
        const char* page;
        const char* run_panel;
        std::vector<const char*> rows;
    };
    const Page pages[] = {
        {"TabItem1", "Panel2", {"saw_width", "start_x", "no_cuts", "Pin_width", "cut_width"}},
        {"TabItem3", "Panel3", {}},
        {"TabItem2", nullptr, {"minfreq", "st_time", "steps_rev", "mm_rev", "maxfreq", "travel"}},
    };
    for (const double slider : kSliders) {
        for (const Size size : kSizes) {
            show_scale_and_size(w, slider, size);
            for (const Page& p : pages) {
                tabs->setCurrentWidget(control<QWidget>(w, p.page));
                pump();
                QScrollArea* box = box_of(w, p.page);
                ASSERT_NE(box, nullptr);
                const std::string at = where(slider, size, control<QWidget>(w, p.page));
                const QRect banner(control<QWidget>(w, "HeaderToolBar")->mapTo(&w, QPoint(0, 0)),
                                   control<QWidget>(w, "HeaderToolBar")->size());
                EXPECT_TRUE(w.rect().contains(banner)) << "banner " << at;
                EXPECT_GT(banner.height(), 0) << at;
                if (p.run_panel) {
                    EXPECT_EQ(box->verticalScrollBar()->value(), 0) << at;
                    const QRect run = in_viewport(control<QWidget>(w, p.run_panel), box);
                    EXPECT_TRUE(box->viewport()->rect().contains(run))
                        << p.run_panel << " at " << run.top() << ".." << run.bottom() << " in "
                        << box->viewport()->height() << " " << at;
                }
                std::vector<int> gaps;
                for (std::size_t i = 1; i < p.rows.size(); ++i)
                    gaps.push_back(control<QWidget>(w, p.rows[i])->mapTo(box->widget(), QPoint(0, 0)).y() -
                                   control<QWidget>(w, p.rows[i - 1])->mapTo(box->widget(), QPoint(0, 0)).y());
                if (!gaps.empty()) {
                    const auto [least, most] = std::minmax_element(gaps.begin(), gaps.end());
                    EXPECT_LE(*most - *least, 2) << "row gaps " << *least << ".." << *most << " " << at;
                }
            }
        }
    }
}

// Texts grow with the viewing scale and never get smaller than at 1.0, on every tab
// (the About texts too), at every size.
TEST_F(WindowTest, TextsGrowWithTheScaleAndNeverShrink) {
    write_ini(full_ini());
    kerf::MainWindow& w = open();
    auto* tabs = control<kerf::TabControl>(w, "TabControl1");
    for (const Size size : kSizes) {
        std::map<double, QMap<QString, int>> seen;
        for (const double slider : kSliders) {
            show_scale_and_size(w, slider, size);
            QMap<QString, int> sizes;
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                pump();
                // Each tab's texts as they are while it is in front.
                const QMap<QString, int> now = text_sizes(w);
                for (QWidget* child : tabs->widget(i)->findChildren<QWidget*>())
                    for (const QString& key : now.keys())
                        if (key == child->objectName() || key.startsWith(child->objectName() + QLatin1Char('/')))
                            sizes[key] = now[key];
            }
            seen[slider] = sizes;
        }
        const QMap<QString, int>& at_one = seen[kSliders[0]];
        for (const double slider : {kSliders[1], kSliders[2]}) {
            for (const QString& key : at_one.keys()) {
                const int before = at_one[key];
                const int now = seen[slider][key];
                EXPECT_GE(now, before) << key.toStdString() << " " << slider << " at " << size.width << "x" << size.height;
                if (slider == kSliders[2]) {
                    EXPECT_GT(now, before) << key.toStdString() << " does not grow at 2.0, "
                                           << size.width << "x" << size.height;
                }
            }
        }
    }
}

// Back from 2.0 to 1.0 the window is as a fresh start at 1.0: every control in the same
// place at the same size, on every tab.
TEST_F(WindowTest, BackToScaleOneLooksAsAFreshStart) {
    write_ini(full_ini());
    const auto geometry_of = [&](kerf::MainWindow& w) {
        std::map<std::string, QRect> found;
        auto* tabs = control<kerf::TabControl>(w, "TabControl1");
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            pump();
            for (QWidget* child : tabs->widget(i)->findChildren<QWidget*>())
                if (!child->objectName().isEmpty() && child->isVisibleTo(tabs->widget(i)))
                    found[tabs->widget(i)->objectName().toStdString() + "/" + child->objectName().toStdString()] =
                        QRect(child->mapTo(&w, QPoint(0, 0)), child->size());
        }
        tabs->setCurrentIndex(0);
        pump();
        return found;
    };
    for (const Size size : kSizes) {
        std::map<std::string, QRect> fresh;
        {
            kerf::MainWindow& w = open();
            show_scale_and_size(w, 0, size);
            fresh = geometry_of(w);
            close_window();
        }
        kerf::MainWindow& w = open();
        show_scale_and_size(w, 10, size);
        show_scale_and_size(w, 0, size);
        const auto back = geometry_of(w);
        for (const auto& [name, rect] : fresh) {
            const auto it = back.find(name);
            ASSERT_NE(it, back.end()) << name << " missing after 2.0 then 1.0";
            EXPECT_EQ(it->second, rect) << name << " at " << size.width << "x" << size.height << ": "
                                        << it->second.x() << "," << it->second.y() << " "
                                        << it->second.width() << "x" << it->second.height() << " instead of "
                                        << rect.x() << "," << rect.y() << " " << rect.width() << "x"
                                        << rect.height();
        }
        close_window();
    }
}
