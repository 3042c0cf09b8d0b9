// The screenshot tests' pictures: written as PNG files, and read back to see that a person has
// something to look at.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>
#include <filesystem>

#include "qt_fixture.h"

namespace dialogs_qt_test {

inline bool savePicture(const QPixmap& picture, const std::filesystem::path& file) {
    return picture.save(QString::fromStdString(file.string()), "PNG");
}

/// Saves the widget as drawn.
inline bool savePicture(QWidget* widget, const std::filesystem::path& file) {
    return savePicture(widget->grab(), file);
}

/// The picture in `file` can be read and is at least `atLeast` large.
inline void expectPicture(const std::filesystem::path& file, QSize atLeast) {
    SCOPED_TRACE(file.string());
    const QImage image(QString::fromStdString(file.string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), atLeast.width());
    EXPECT_GE(image.height(), atLeast.height());
}

/// Saves the modal dialog that appears next once it is up and centred, then ends its run as
/// Cancel; `*saved` tells whether the picture was written.
inline void saveWhenUp(const std::filesystem::path& file, bool* saved) {
    whenModalAppears([file, saved](QWidget* modal) {
        QCoreApplication::processEvents();
        *saved = savePicture(modal, file);
        static_cast<QDialog*>(modal)->reject();
    });
}

}  // namespace dialogs_qt_test
