/*
 * Keeps the dialog's preview in step with the canvas record and the two pictures read from JPEG
 * files. A refresh rebuilds the sheet and its pieces from the record and the frame, then hands the
 * port a drawing made from them, so record, frame and pictures must be set before it.
 */
#include "preview/preview_area.h"

#include "preview/jpeg_picture.h"

namespace layout {

namespace {

std::shared_ptr<const ui::RgbImage> readPicture(const std::filesystem::path& path) {
    std::optional<ui::RgbImage> picture = readJpegPicture(path);
    if (!picture) {
        return nullptr;
    }
    return std::make_shared<const ui::RgbImage>(std::move(*picture));
}

}  // namespace

PreviewArea::PreviewArea(ui::Port& port, std::string window, std::string view)
    : port_(port), window_(std::move(window)), view_(std::move(view)) {}

void PreviewArea::initPreviewArea(const PEGettingDocumentInfoStr* document,
                                  const CRE_CanvasLayoutStr* canvas) {
    // Only the pointers are kept, so later edits to the records show at the next refresh.
    CurrentDocInfo = document;
    cl = canvas;
}

bool PreviewArea::setNomalImage(const std::filesystem::path& path) {
    // A failed read also drops the earlier picture, and the view then draws nothing.
    nomalImage = readPicture(path);
    return nomalImage != nullptr;
}

bool PreviewArea::setBlurImage(const std::filesystem::path& path) {
    blurImage = readPicture(path);
    return blurImage != nullptr;
}

void PreviewArea::loadPrevImages() {
    prevPreCanvasLapSheet();
    port_.setDrawing(window_, view_, drawRect());
}

void PreviewArea::prevPreCanvasLapSheet() {
    deletePrevImgInfo();
    if (cl == nullptr) {
        return;
    }
    sheet_ = previewSheet(*cl, {PrevewArea.width, PrevewArea.height});
    previmginfo = previewPieces(sheet_, *cl, nomalImage, blurImage);
}

void PreviewArea::deletePrevImgInfo() {
    previmginfo.clear();
}

ui::Drawing PreviewArea::drawRect() const {
    if (!hasPictures() || cl == nullptr) {
        return {};
    }
    return previewDrawing(sheet_, previmginfo, *cl);
}

}  // namespace layout
