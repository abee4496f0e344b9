// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "message_dialog.h"

#include <QPointer>

namespace kerf {

// open() makes the box window-modal over parent, and the call returns before the operator answers.
QMessageBox* show_message(QWidget* parent, QMessageBox::Icon kind, const QString& text,
                          QMessageBox::StandardButtons buttons, DialogCallback on_close) {
    auto* box = new QMessageBox(kind, QStringLiteral("Kerfplanner"), text, buttons, parent);
    box->setObjectName(QStringLiteral("MessageDialog"));
    // The box deletes itself once closed, so the returned pointer must not be kept past its
    // closing.
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The box is the connection's context, so the lambda goes away with the box. If the box closes
    // with no button clicked, the callback gets NoButton.
    QObject::connect(box, &QMessageBox::finished, box, [box, on_close = std::move(on_close)] {
        if (!on_close) return;
        QAbstractButton* clicked = box->clickedButton();
        on_close(clicked ? box->standardButton(clicked) : QMessageBox::NoButton);
    });
    box->open();
    return box;
}

}  // namespace kerf
