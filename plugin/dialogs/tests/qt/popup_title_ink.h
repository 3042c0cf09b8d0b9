// A closed pop-up button's title as drawn, for the screenshot tests: where its pixels lie, and
// whether it ends in an ellipsis inside the button's field; and a custom paper's name as long as
// such names go, which the paper buttons list.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "qt/table_cell_pixels.h"
#include "ui/popup_button.h"

namespace dialogs_qt_test {

/// A custom paper's name of the longest length a name may have, 63 bytes.
inline constexpr char kLongestPaperName[] =
    "Exhibition proofs for the north gallery, hall B, wall 3 (left)X";
static_assert(sizeof(kLongestPaperName) == 63 + 1);

/// Where a closed pop-up button writes its title: the pixels that differ from the same button
/// painted without one.
class PopUpTitleInk {
  public:
    explicit PopUpTitleInk(ui::PopUpButton* popUp) : shown_(picture(popUp)) {
        const int selected = popUp->selected();
        popUp->select(-1);
        empty_ = picture(popUp);
        popUp->select(selected);
    }

    /// The smallest rectangle around the title's pixels in `area`; empty when there are none.
    QRect within(const QRect& area) const {
        QRect ink;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (qttest::colourDistance(shown_.pixelColor(x, y), empty_.pixelColor(x, y)) >
                    qttest::kSameColour) {
                    ink |= QRect(x, y, 1, 1);
                }
            }
        }
        return ink;
    }

  private:
    static QImage picture(QWidget* widget) {
        return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    QImage shown_;
    QImage empty_;
};

/// Fails unless the closed pop-up button shows its title inside the field beside its arrow, cut
/// short: ending in an ellipsis, three dots on the baseline that reach no glyph's full height.
inline void expectTitleCutShortInItsField(ui::PopUpButton* popUp) {
    SCOPED_TRACE(popUp->objectName().toStdString());
    QStyleOptionComboBox option;
    option.initFrom(popUp);
    const QRect field = popUp->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, popUp);
    const PopUpTitleInk title(popUp);
    const QRect ink = title.within(popUp->rect());
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(field.contains(ink)) << "the title runs out of its field";
    const int ellipsisWidth =
        popUp->fontMetrics().tightBoundingRect(QStringLiteral("\u2026")).width();
    const QRect end =
        title.within(QRect(ink.right() - ellipsisWidth + 1, 0, ellipsisWidth, popUp->height()));
    constexpr int kDotsAtMost = 3;  // the dots reach a third of the glyphs' height at most
    EXPECT_LT(end.height() * kDotsAtMost, ink.height()) << "the title ends in no ellipsis";
}

}  // namespace dialogs_qt_test
