#include "preview/preview_area.h"

namespace layout {

PreviewArea::PreviewArea(ui::Port& port, std::string window, std::string view)
    : port_(port), window_(std::move(window)), view_(std::move(view)) {}

void PreviewArea::initPreviewArea(const PEGettingDocumentInfoStr* document,
                                  const CRE_CanvasLayoutStr* canvas) {
    CurrentDocInfo = document;
    cl = canvas;
}

}  // namespace layout
