// What the test-pattern dialogs' tests on real widgets share: a settings model of the shipped
// printer whose host image carries a preview picture, the dialog opened on it with the acts of a
// test run once a window of a given name is up, the wait for the preview's cells, and the check of
// a window's look with the keys of these windows' texts.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "laid_out_check.h"
#include "menu_choice.h"
#include "pattern/pattern_dialog.h"
#include "pattern_view_fixture.h"
#include "printer/printer_function.h"
#include "qt/packed_rgb.h"
#include "qt/when_modal.h"
#include "qt_fixture.h"
#include "ui/popup_button.h"

namespace pattern_qt_test {

constexpr int kPollMilliseconds = 5;
/// The longest wait for the preview's cells (the print core under the sanitizers is slow).
constexpr int kBuildTimeoutMilliseconds = 60000;

/// The model of pattern_test::PatternModel with the printer's media database open on its default
/// medium, whose host image shows `picture` (8-bit RGB) as its preview, both as the host's export
/// record and as the print preview's upright copy that the part selection shows; the host image
/// is `hostScale` times the picture's size at 300 ppi.
class PictureModel : public pattern_test::PatternModel {
  public:
    static constexpr std::int32_t kHostScale = 5;  // as a photograph's preview
    static constexpr std::int32_t kPhotoMediaInkSystem = 1;

    explicit PictureModel(const QImage& picture, std::int32_t hostScale = kHostScale) {
        // The printer's media database for the photo media's ink, as the print dialog opens it.
        model.setCurrent_inksys(kPhotoMediaInkSystem);
        PrinterFunction* function = GetPrinterFunctionInfo(model.getPrinterID());
        if (function != nullptr && function->MdbDBName) {
            model.setDBName(*function->MdbDBName);
        }
        TerminatePrinterFunctionInfo(function);
        model.openMdbDB(model.getDBName());
        model.createPrintModeTbl();
        model.setMediumID(model.getDefaultMediumID());
        const std::vector<std::uint8_t> bytes = qttest::packedRgb(picture);
        host.imageWidth = picture.width() * hostScale;
        host.imageHeight = picture.height() * hostScale;
        ExportImageData image = model.getExportImageData();
        image.width = picture.width() * hostScale;
        image.height = picture.height() * hostScale;
        image.previewWidth = picture.width();
        image.previewHeight = picture.height();
        image.previewData = bytes;
        model.setExportImageData(&host, image);
        ModelImageData preview;
        preview.values[0] = picture.width();
        preview.values[1] = picture.height();
        preview.values[2] = static_cast<std::int32_t>(bytes.size());
        preview.bytes = std::move(bytes);
        model.setPreviewImageData(std::move(preview));
    }
};

/// The photo-like picture of the preview tests as a picture of `width` × `height`.
inline QImage photoLike(int width, int height) {
    const pattern::RgbPixels pixels = pattern_test::photo(width, height);
    return QImage(pixels.bytes.data(), width, height, width * 3, QImage::Format_RGB888).copy();
}

/// Runs `act` once on the modal widget for which `isIt` holds, when it is up and its pending
/// events are handled.
inline void whenModal(std::function<bool(QWidget*)> isIt, std::function<void(QWidget*)> act) {
    qt_test::whenModal(std::move(isIt), [act = std::move(act)](QWidget* modal) {
        QCoreApplication::processEvents();
        act(modal);
    });
}

/// Runs `act` once on the window `name` when it runs modally.
inline void whenWindowRuns(const char* name, std::function<void(QWidget*)> act) {
    whenModal([name](QWidget* modal) { return modal->objectName() == QLatin1String(name); },
              std::move(act));
}

/// Runs `act` once on the next alert.
inline void whenAlertRuns(std::function<void(QMessageBox*)> act) {
    whenModal([](QWidget* modal) { return qobject_cast<QMessageBox*>(modal) != nullptr; },
              [act = std::move(act)](QWidget* modal) { act(qobject_cast<QMessageBox*>(modal)); });
}

/// Whether the dialog's cells are made and the processing note has gone.
inline bool cellsMade(const pattern::kPatternUI& dialog, QWidget* window) {
    const auto* note = window->findChild<QWidget*>(pattern::kPatternUI::kProcessingText);
    return note != nullptr && note->isHidden() && !dialog.view()->m_imageMaking() &&
           !dialog.view()->cells().empty();
}

/// Runs `act` once on the dialog's window when it runs modally with its cells made. The cells
/// are made inside a call that lets events run, so the window may be up long before. Cells that
/// never come fail the test, and `act` then runs all the same, so that the dialog closes.
inline void whenCellsMade(const pattern::kPatternUI& dialog, std::function<void(QWidget*)> act) {
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    whenModal(
        [&dialog, clock](QWidget* modal) {
            if (modal->objectName() != QLatin1String(pattern::kPatternUILayout)) {
                return false;
            }
            if (cellsMade(dialog, modal)) {
                return true;
            }
            if (clock->elapsed() < kBuildTimeoutMilliseconds) {
                return false;
            }
            ADD_FAILURE() << "no cells: error " << dialog.view()->m_errCode() << ", "
                          << dialog.view()->cells().size() << " cells";
            return true;
        },
        std::move(act));
}

/// Waits, from the dialog's own modal run, until its cells are made again; false on time-out.
inline bool waitForCells(dialogs_qt_test::QtDialogs& d, const pattern::kPatternUI& dialog,
                         QWidget* window) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kBuildTimeoutMilliseconds) {
        d.settle(kPollMilliseconds * 4);
        if (cellsMade(dialog, window)) {
            return true;
        }
    }
    return false;
}

inline QRect placedIn(QWidget* window, QWidget* control) {
    return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
}

/// Every shown control lies inside the window whole and apart from the others and shows words,
/// not keys; every box and container is whole as well.
inline void expectLaidOutForAPerson(QWidget* window) {
    dialogs_qt_test::expectLaidOutForAPerson(window, dialogs_qt_test::kStringKeyPrefixes);
    dialogs_qt_test::expectEveryWidgetWhole(window);
}

}  // namespace pattern_qt_test
