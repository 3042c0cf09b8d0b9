// What the custom canvas-size dialog's tests on real widgets share: the dialog opened on the
// staged bundle with the photograph and the lists of the scripted tests, the acts of a test run
// once its window is up, and the look of a window a person reads.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <functional>
#include <vector>

#include "custom_sizes_fixture.h"
#include "customsize/custom_paper_setting.h"
#include "layout_qt_fixture.h"
#include "qt_fixture.h"

namespace layout::customtest {

struct QtCustomSizes {
    /// Runs the dialog with row `select` chosen; `user` acts on its window once it is up and
    /// closes it.
    void run(int32_t select, const std::function<void(QWidget*)>& user) {
        dialogs_qt_test::whenModalAppears(user);
        CustomPaperSetting dialog(context);
        dialog.showDlg(select, &document, &settings, &lists);
        dialog.listArrayTerminate();
    }

    qttest::LayoutQtDialogs d;
    LayoutContext context{d.port, d.strings, d.bundle->path(), ""};
    PEGettingDocumentInfoStr document = photograph();
    UICanvasSettingsStr settings{};
    XMLFileDataInfoStr lists = canvasLists({canvasSize(0, "Gallery wall", 600.0, 900.0),
                                            canvasSize(0, "Square 40 cm", 400.0, 400.0),
                                            canvasSize(0, "Panorama 24 in", 609.6, 1219.2)});
};

template <typename Widget>
Widget* child(QWidget* window, const char* name) {
    return window->findChild<Widget*>(name);
}

/// Every shown control lies inside the window, is as wide and high as it needs, overlaps no other
/// and shows words, not string-table keys; so do the window's title and its boxes' titles.
inline void expectLaidOutForAPerson(QWidget* window) {
    const auto isKey = [](const QString& text) { return text.startsWith("STR_"); };
    EXPECT_FALSE(isKey(window->windowTitle()));
    std::vector<QWidget*> shown;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QLabel*>(widget) != nullptr ||
                             qobject_cast<QAbstractButton*>(widget) != nullptr ||
                             qobject_cast<QLineEdit*>(widget) != nullptr ||
                             qobject_cast<QTableView*>(widget) != nullptr;
        if (control && widget->isVisibleTo(window) && widget->parentWidget() != nullptr &&
            qobject_cast<QTableView*>(widget->parentWidget()->parentWidget()) == nullptr) {
            shown.push_back(widget);
        }
    }
    const auto placed = [window](QWidget* control) {
        return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
    };
    for (QWidget* control : shown) {
        const std::string name = control->objectName().toStdString();
        EXPECT_TRUE(window->rect().contains(placed(control))) << name;
        EXPECT_GE(control->width(), control->minimumSizeHint().width()) << name;
        EXPECT_GE(control->height(), control->minimumSizeHint().height()) << name;
        for (QWidget* other : shown) {
            if (other != control && !control->isAncestorOf(other) &&
                !other->isAncestorOf(control)) {
                EXPECT_FALSE(placed(control).intersects(placed(other)))
                    << name << " and " << other->objectName().toStdString();
            }
        }
        if (auto* label = qobject_cast<QLabel*>(control)) {
            EXPECT_FALSE(isKey(label->text())) << name;
            EXPECT_GE(control->width(), control->sizeHint().width()) << name << " is cut";
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            EXPECT_FALSE(isKey(button->text())) << name;
            EXPECT_GE(control->width(), control->sizeHint().width()) << name << " is cut";
        }
    }
    for (QGroupBox* box : window->findChildren<QGroupBox*>()) {
        EXPECT_FALSE(isKey(box->title())) << box->objectName().toStdString();
    }
}

}  // namespace layout::customtest
