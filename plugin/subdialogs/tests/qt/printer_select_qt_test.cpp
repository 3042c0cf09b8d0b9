// The printer selection and the image information on their own layouts, offscreen, with the
// plug-in's English texts: the user chooses a printer from the pop-up's menu, Return takes the
// default button, Escape cancels, Tab walks the controls; the image's size reads in the English
// units.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "printers/make_printer_list.h"
#include "sub_dialog_qt_fixture.h"
#include "subdialogs/input_image_info.h"
#include "subdialogs/printer_select.h"
#include "ui/picture_view.h"
#include "ui/popup_button.h"

namespace {

using subdialogs::kInputImageInfo;
using subdialogs::kPrinterSelect;
using subdialogs_qt_test::child;
using subdialogs_qt_test::kMainWindow;
using subdialogs_qt_test::labelText;
using subdialogs_qt_test::QtSubDialogTest;

// Fixture for the printer pop-up: it swaps the printer list for two fixed entries, so the tests
// don't depend on what the machine has installed. Members are built in the order declared, so the
// list stands replaced before the dialog is made; keep `source_` before `override_`, which is
// initialised from it, and `dialog` last.
class QtPrinterSelect : public QtSubDialogTest {
  protected:
    // Both entries share the model name and the number 7440 and differ just in pop-up name and
    // connection, so a test can tell from those two which one was taken.
    const subdialogs::PrinterListSource source_{[](MenuDataArray array, const char*) {
        KMenu::AddMenuData2(array, "Desk Printer", "SL-7440", "SL-7440", 7440, kConnectUsb, 1);
        KMenu::AddMenuData2(array, "Studio", "SL-7440", "SL-7440", 7440, kConnectIp, 1);
        return 0;
    }};
    seam::ScopedOverride<subdialogs::PrinterListSource> override_{subdialogs::printerListSource(),
                                                                  source_};
    kPrinterSelect dialog{d.port};
};

TEST_F(QtPrinterSelect, TheUsersChoiceFromTheMenuIsTakenByReturn) {
    // Set up before the dialog is shown: the checks run while it is up, and the Return at their
    // end lets `showPrinterSelect` come back.
    whenUp([](QDialog* window) {
        EXPECT_EQ(window->windowTitle(), "Select Printer");
        EXPECT_EQ(labelText(window, kPrinterSelect::kPrinterSelectTitle), "Printer:");
        EXPECT_EQ(labelText(window, kPrinterSelect::kPrinterOutputTitle), "Connection:");
        // No pop-up name is passed in, so the first entry, on USB, is the one shown.
        EXPECT_EQ(labelText(window, kPrinterSelect::kPrinterOutputText), "USB");
        auto* popUp = child<ui::PopUpButton>(window, kPrinterSelect::kPrinterSelectPopup);
        QMenu* menu = popUp->openMenu();
        ASSERT_EQ(menu->actions().size(), 2);
        QAction* studio = menu->actions().at(1);
        EXPECT_EQ(studio->text(), "Studio");
        // `actionGeometry` is in the menu's own coordinates, as the click's position must be.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(studio).center());
        // The connection follows the choice at once, before Return confirms it.
        EXPECT_EQ(labelText(window, kPrinterSelect::kPrinterOutputText), "Network (LPR)");
        QTest::keyClick(window, Qt::Key_Return);
    });
    EXPECT_TRUE(dialog.showPrinterSelect(d.strings, "SL-7440", std::nullopt));
    EXPECT_EQ(dialog.getPrinterPopupName(), "Studio");
    // The stored name of the connection, not the text the label shows for it.
    EXPECT_EQ(dialog.getConnectionTypeName(), "WQS_LPR");
    d.settle();
    EXPECT_EQ(d.port.keyWindow(), kMainWindow);
}

TEST_F(QtPrinterSelect, EscapeCancelsAndTabWalksTheControls) {
    whenUp([](QDialog* window) {
        auto* popUp = child<ui::PopUpButton>(window, kPrinterSelect::kPrinterSelectPopup);
        auto* cancel = child<QPushButton>(window, subdialogs::kCancelButton);
        auto* ok = child<QPushButton>(window, subdialogs::kOkButton);
        EXPECT_TRUE(ok->isDefault());
        popUp->setFocus();
        // The walk starts at the pop-up and must come back to it: Cancel, OK, pop-up. Each Tab
        // goes to the widget that holds the focus at that moment.
        for (QWidget* next : {static_cast<QWidget*>(cancel), static_cast<QWidget*>(ok),
                              static_cast<QWidget*>(popUp)}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), next);
        }
        QTest::keyClick(window, Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog.showPrinterSelect(d.strings, "SL-7440", "Studio"));
    // The name passed in stands after a cancel, though it is the list's second entry.
    EXPECT_EQ(dialog.getPrinterPopupName(), "Studio");
}

class QtInputImageInfo : public QtSubDialogTest {
  protected:
    QtInputImageInfo() {
        image.width = 3000;
        image.height = 2000;
        image.imageHRes = image.imageVRes = 300;
        // No other field set here holds 16, the depth the test expects to read; a preview row
        // takes 2 x 3 = 6 bytes.
        image.bytesPerRow = 16;
        image.colorSpaceName = "sRGB IEC61966-2.1";
        image.previewWidth = 2;
        image.previewHeight = 1;
        // Two RGB pixels of three bytes: red on the left, blue on the right.
        image.previewData = {200, 40, 40, 40, 40, 200};
    }
    ExportImageData image;
    kCommonDataClass_ZORVEX_common_V600_PS model;
    kInputImageInfo dialog{d.port};
};

TEST_F(QtInputImageInfo, ShowsTheImageInEnglishAndClosesByKey) {
    struct Case {
        std::uint16_t unit;
        const char* size;
        Qt::Key key;
    };
    // 3000 pixels at 300 ppi are 10 in or 254.0 mm; 2000 are 6.666... in, expected cut to 6.66 and
    // not rounded up, or 169.3 mm. Each unit is paired with another closing key, so both keys are
    // tried.
    const Case cases[] = {
        {2, "Width 254.0 mm × Height 169.3 mm", Qt::Key_Return},
        {4, "Width 10.00 in × Height 6.66 in", Qt::Key_Escape},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.size);
        model.setUnit(each.unit);
        // Proves that the checks ran: without it, a dialog that never came up would pass.
        bool shown = false;
        whenUp([&](QDialog* window) {
            shown = true;
            EXPECT_EQ(window->windowTitle(), "Image Information");
            EXPECT_EQ(labelText(window, kInputImageInfo::kImageSize), each.size);
            EXPECT_EQ(labelText(window, kInputImageInfo::kImageResolution), "300 ppi");
            EXPECT_EQ(labelText(window, kInputImageInfo::kImageBit), "16 bits per channel");
            EXPECT_EQ(labelText(window, kInputImageInfo::kImageColorSpace), "sRGB IEC61966-2.1");
            EXPECT_EQ(child<QPushButton>(window, subdialogs::kOkButton)->text(), "Close");
            // The thumbnail fills the view's width less its inset, in the preview's colours.
            const QImage drawn =
                window->findChild<ui::PictureView*>(kInputImageInfo::kImageView)->grab().toImage();
            // A quarter and three quarters across are the middles of the two pixels' halves, away
            // from the seam, where scaling may blend the colours, and from the inset.
            EXPECT_EQ(drawn.pixelColor(drawn.width() / 4, drawn.height() / 2), QColor(200, 40, 40));
            EXPECT_EQ(drawn.pixelColor(drawn.width() * 3 / 4, drawn.height() / 2),
                      QColor(40, 40, 200));
            QTest::keyClick(window, each.key);
        });
        // The same dialog object is shown again on the second pass, so it must open afresh after
        // being closed.
        dialog.show(d.strings, &model, image);
        EXPECT_TRUE(shown);
        EXPECT_FALSE(d.port.isVisible(kInputImageInfo::kLayout));
        d.settle();
        EXPECT_EQ(d.port.keyWindow(), kMainWindow);
    }
}

}  // namespace
