// The pictures of the resources that the port shows as icons (a pop-up item's picture, a button's
// pictures), painted offscreen: each shows, and reading it writes nothing to the console, as the
// one-page TIFFs of the plug-ins' resources are read.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>
#include <string>

#include "key_strings.h"
#include "support/temporary_folder.h"
#include "ui/popup_button.h"
#include "ui/qt_port.h"
#include "ui/window_layouts.h"

namespace {

constexpr char kWindow[] = "PictureTest";
constexpr int kPictureSide = 16;
constexpr QRgb kPictureColour = qRgb(200, 30, 40);

// A window holding a pop-up button "menu" and a button "button" whose pictures are `file`.
QWidget* pictureWindow(const QString& file) {
    auto* window = new QDialog;
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(new ui::PopUpButton(window));
    layout->itemAt(0)->widget()->setObjectName("menu");
    auto* button = new QPushButton(window);
    button->setObjectName("button");
    button->setProperty(ui::kButtonPicture, file);
    button->setProperty(ui::kButtonDisabledPicture, file);
    layout->addWidget(button);
    return window;
}

bool showsColour(const QImage& shown, QRgb colour) {
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}

// Qt's own TIFF reader, asked by an icon for the page after the last of a one-page TIFF, reads
// past the file's end, and libtiff's handler says so on the console; a PNG has no pages.
TEST(PictureIcons, AResourcePictureShowsWithoutAWordOnTheConsole) {
    for (const char* file : {"note.tiff", "mark.png"}) {
        SCOPED_TRACE(file);
        const testsupport::TemporaryFolder resources;
        QImage picture(kPictureSide, kPictureSide, QImage::Format_RGB32);
        picture.fill(kPictureColour);
        ASSERT_TRUE(picture.save(QString::fromStdString((resources.path() / file).string())));
        ui::registerWindowLayout(kWindow, [file] { return pictureWindow(file); });
        ui_test::KeyStrings strings;
        ui::QtPort port(strings, resources.path());

        testing::internal::CaptureStderr();
        ASSERT_TRUE(port.loadWindow(kWindow));
        ui::MenuItem item;
        item.title = "With a picture";
        item.picture = file;
        port.addMenuItem(kWindow, "menu", item);
        port.selectMenuIndex(kWindow, "menu", 0);
        const QImage menu = port.controlWidget(kWindow, "menu")->grab().toImage();
        const QImage button = port.controlWidget(kWindow, "button")->grab().toImage();
        std::fflush(stderr);
        const std::string console = testing::internal::GetCapturedStderr();

        EXPECT_TRUE(showsColour(menu, kPictureColour)) << "the item's picture is not shown";
        EXPECT_TRUE(showsColour(button, kPictureColour)) << "the button's picture is not shown";
        EXPECT_EQ(console, "");
    }
}

}  // namespace
