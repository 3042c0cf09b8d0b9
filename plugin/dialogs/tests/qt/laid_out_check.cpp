/*
 * Checks a window's look by walking its child widgets and comparing sizes, places and texts with
 * googletest expectations. Both window checks leave out widgets that are not shown in the window
 * or that belong to a table or spin box, and map the rest into the window's coordinates, so that
 * widgets at different depths can be compared. One check works on known kinds of control, compares
 * them pair by pair and reads their texts; the other takes widgets of whatever kind and looks into
 * tab bars. Sizes are read as they stand, so the window must be laid out before either is called.
 */
#include "laid_out_check.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableView>
#include <string>
#include <vector>

#include "ui/drawing_view.h"
#include "ui/picture_view.h"
#include "ui/popup_button.h"

namespace dialogs_qt_test {
namespace {

// Check boxes and radio buttons come in as QAbstractButton. The ui types go through dynamic_cast,
// which works whether or not a class declares Q_OBJECT; qobject_cast needs that macro.
bool isControl(QWidget* widget) {
    return qobject_cast<QLabel*>(widget) != nullptr ||
           qobject_cast<QAbstractButton*>(widget) != nullptr ||
           qobject_cast<QLineEdit*>(widget) != nullptr ||
           qobject_cast<QTableView*>(widget) != nullptr ||
           qobject_cast<QProgressBar*>(widget) != nullptr ||
           dynamic_cast<ui::PopUpButton*>(widget) != nullptr ||
           dynamic_cast<ui::PictureView*>(widget) != nullptr ||
           dynamic_cast<ui::DrawingView*>(widget) != nullptr;
}

// A table's own parts (its cell editors and headers) are the table's business, and a spin box's
// field is the spin box's.
template <typename Whole>
bool isPartOfA(QWidget* widget) {
    // Starts at the parent, so a table or spin box is no part of itself and is still checked as a
    // whole.
    for (QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (qobject_cast<Whole*>(up) != nullptr) {
            return true;
        }
    }
    return false;
}
bool isPartOfAWhole(QWidget* widget) {
    return isPartOfA<QTableView>(widget) || isPartOfA<QAbstractSpinBox>(widget);
}

// Fields and tables scroll what does not fit, so they may be narrower than they ask to be.
bool scrollsItsContents(QWidget* control) {
    return qobject_cast<QLineEdit*>(control) != nullptr ||
           qobject_cast<QTableView*>(control) != nullptr;
}

std::vector<QWidget*> shownControls(QWidget* window) {
    std::vector<QWidget*> controls;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // isVisibleTo asks whether the widget would show if the window did, so the window need not
        // be on screen, and controls on an unselected tab page drop out.
        if (isControl(widget) && widget->isVisibleTo(window) && !isPartOfAWhole(widget)) {
            controls.push_back(widget);
        }
    }
    return controls;
}

QRect placedIn(QWidget* window, QWidget* control) {
    // mapTo needs the window to be an ancestor of the control, which holds for what findChildren
    // returns.
    return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
}

void expectShowsNoKey(QWidget* control, const QStringList& keyPrefixes) {
    const std::string name = control->objectName().toStdString();
    QStringList texts;
    if (auto* label = qobject_cast<QLabel*>(control)) {
        texts << label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        texts << button->text();
    } else if (auto* popUp = dynamic_cast<ui::PopUpButton*>(control)) {
        // A pop-up's titles come from its item list, so no menu has to be opened. Fields, tables
        // and other kinds add no text and pass.
        for (const ui::MenuItem& item : popUp->items()) {
            texts << QString::fromStdString(item.title);
        }
    }
    for (const QString& text : texts) {
        EXPECT_FALSE(isStringKey(text, keyPrefixes)) << name << ": " << text.toStdString();
    }
}

}  // namespace

bool isStringKey(const QString& text, const QStringList& keyPrefixes) {
    for (const QString& prefix : keyPrefixes) {
        // The prefix is escaped so that its characters match literally, and the anchors make the
        // whole text count. With "STR_", "STR_OK_2" is a key, while "STR_" alone and "STR_Ok" are
        // not.
        const QRegularExpression key("^" + QRegularExpression::escape(prefix) + "[A-Z0-9_]+$");
        if (key.match(text).hasMatch()) {
            return true;
        }
    }
    return false;
}

void expectLaidOutForAPerson(QWidget* window, const QStringList& keyPrefixes) {
    EXPECT_FALSE(isStringKey(window->windowTitle(), keyPrefixes))
        << window->windowTitle().toStdString();
    const std::vector<QWidget*> shown = shownControls(window);
    for (QWidget* control : shown) {
        const std::string name = control->objectName().toStdString();
        const QRect place = placedIn(window, control);
        EXPECT_TRUE(window->rect().contains(place)) << name;
        EXPECT_GE(control->width(), control->minimumSizeHint().width()) << name;
        EXPECT_GE(control->height(), control->minimumSizeHint().height()) << name;
        if (!scrollsItsContents(control)) {
            EXPECT_GE(control->width(), control->sizeHint().width()) << name << " is cut";
        }
        // Each pair is met from both sides, so one overlap is reported twice. A control inside
        // another is passed over, since it must lie on its parent. Neighbours that only touch
        // pass: one 10 wide at x 0 ends at 9, the next starts at 10.
        for (QWidget* other : shown) {
            if (other != control && !control->isAncestorOf(other) &&
                !other->isAncestorOf(control)) {
                EXPECT_FALSE(place.intersects(placedIn(window, other)))
                    << name << " and " << other->objectName().toStdString();
            }
        }
        expectShowsNoKey(control, keyPrefixes);
    }
    // Group boxes are not among the controls gathered above, so their titles need a walk of their
    // own, which takes in hidden boxes too.
    for (QGroupBox* box : window->findChildren<QGroupBox*>()) {
        EXPECT_FALSE(isStringKey(box->title(), keyPrefixes)) << box->title().toStdString();
    }
}

namespace {

// A tab bar that cannot scroll squeezes its tabs, and cuts the last, when they do not fit.
void expectEveryTabWhole(QTabBar* tabs) {
    EXPECT_GE(tabs->width(), tabs->sizeHint().width()) << "the tabs are squeezed";
    for (int index = 0; index < tabs->count(); ++index) {
        // tabRect and rect are both in the bar's own coordinates, so nothing is mapped here.
        EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(index)))
            << tabs->tabText(index).toStdString() << " tab is cut";
    }
}

}  // namespace

void expectEveryWidgetWhole(QWidget* window) {
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Menus and other windows of their own lie where they like.
        if (widget->isWindow() || !widget->isVisibleTo(window) || isPartOfAWhole(widget)) {
            continue;
        }
        const std::string name = widget->objectName().toStdString();
        // Overlaps are not compared here, because containers lie under their contents by design.
        EXPECT_TRUE(window->rect().contains(placedIn(window, widget))) << name;
        if (qobject_cast<QAbstractSpinBox*>(widget) == nullptr) {
            EXPECT_GE(widget->width(), widget->minimumSizeHint().width()) << name;
            EXPECT_GE(widget->height(), widget->minimumSizeHint().height()) << name;
        }
        // A tab view's bar is a child widget of the view, so the recursive search reaches it
        // without naming the view.
        if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            expectEveryTabWhole(tabs);
        }
    }
}

}  // namespace dialogs_qt_test
