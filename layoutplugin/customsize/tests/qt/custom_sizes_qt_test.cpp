// The custom canvas-size dialog on real widgets, offscreen: a size typed and added with the
// keyboard and the mouse, a user's size deleted after the question, the unit's radio buttons, the
// aspect lock and Return in a field, the window laid out for a person in either unit, and the size
// list's cells probed as pixels: the padlock and the names beside it, and the texts' colours.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <string>
#include <vector>

#include "custom_sizes_qt_fixture.h"
#include "qt/table_cell_pixels.h"

namespace layout {
namespace {

using customtest::child;
using customtest::QtCustomSizes;
using customtest::userNames;
using Dialog = CustomPaperSetting;

void typeInto(QWidget* window, const char* field, const QString& text) {
    auto* edit = child<QLineEdit>(window, field);
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

void press(QWidget* window, const char* button) {
    QTest::mouseClick(child<QAbstractButton>(window, button), Qt::LeftButton);
}

QString shownCell(QWidget* window, int row, int column) {
    auto* table = child<QTableView>(window, Dialog::kSizeListView);
    return table->model()->index(row, column).data().toString();
}

TEST(QtCustomSizes, AddsATypedSizeAndDeletesAUsersSizeAfterTheQuestion) {
    QtCustomSizes t;
    t.settings.unit = kDisplayMillimetres;
    t.run(0, [&](QWidget* window) {
        auto* table = child<QTableView>(window, Dialog::kSizeListView);
        EXPECT_EQ(table->model()->rowCount(), 6);
        EXPECT_EQ(shownCell(window, 0, 0), "Size of the image");
        EXPECT_EQ(shownCell(window, 0, 1), "254.0 x 169.3");
        EXPECT_FALSE(table->model()->index(0, 0).data(Qt::DecorationRole).isNull())
            << "the padlock of a size that stays";
        EXPECT_FALSE(child<QPushButton>(window, Dialog::kDeleteButton)->isEnabled());

        typeInto(window, Dialog::kNameField, "Studio 50 x 70");
        typeInto(window, Dialog::kWidthField, "500");
        typeInto(window, Dialog::kHeightField, "700");
        press(window, Dialog::kAddButton);
        EXPECT_EQ(table->model()->rowCount(), 7);
        EXPECT_EQ(table->currentIndex().row(), 6);
        EXPECT_EQ(shownCell(window, 6, 0), "Studio 50 x 70");
        EXPECT_EQ(shownCell(window, 6, 1), "500.0 x 700.0");

        // The user's first size, then Yes to the question.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(3, 0)).center());
        EXPECT_TRUE(child<QPushButton>(window, Dialog::kDeleteButton)->isEnabled());
        dialogs_qt_test::whenModalAppears(
            [](QWidget* alert) { static_cast<QMessageBox*>(alert)->buttons().front()->click(); });
        press(window, Dialog::kDeleteButton);
        EXPECT_EQ(table->model()->rowCount(), 6);
        press(window, Dialog::kCloseButton);
    });
    EXPECT_EQ(userNames(t.lists),
              (std::vector<std::string>{"Square 40 cm", "Panorama 24 in", "Studio 50 x 70"}));
    EXPECT_DOUBLE_EQ(t.lists.CustomCanvasData[2].Vertical, 700.0);
}

TEST(QtCustomSizes, TheUnitButtonsReExpressTheSizeAndTheWindowStaysLaidOut) {
    QtCustomSizes t;
    t.settings.unit = kDisplayMillimetres;
    t.run(0, [&](QWidget* window) {
        EXPECT_TRUE(child<QRadioButton>(window, Dialog::kUnitMm)->isChecked());
        qttest::expectLaidOutForAPerson(window);
        QTest::mouseClick(child<QRadioButton>(window, Dialog::kUnitInch), Qt::LeftButton);
        EXPECT_EQ(child<QLineEdit>(window, Dialog::kWidthField)->text(), "10.00");
        EXPECT_EQ(child<QLabel>(window, Dialog::kHeightRange)->text(),
                  "in (3.94 to 100.00 for sizes you add)");
        EXPECT_EQ(shownCell(window, 5, 1), "24.00 x 48.00");
        qttest::expectLaidOutForAPerson(window);
        // The lock ties the height to the typed width.
        QTest::mouseClick(child<QCheckBox>(window, Dialog::kAspectRatio), Qt::LeftButton);
        typeInto(window, Dialog::kWidthField, "30");
        EXPECT_EQ(child<QLineEdit>(window, Dialog::kHeightField)->text(), "20.00");
        // Return ends the typing and leaves the window open.
        QTest::keyClick(child<QLineEdit>(window, Dialog::kWidthField), Qt::Key_Return);
        EXPECT_TRUE(window->isVisible());
        press(window, Dialog::kCloseButton);
    });
    EXPECT_TRUE(t.settings.ASPECT_RATIO);
}

TEST(QtCustomSizes, SizeListDrawsNamesAfterTheirPadlockInTheColourOfTheirRow) {
    constexpr int kShippedRow = 1;
    constexpr int kUsersRow = 4;
    constexpr int kNameColumn = 0;
    constexpr int kSizeColumn = 1;
    constexpr int kIconSide = 16;
    constexpr int kIconMargin = 3;
    constexpr int kTextAfterIcon = kIconMargin + kIconSide + kIconMargin;
    constexpr int kInkTolerance = 40;  // the darkest pixel of a glyph, smoothed at its edges
    namespace pixels = ::qttest;
    QtCustomSizes t;
    t.run(0, [&](QWidget* window) {
        auto* table = child<QTableView>(window, Dialog::kSizeListView);
        window->activateWindow();
        QCoreApplication::processEvents();
        table->selectRow(kUsersRow);
        table->setFocus();
        QImage cells = pixels::paintedCells(table);
        const QPalette& palette = table->palette();

        // The padlock at the frame's top left, 3 points in, at its own 16 x 16 points; the name
        // 3 points after it, and the size over its whole frame.
        const QRect shipped = pixels::cellFrame(table, kShippedRow, kNameColumn);
        const QColor ground = pixels::cellGround(cells, table, kShippedRow, kNameColumn);
        const auto padlock =
            table->model()->index(kShippedRow, kNameColumn).data(Qt::DecorationRole).value<QIcon>();
        EXPECT_GE(shipped.height(), kIconSide) << "a row with room for its padlock";
        EXPECT_TRUE(pixels::showsIcon(
            cells, QRect(shipped.x() + kIconMargin, shipped.y(), kIconSide, kIconSide), padlock,
            ground));
        const QRect name =
            pixels::markedArea(cells, shipped.adjusted(kIconMargin + kIconSide, 0, 0, 0), ground);
        EXPECT_GE(name.left(), shipped.x() + kTextAfterIcon);
        EXPECT_LE(name.left(), shipped.x() + kTextAfterIcon + kIconMargin);
        EXPECT_LT(pixels::colourDistance(pixels::inkIn(cells, name, ground),
                                         palette.color(QPalette::Text)),
                  kInkTolerance);
        const QRect size = pixels::cellFrame(table, kShippedRow, kSizeColumn);
        EXPECT_LE(pixels::markedArea(cells, size, ground).left(), size.x() + kIconMargin);

        // The selected row writes on the selection's colour while the list has the focus, and
        // in the usual text colour once the focus is elsewhere.
        const QRect users = pixels::cellFrame(table, kUsersRow, kNameColumn);
        EXPECT_LT(pixels::colourDistance(
                      pixels::inkIn(cells, users,
                                    pixels::cellGround(cells, table, kUsersRow, kNameColumn)),
                      palette.color(QPalette::Active, QPalette::HighlightedText)),
                  kInkTolerance);
        child<QLineEdit>(window, Dialog::kNameField)->setFocus();
        cells = pixels::paintedCells(table);
        EXPECT_LT(pixels::colourDistance(
                      pixels::inkIn(cells, users,
                                    pixels::cellGround(cells, table, kUsersRow, kNameColumn)),
                      palette.color(QPalette::Active, QPalette::Text)),
                  kInkTolerance);
        press(window, Dialog::kCloseButton);
    });
}

}  // namespace
}  // namespace layout
