// The layout dialog on real widgets, offscreen, opened over the executing stand-in host: every
// control of the dialog is there, and at the window's smallest size and larger ones, in every unit
// and for every edge type, it is laid out for a person (nothing outside the window, cut or over
// another, no key instead of a word, the lengths shown whole); the preview takes what the window
// grows by.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>
#include <vector>

#include "laid_out_check.h"
#include "layout_ui_qt_fixture.h"
#include "shipped_canvas_menu.h"
#include "ui/drawing_view.h"
#include "ui/popup_button.h"

namespace layout {
namespace {

using Dialog = LayoutUI_v200;
using qttest::LayoutDialogOnQt;

// The lookup matches both the object name and the class, so a widget with the right name but
// another kind counts as absent. EXPECT lets the loop go on, so one run reports each absent name.
template <typename Kind>
void expectControls(QWidget* window, const std::vector<const char*>& names) {
    for (const char* name : names) {
        EXPECT_NE(window->findChild<Kind*>(name), nullptr) << name;
    }
}

// Looks the controls up by kind while the dialog is up, then checks the window title and that the
// Exec button is the default one, which Return presses.
TEST(QtLayoutDialog, HasEveryControlOfItsKind) {
    LayoutDialogOnQt d;
    d.run([](QWidget* window) {
        expectControls<QLabel>(
            window, {Dialog::kUnitListStr, Dialog::kImageSizetStr, Dialog::kInImageSizetStr,
                     Dialog::kOutImageSizetStr, Dialog::kImageDpitStr, Dialog::kInImageSizeStr,
                     Dialog::kOutImageSizeStr, Dialog::kImageDpiStr, Dialog::kCanvasSizetStr,
                     Dialog::kCanvasSizeStr, Dialog::kCanvasEdgetStr, Dialog::kCanvasEdgeUnit,
                     Dialog::kCanvasEdgePixels, Dialog::kCanvasBleedUnit,
                     Dialog::kCanvasBleedPixels, Dialog::kCanvasTypeOfEdgetStr});
        expectControls<ui::PopUpButton>(
            window, {Dialog::kUnitList, Dialog::kCanvasSizeList, Dialog::kCanvasEdgeList,
                     Dialog::kCanvasTypeOfEdge});
        expectControls<QLineEdit>(window, {Dialog::kCanvasEdgeStr, Dialog::kCanvasBleedStr});
        expectControls<QCheckBox>(window,
                                  {Dialog::kCanvasBleedtBtn, Dialog::kCanvasRegistrationMark});
        expectControls<QPushButton>(
            window, {Dialog::kCanvasSizeBtn, Dialog::kCanvasColorOfEdge, Dialog::kDefaultBtn,
                     Dialog::kCancelBtn, Dialog::kExecBtn, Dialog::kHelpBtn});
        expectControls<ui::DrawingView>(window, {Dialog::kPreviewArea});
        EXPECT_EQ(window->windowTitle().toStdString(), "Stratoline Layout Plug-In");
        EXPECT_TRUE(window->findChild<QPushButton*>(Dialog::kExecBtn)->isDefault());
    });
}

// Walks through both window sizes, three units and each edge type, which makes six layouts per
// edge type. Choices are made through the menus, so the dialog's own actions refresh the texts
// before each check, and the state left by one combination carries over into the next.
TEST(QtLayoutDialog, NothingIsCutOrCoveredInAnyUnitOrEdgeTypeAtAnySize) {
    LayoutDialogOnQt d;
    d.run([&d](QWidget* window) {
        const QSize smallest = window->minimumSize();
        EXPECT_EQ(smallest, QSize(810, 596));
        for (const QSize size : {smallest, QSize(1100, 760)}) {
            window->resize(size);
            d.settle();
            // Fixed for the whole inner walk so that the longest size text has to fit in each unit
            // and edge type.
            d.choose(Dialog::kCanvasSizeList, uitest::kCanvas30x40);
            for (int unit = 0; unit < 3; ++unit) {
                d.choose(Dialog::kUnitList, unit);
                for (int edge = 0; edge < kEdgeTypeCount; ++edge) {
                    d.choose(Dialog::kCanvasTypeOfEdge, edge);
                    // Names the combination in any failure below, for example "1100 unit 2 edge
                    // 0".
                    SCOPED_TRACE(std::to_string(size.width()) + " unit " + std::to_string(unit) +
                                 " edge " + std::to_string(edge));
                    // Keys of the string table start with this prefix, so a visible text
                    // containing it was never looked up.
                    dialogs_qt_test::expectLaidOutForAPerson(window, {"STR_"});
                    qttest::expectNumbersShownWhole(window);
                }
            }
        }
    });
}

// Compares the preview and one control of the settings column before and after the window grows by
// 300 by 200. A preview of 400 by 380, for instance, must become 700 by 580 while the control
// keeps its width.
TEST(QtLayoutDialog, ThePreviewTakesWhatTheWindowGrowsBy) {
    LayoutDialogOnQt d;
    d.run([&d](QWidget* window) {
        auto* preview = window->findChild<QWidget*>(Dialog::kPreviewArea);
        auto* controls = window->findChild<QWidget*>(Dialog::kCanvasSizeList);
        window->resize(window->minimumSize());
        // The new geometry has to be laid out before it is measured; without this the sizes could
        // be those from before the resize.
        d.settle();
        const QSize before = preview->size();
        const int controlsWidth = controls->width();
        window->resize(window->minimumSize() + QSize(300, 200));
        d.settle();
        EXPECT_EQ(preview->size(), before + QSize(300, 200));
        EXPECT_EQ(controls->width(), controlsWidth);
        // The floor applies to the preview at the window's smallest size, which is why the saved
        // size is tested and not the current one.
        EXPECT_GE(before.width(), 360);
        EXPECT_GE(before.height(), 360);
    });
}

}  // namespace
}  // namespace layout
