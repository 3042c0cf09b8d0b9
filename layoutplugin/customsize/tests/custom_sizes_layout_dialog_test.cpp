// The custom canvas-size dialog opened from the layout dialog's canvas-size button: the layout
// dialog's menu follows the user list edited there, and the size chosen before stays chosen.
#include <gtest/gtest.h>

#include "customsize/custom_paper_setting.h"
#include "layout_ui_fixture.h"

namespace layout {
namespace {

using Custom = CustomPaperSetting;
using Layout = LayoutUI_v200;

class CustomSizesFromLayoutDialogTest : public uitest::LayoutDialogTest {
  protected:
    // The title is read from the scripted port's menu, not from the dialog's own fields. A
    // negative selectedItem would become a huge index, so at() throws instead of reading outside
    // the menu.
    std::string chosenCanvasSize() {
        const auto& popUp = port.control(Layout::kWindow, Layout::kCanvasSizeList);
        return popUp.menu.at(static_cast<std::size_t>(popUp.selectedItem)).title;
    }
};

TEST_F(CustomSizesFromLayoutDialogTest, TheMenuFollowsTheEditedListAndKeepsTheChosenSize) {
    LayoutUI_v200& dialog =
        open({userSize("A", 300, 400), userSize("B", 400, 500), userSize("C", 500, 600)});
    // One item stands before the shipped sizes, so A, B and C are at firstUser, firstUser + 1 and
    // firstUser + 2.
    const int firstUser = 1 + dialog.XMLRT.CanvasTempCount;
    choose(Layout::kCanvasSizeList, firstUser + 2);
    ASSERT_EQ(chosenCanvasSize(), "C");

    port.layouts.insert(Custom::kWindow);
    // Set before the click on the canvas-size button, because these acts run while that click has
    // the custom dialog open.
    port.userDuringModalRun = [&] {
        port.clickRow(Custom::kWindow, Custom::kSizeListView, firstUser);
        port.click(Custom::kWindow, Custom::kDeleteButton);  // Yes to the question
        port.setTextByUser(Custom::kWindow, Custom::kNameField, "D");
        port.setTextByUser(Custom::kWindow, Custom::kWidthField, "300");
        port.setTextByUser(Custom::kWindow, Custom::kHeightField, "400");
        port.click(Custom::kWindow, Custom::kAddButton);
        port.click(Custom::kWindow, Custom::kCloseButton);
    };
    port.click(Layout::kWindow, Layout::kCanvasSizeBtn);

    // The deletion's question is the sole alert, so adding D raised none.
    EXPECT_EQ(port.takeAlertMessages(), std::vector<std::string>{text("STR_CREATEPAPER_DEL_INFO")});
    EXPECT_EQ(chosenCanvasSize(), "C");
    // Deleting A moves C up from firstUser + 2 to firstUser + 1, and D takes the last place.
    EXPECT_EQ(dialog.cvuiSet.CANVAS_SIZE_LIST, firstUser + 1);
    EXPECT_EQ(port.control(Layout::kWindow, Layout::kCanvasSizeList).menu.back().title, "D");
    EXPECT_EQ(dialog.XMLRT.CustomCanvasCount, 3);
}

}  // namespace
}  // namespace layout
