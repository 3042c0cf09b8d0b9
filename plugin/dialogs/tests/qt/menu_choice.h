// Choosing from a pop-up button's menu with the mouse in the Qt tests.
#pragma once

#include <gtest/gtest.h>

#include <QMenu>
#include <QString>
#include <QTest>

#include "ui/popup_button.h"

namespace dialogs_qt_test {

/// Chooses the item titled `title` from the pop-up's menu with the mouse.
inline void chooseFromMenu(ui::PopUpButton* popUp, const QString& title) {
    QMenu* menu = popUp->openMenu();
    for (QAction* action : menu->actions()) {
        if (action->text() == title) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            return;
        }
    }
    ADD_FAILURE() << "no item " << title.toStdString();
}

}  // namespace dialogs_qt_test
