// Shows each dialog window on a private X server and writes it as a PNG into the build folder's
// screenshots/ (SCREENSHOT_DIR), for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <filesystem>
#include <memory>

#include "dialogs/alert.h"
#include "dialogs/error_codes.h"
#include "dialogs/progress_window.h"
#include "dialogs/small_views.h"
#include "dialogs/value_controls.h"
#include "qt_fixture.h"
#include "rastercore/progress.h"
#include "screenshot_pictures.h"
#include "screenshot_session.h"
#include "support/missing_environment.h"
#include "ui/popup_button.h"

namespace {

using dialogs_qt_test::QtDialogs;
using dialogs_qt_test::SamplePictures;
using dialogs_qt_test::savePicture;

// A picture's look: size, and whether it holds more than one colour.
void expectVariedPicture(const std::filesystem::path& file, QSize atLeast) {
    // A failed ASSERT in expectPicture leaves only expectPicture, so the image is loaded and
    // tested for null again here before its pixels are read.
    dialogs_qt_test::expectPicture(file, atLeast);
    SCOPED_TRACE(file.string());
    const QImage image(QString::fromStdString(file.string()));
    if (image.isNull()) {
        return;
    }
    // The top-left pixel is the reference. Every third pixel of every third row is compared with
    // it, and both loops stop at the first that differs: in a picture 200 pixels wide, x runs 0,
    // 3, ... 198.
    const QRgb first = image.pixel(0, 0);
    bool varied = false;
    for (int y = 0; y < image.height() && !varied; y += 3) {
        for (int x = 0; x < image.width() && !varied; x += 3) {
            varied = image.pixel(x, y) != first;
        }
    }
    EXPECT_TRUE(varied);
}

// Builds a plain menu item; callers add the submenu, picture and check mark afterwards.
ui::MenuItem item(std::string title, int tag, bool enabled = true) {
    ui::MenuItem made;
    made.title = std::move(title);
    made.tag = tag;
    made.enabled = enabled;
    return made;
}

// The choices: pop-ups (the media menu's categories with submenus, the medium marked with its
// caution picture), radio matrices with a disabled cell, a check box, grey and black labels and
// a multi-line comment. Also the window with its media menu and a submenu open, from the screen.
void shootSampleChoices(QtDialogs& d, const std::filesystem::path& folder) {
    constexpr const char* kWindow = "SampleChoices";
    // A failed ASSERT returns from this function alone; the caller goes on with the lists and the
    // final picture checks.
    ASSERT_TRUE(d.port.loadWindow(kWindow));
    ui::MenuItem glossy = item("Glossy Photo Papers", 1);
    glossy.submenu = {item("Premium Glossy 260", 101), item("Photo Glossy 200", 102),
                      item("Baryta Gloss 300", 103, false)};
    ui::MenuItem matte = item("Matte Papers", 2);
    matte.submenu = {item("Archival Matte 190", 201), item("Fine Art Velvet 325", 202)};
    // Index 1 is "Fine Art Velvet 325", tag 202. It gets its picture and check mark before `matte`
    // is copied below, so the copy's submenu has them too.
    matte.submenu[1].picture = "caution.png";
    matte.submenu[1].checked = true;
    ui::MenuItem marked = matte;  // the closed pop-up shows the marked medium
    // Only the title, picture and check mark change. The copy keeps the tag 2 of "Matte Papers",
    // which is why selecting tag 2 below shows the marked medium in the closed button.
    marked.title = matte.submenu[1].title;
    marked.picture = "caution.png";
    marked.checked = true;
    d.port.addMenuItem(kWindow, "mediumPopup", glossy);
    d.port.addMenuItem(kWindow, "mediumPopup", ui::menuSeparator());
    d.port.addMenuItem(kWindow, "mediumPopup", marked);
    d.port.selectMenuTag(kWindow, "mediumPopup", 2);
    for (const ui::MenuItem& quality : {item("Fast", 1), item("Standard", 2), item("Fine", 4),
                                        ui::menuSeparator(), item("Finest", 16, false)}) {
        d.port.addMenuItem(kWindow, "printModePop", quality);
    }
    // Selects by tag, not by position: 4 is "Fine", the third item.
    d.port.selectMenuTag(kWindow, "printModePop", 4);
    // The selection goes to another cell than the one disabled next, so the picture shows a chosen
    // cell and a grey one side by side.
    d.port.selectCell(kWindow, "inputResolutionRadio", {0, 1});
    d.port.setCellEnabled(kWindow, "inputResolutionRadio", {0, 0}, false);
    d.port.selectCell(kWindow, "inputBitRadio", {0, 0});
    d.port.setChecked(kWindow, "proofCheckBox", true);
    d.port.setGreyText(kWindow, "topTitle", true);
    d.port.setGreyText(kWindow, "topRange", true);
    d.port.setText(kWindow, "editField", "Printed for the spring show.\nFrame: oak, 50 × 70 cm.");
    d.port.showWindow(kWindow);
    // Gives the window time to be laid out and painted before it is grabbed.
    d.settle(200);
    QWidget* window = d.port.windowWidget(kWindow);
    EXPECT_TRUE(savePicture(window, folder / "SampleChoices.png"));

    auto* popUp = dynamic_cast<ui::PopUpButton*>(d.port.controlWidget(kWindow, "mediumPopup"));
    QMenu* menu = popUp->openMenu();
    d.settle(100);
    // The separator counts as an action: 0 is the glossy papers, 1 the separator, 2 the marked
    // medium with its submenu. The submenu is opened by hand at the top right corner of its item,
    // where a mouse user would see it.
    QMenu* submenu = menu->actions().value(2)->menu();
    submenu->popup(menu->mapToGlobal(menu->actionGeometry(menu->actions().value(2)).topRight()));
    d.settle(200);
    // Menus are windows of their own, so their geometry is in screen coordinates, like the
    // window's frame, and the three rectangles can be united directly.
    const QRect shown =
        window->frameGeometry().united(menu->geometry()).united(submenu->geometry());
    // Grabbing the window widget would leave out the menus, so this copies the area from the
    // screen; window id 0 stands for the whole screen.
    EXPECT_TRUE(savePicture(QGuiApplication::primaryScreen()->grabWindow(
                                0, shown.x(), shown.y(), shown.width(), shown.height()),
                            folder / "SampleChoices_menu.png"));
    menu->close();
    d.port.closeWindow(kWindow);
}

// The lists: a table of favourites with pictures, a disabled row and the selection, in a tab
// view whose tab "4" was removed; and the panel placed in tab "2".
void shootSampleLists(QtDialogs& d, const std::filesystem::path& folder) {
    constexpr const char* kWindow = "SampleLists";
    ASSERT_TRUE(d.port.loadWindow(kWindow));
    ASSERT_TRUE(d.port.placePanel("SamplePanel", kWindow, "panelPage"));
    struct Favourite {
        const char* name;
        const char* file;
        const char* date;
    };
    // Static, so the table source's functions can use the rows without capturing them, and the
    // rows are still there after this function returns.
    static constexpr Favourite kRows[] = {
        {"Default settings", " ", " "},
        {"Portrait on baryta", "IMG_0412.tif", "2024/03/02 10:14"},
        {"Landscape, fine art velvet with a long name", "DSC_8801.tif", "2024/03/09 16:40"},
        {"Night sky (medium not supported)", "sky_stack_final.tif", "2024/04/21 23:05"},
        {"Studio proofs", "proof_sheet.png", "2024/05/01 09:30"},
    };
    ui::TableSource source;
    source.rowCount = [] { return static_cast<int>(std::size(kRows)); };
    source.cell = [](std::string_view column, int row) {
        const Favourite& favourite = kRows[row];
        // Only the name column carries a picture: the mark on row 0, the transparent one on the
        // others. "ffile" gives the file name, and any other column gives the date.
        if (column == "fname") {
            return ui::TableCell{favourite.name, row == 0 ? "mark.png" : "no_mark.png"};
        }
        return ui::TableCell{column == "ffile" ? favourite.file : favourite.date, ""};
    };
    // Row 3 is "Night sky (medium not supported)", counting from 0.
    source.rowEnabled = [](int row) { return row != 3; };
    d.port.setTableSource(kWindow, "favoriteList", source);
    // The callback does nothing, as no row is moved while the pictures are taken.
    d.port.setRowReordering(kWindow, "favoriteList", "SAMPLEROWS", [](int, int) {});
    d.port.selectRow(kWindow, "favoriteList", 1);
    d.port.removeTab(kWindow, "settingTab", "4");
    d.port.setText("SamplePanel", "captionField", "Spring show");
    d.port.addMenuItem("SamplePanel", "positionPopup", item("Top (header)", 1));
    d.port.addMenuItem("SamplePanel", "positionPopup", item("Bottom (footer)", 2));
    d.port.setChecked("SamplePanel", "dateCheckBox", true);
    d.port.showWindow(kWindow);
    d.port.focus(kWindow, "favoriteList");
    d.settle(200);
    EXPECT_TRUE(savePicture(d.port.windowWidget(kWindow), folder / "SampleLists.png"));
    // Tabs are named by identifier, so removing "4" does not change what "2" means. The panel lies
    // in this tab, and is saved alone once the tab has been shown and painted.
    d.port.selectTab(kWindow, "settingTab", "2");
    d.settle(200);
    EXPECT_TRUE(savePicture(d.port.windowWidget("SamplePanel"), folder / "SamplePanel.png"));
    d.port.closeWindow(kWindow);
}

// Runs as one test, because one X server and one QApplication serve all the windows. The session
// is declared first and so is destroyed last, after every QtDialogs and its widgets. Each block
// below has its own QtDialogs, and the files are read back only when both are gone.
TEST(Screenshots, OnePngPerWindow) {
    const dialogs_qt_test::ScreenshotSession session("screenshot_test", SCREENSHOT_DIR);
    // Without a running X server the session makes no QApplication, and Qt widgets cannot be made
    // without one.
    if (!session.ready()) {
        SKIP_OR_FAIL_IN_CI() << session.failure();
    }
    const std::filesystem::path& folder = session.folder();
    {
        QtDialogs d;

        kProgress_ZORVEX_common_V600_PS progress(d.port, d.strings);
        progress.setupProgressWindow(kProgress_ZORVEX_common_V600_PS::kKindWait, 1);
        progress.setStatusMessage(rastercore::kProgressStatusPrinting);
        progress.setProgressValue(42);
        d.port.showWindow(kProgress_ZORVEX_common_V600_PS::kWindow);
        d.settle(200);
        EXPECT_TRUE(savePicture(d.port.windowWidget(kProgress_ZORVEX_common_V600_PS::kWindow),
                                folder / "PLProgress.png"));
        // The timer is stopped while its window is still open.
        progress.stopCursorTimer();
        d.port.closeWindow(kProgress_ZORVEX_common_V600_PS::kWindow);

        ASSERT_TRUE(d.port.loadWindow("SampleControls"));
        mySlider slider{d.port, "SampleControls", "slider", nullptr, nullptr};
        myStepper stepper{d.port, "SampleControls", "stepper", nullptr, nullptr};
        // The field is handed the addresses of the stepper and the slider, so both are declared
        // before it and outlive it.
        myTextField field{d.port, "SampleControls", "field", d.strings, &stepper, &slider};
        myDoubleStepper scaleStepper{d.port, "SampleControls", "scaleStepper", nullptr};
        magnificationTextField scale{d.port, "SampleControls", "scale", d.strings, &scaleStepper};
        positionTextField position{d.port, "SampleControls", "position", d.strings};
        // The field, slider and stepper all get 64, and the scale and its stepper both get 150, so
        // controls that belong together agree in the picture.
        field.setIntValue(64);
        slider.setIntValue(64);
        stepper.setIntValue(64);
        scale.setDoubleValue(magnificationTextField::kFormat, 150);
        scaleStepper.setDoubleValue(150);
        position.setDoubleValue("%.1f", -12.5);
        d.port.showWindow("SampleControls");
        d.settle(200);
        EXPECT_TRUE(
            savePicture(d.port.windowWidget("SampleControls"), folder / "SampleControls.png"));

        ASSERT_TRUE(d.port.loadWindow("SampleViews"));
        d.port.showWindow("SampleViews");
        d.settle(50);
        kSmallImageView thumb(d.port, "SampleViews", "thumb");
        std::vector<std::uint8_t> rgb;
        for (int y = 0; y < 90; ++y) {
            for (int x = 0; x < 160; ++x) {
                // Red grows from left to right and green from top to bottom, over a constant blue.
                // Dividing by 159 and 89, the last indices, lets the far edges reach exactly 255.
                // Pixel (80, 45) becomes 80 * 255 / 159 = 128, 45 * 255 / 89 = 128, and 96.
                // Multiplying first matters, as the integer division would otherwise give 0 nearly
                // everywhere.
                rgb.insert(rgb.end(), {static_cast<std::uint8_t>(x * 255 / 159),
                                       static_cast<std::uint8_t>(y * 255 / 89), 96});
            }
        }
        // Three bytes per pixel and no padding between rows: 160 * 90 * 3 = 43200 bytes.
        thumb.setPreviewImageData(rgb.data(), rgb.size(), 160, 90);
        MyQuartzView swatch(d.port, "SampleViews", "swatch");
        swatch.setColor(0.8, 0.55, 0.3);
        MyMonoImageView picker(d.port, "SampleViews", "picker");
        picker.awakeFromNib(nullptr);
        picker.setValue(30, 10);
        d.settle(200);
        EXPECT_TRUE(savePicture(d.port.windowWidget("SampleViews"), folder / "SampleViews.png"));

        bool alertSaved = false;
        // Set up before the alert is shown, because showing it blocks in a nested event loop until
        // a button is clicked. The handler runs inside that loop, so it may use the locals by
        // reference, and it has to close the alert or the test would never go on.
        dialogs_qt_test::whenModalAppears([&](QWidget* modal) {
            // Handles pending layout and paint events, so that the alert is complete when it is
            // saved.
            QCoreApplication::processEvents();
            alertSaved = savePicture(modal, folder / "alert.png");
            for (auto* button : modal->findChildren<QPushButton*>()) {
                // Cancel is found by its text, and clicked only after the picture is taken, since
                // the click ends the alert.
                if (button->text() == "Cancel") {
                    button->click();
                }
            }
        });
        kAlert_ZORVEX_common_V600_PS::showAlertFromErrCode(0x1A0119, d.port, "", d.strings, 1);
        // Also fails when no modal widget appeared before the call returned, as the flag then
        // keeps its initial false.
        EXPECT_TRUE(alertSaved);

        // The narrowest alert: a short message and OK alone, as wide as its title needs.
        bool narrowSaved = false;
        dialogs_qt_test::whenModalAppears([&](QWidget* modal) {
            QCoreApplication::processEvents();
            narrowSaved = savePicture(modal, folder / "alert_narrow.png");
            for (auto* button : modal->findChildren<QPushButton*>()) {
                button->click();
            }
        });
        kAlert_ZORVEX_common_V600_PS::showAlertFromErrCode(0x50104, d.port, "", d.strings, 0);
        EXPECT_TRUE(narrowSaved);

        // A print that failed as the printer went offline says so, with the critical icon.
        bool offlineSaved = false;
        QString offlineText;
        QMessageBox::Icon offlineIcon = QMessageBox::NoIcon;
        dialogs_qt_test::whenModalAppears([&](QWidget* modal) {
            QCoreApplication::processEvents();
            offlineSaved = savePicture(modal, folder / "alert_printer_offline.png");
            // The text and icon are copied out while the box is still up, for the checks after the
            // call. If the modal widget were no QMessageBox, the text would stay empty and the
            // icon NoIcon, and both checks would fail.
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                offlineText = box->text();
                offlineIcon = box->icon();
            }
            for (auto* button : modal->findChildren<QPushButton*>()) {
                button->click();
            }
        });
        // The same code, 0x1A0119, as in the first alert, here combined with the offline status,
        // which has to lead to the offline message.
        kAlert_ZORVEX_common_V600_PS::showAlertFromErrCode(
            dialogs::PrintResultCode(0x1A0119, rastercore::kProgressStatusOffline), d.port, "",
            d.strings, 0);
        EXPECT_TRUE(offlineSaved);
        EXPECT_EQ(offlineText.toStdString(),
                  "The printer went offline, and the print was not finished. Check that the "
                  "printer is on and ready, then print again.");
        EXPECT_EQ(offlineIcon, QMessageBox::Critical);

        // The question before a print is deleted from the history: the question icon, Delete
        // and Cancel.
        bool questionSaved = false;
        QMessageBox::Icon questionIcon = QMessageBox::NoIcon;
        QStringList questionButtons;
        dialogs_qt_test::whenModalAppears([&](QWidget* modal) {
            QCoreApplication::processEvents();
            questionSaved = savePicture(modal, folder / "alert_question.png");
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                questionIcon = box->icon();
                // The labels are collected before the click below closes the box.
                for (QAbstractButton* button : box->buttons()) {
                    questionButtons.append(button->text());
                }
            }
            // Any button ends the question; the answer is not used here, so the first one found
            // will do.
            modal->findChildren<QPushButton*>().front()->click();
        });
        kAlert_ZORVEX_common_V600_PS::askBefore(
            d.port, "", d.strings, d.strings.text("MESS_MSG_DELETE_JOB"), "STEXT_DELETE");
        EXPECT_TRUE(questionSaved);
        EXPECT_EQ(questionIcon, QMessageBox::Question);
        // Sorted, so the comparison does not depend on the order in which the box lists its
        // buttons.
        questionButtons.sort();
        EXPECT_EQ(questionButtons, (QStringList{"Cancel", "Delete"}));
    }
    {
        // Declared before the port's owner, so the folder of pictures is removed only after the
        // port that takes its pictures from it is gone.
        SamplePictures pictures;
        QtDialogs d(pictures.folder.path());
        shootSampleChoices(d, folder);
        shootSampleLists(d, folder);
    }

    // Each file is read back from disk and checked on its own, so one bad picture does not hide
    // another. The sizes are lower bounds in pixels, loose enough for fonts and styles to differ:
    // an alert passes from 100 by 50 up.
    expectVariedPicture(folder / "PLProgress.png", {200, 60});
    expectVariedPicture(folder / "SampleControls.png", {200, 100});
    expectVariedPicture(folder / "SampleViews.png", {200, 150});
    expectVariedPicture(folder / "alert.png", {100, 50});
    expectVariedPicture(folder / "alert_narrow.png", {100, 50});
    expectVariedPicture(folder / "alert_printer_offline.png", {100, 50});
    expectVariedPicture(folder / "alert_question.png", {100, 50});
    expectVariedPicture(folder / "SampleChoices.png", {300, 200});
    expectVariedPicture(folder / "SampleChoices_menu.png", {300, 200});
    expectVariedPicture(folder / "SampleLists.png", {300, 200});
    expectVariedPicture(folder / "SamplePanel.png", {200, 60});
}

}  // namespace
