// The list cells' layout: the icon at the margin, the text 22 points in beside an icon and 3
// without, text-only cells over the whole frame, and the text colour by state.
#include "history_lists/list_cells.h"

#include <gtest/gtest.h>

namespace {

using namespace history_lists;

// The origin is not zero, so a layout that forgets to add the frame's x or y fails the cases
// below.
constexpr ui::Rect kFrame{10, 20, 200, 17};

TEST(ListCells, IconAndTextTakeTheirPlacesInTheFrame) {
    struct Case {
        const char* name;
        ListCell cell;
        ui::TableCell value;
        std::optional<ui::Rect> icon;
        std::optional<ui::Rect> text;
        CellFont font;
    };
    // With a 16-point icon the icon is at 10 + 3 = 13, and the text at 10 + 22 = 32 with 200 - 22
    // = 178 points left. Without a picture the text starts at 13 and has 197. A cell kind without
    // an icon keeps the whole frame even when the value names a picture.
    const Case cases[] = {
        {"favourite with icon",
         favoriteIconedCell,
         {"Studio", "mark.tiff"},
         ui::Rect{13, 20, 16, 16},
         ui::Rect{32, 20, 178, 17},
         CellFont::smallSystem},
        {"favourite without icon",
         favoriteIconedCell,
         {"Studio", ""},
         std::nullopt,
         ui::Rect{13, 20, 197, 17},
         CellFont::smallSystem},
        {"paper with icon",
         IconedCell,
         {"A4", "paper.tiff"},
         ui::Rect{13, 20, 16, 16},
         ui::Rect{32, 20, 178, 17},
         CellFont::textDefault},
        {"paper without icon",
         IconedCell,
         {"A4", ""},
         std::nullopt,
         ui::Rect{13, 20, 197, 17},
         CellFont::textDefault},
        {"job mark: icon only",
         jobIconedCell,
         {"7", "mark2.tiff"},
         ui::Rect{13, 20, 11, 11},
         std::nullopt,
         CellFont::smallSystem},
        {"job mark without icon",
         jobIconedCell,
         {"7", ""},
         std::nullopt,
         std::nullopt,
         CellFont::smallSystem},
        {"favourite text",
         favoriteTextCell,
         {"x.tif", "ignored.tiff"},
         std::nullopt,
         kFrame,
         CellFont::smallSystem},
        {"paper size", textCell, {"210 x 297", ""}, std::nullopt, kFrame, CellFont::textDefault},
        {"no text",
         favoriteIconedCell,
         {"", "mark.tiff"},
         ui::Rect{13, 20, 16, 16},
         std::nullopt,
         CellFont::smallSystem},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CellDrawing drawing = drawInteriorWithFrame(c.cell, c.value, kFrame, CellState{});
        EXPECT_EQ(drawing.icon, c.icon);
        // The picture is reported only together with an icon, so "ignored.tiff" must not turn up
        // for the text-only cell.
        EXPECT_EQ(drawing.picture, c.icon ? c.value.picture : "");
        // Fatal, because the checks below dereference the drawn text whenever one is expected.
        ASSERT_EQ(drawing.text.has_value(), c.text.has_value());
        if (c.text) {
            EXPECT_EQ(drawing.text->rect, *c.text);
            EXPECT_EQ(drawing.text->text, c.value.text);
            EXPECT_EQ(drawing.text->font, c.font);
            EXPECT_EQ(drawing.text->lineBreakMode, kLineBreakTruncatingTail);
        }
    }
}

TEST(ListCells, AColumnNarrowerThanTheIconLeavesNoRoomForText) {
    // The text needs 22 points before it starts and the frame has 12. The text is still returned,
    // with its width held at 0 instead of -10 and its start at 22, beyond the frame's right edge.
    const CellDrawing drawing =
        drawInteriorWithFrame(favoriteIconedCell, {"Studio", "mark.tiff"}, {0, 0, 12, 17}, {});
    ASSERT_TRUE(drawing.text);
    EXPECT_EQ(drawing.text->rect.width, 0);
    EXPECT_EQ(drawing.text->rect.x, 22);
}

TEST(ListCells, TheSelectionColourNeedsTheFocusedTableOfTheKeyWindow) {
    struct Case {
        CellState state;  // first responder, highlighted, key window, enabled
        CellTextColor color;
    };
    // The first two rows meet all three conditions of the selection colours and differ only in
    // being enabled. The last three each lack exactly one condition, which is enough to fall back
    // to the plain colours.
    const Case cases[] = {
        {{true, true, true, true}, CellTextColor::selectedMenuItemText},
        {{true, true, true, false}, CellTextColor::lightGray},
        {{false, false, false, true}, CellTextColor::text},
        {{false, false, false, false}, CellTextColor::gray},
        {{false, true, true, true}, CellTextColor::text},   // the table is not first responder
        {{true, true, false, true}, CellTextColor::text},   // the window is not key
        {{true, false, true, false}, CellTextColor::gray},  // not highlighted
    };
    for (const Case& c : cases) {
        // The value needs a text that is not empty, since otherwise no text is drawn and there is
        // no colour to check.
        const CellDrawing drawing = drawInteriorWithFrame(textCell, {"text", ""}, kFrame, c.state);
        ASSERT_TRUE(drawing.text);
        EXPECT_EQ(drawing.text->color, c.color);
    }
    // The control size is not part of a CellDrawing, so it can only be checked on the cell kinds
    // themselves.
    EXPECT_FALSE(favoriteIconedCell.showsFirstResponder);
    EXPECT_TRUE(favoriteIconedCell.smallControlSize);
    EXPECT_FALSE(IconedCell.smallControlSize);
}

TEST(ListCells, AColumnsDrawerDrawsItsCellAndShowsItsFocusRingOnlyWhereTheCellDoes) {
    for (const ListCell* cell :
         {&favoriteIconedCell, &jobIconedCell, &favoriteTextCell, &IconedCell, &textCell}) {
        const ui::TableCell value{"Studio", "mark.tiff"};
        const CellState state{true, true, true, false};
        // The drawer must give the same result as the direct call for all five kinds, including
        // jobIconedCell, which draws no text, and the two that draw no icon.
        const CellDrawing drawn = drawerOf(*cell)(value, kFrame, state);
        const CellDrawing expected = drawInteriorWithFrame(*cell, value, kFrame, state);
        EXPECT_EQ(drawn.icon, expected.icon);
        EXPECT_EQ(drawn.text.has_value(), expected.text.has_value());
        // favoriteIconedCell is the one kind here that turns the focus ring off, so this fails if
        // the drawer leaves the flag at its default.
        EXPECT_EQ(drawn.showsFirstResponder, cell->showsFirstResponder);
    }
}

}  // namespace
