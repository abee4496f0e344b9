// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The pages as the operator sees them at every viewing scale and window size: no control
// cut off at the right or squeezed below the width its text needs; the wheel and the
// viewing scale's slider.

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTest>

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
