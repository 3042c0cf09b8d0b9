// The history tab on real widgets: the panel placed in the main window's history tab as the main
// dialog places it, with the plug-in's English texts, for a shipped printer whose real media
// database the settings model has open, with the default entry and three favourites (one on a
// medium the printer lacks) and a caption with a comment.
#pragma once

#include <memory>

#include "history_favorites.h"
#include "main_window_layout.h"
#include "panels/history_setup_panel.h"
#include "setup_panel_qt.h"

namespace history_setup_qt_test {

using Panel = panels::kHistorySetupControl;
using panels_qt_test::kMainWindow;

/// A medium that no media database has.
inline constexpr std::int16_t kUnknownMedium = 9999;

struct QtHistorySetup : panels_qt_test::QtPanelStage {
    QtHistorySetup() : QtPanelStage(Panel::kLayout) {}
    ~QtHistorySetup() {
        if (panel) {
            panel->terminate();
        }
    }
    QtHistorySetup(const QtHistorySetup&) = delete;
    QtHistorySetup& operator=(const QtHistorySetup&) = delete;

    /// Places the panel on the history tab and gives it the printer; false when the window or
    /// panel is missing.
    bool open(const basic_setup_test::Printer& printer) {
        if (!placeOnTab(main_dialog::kHistorySetupView, main_dialog::kHistoryTabIdentifier,
                        printer)) {
            return false;
        }
        model.createFavoriteData();
        history_test::addFavorite(model, "Gallery A3", basic_setup_test::kMatteMedium);
        history_test::addFavorite(model, "Matte 24 \u2013 exhibition proofs",
                                  basic_setup_test::kMatteMedium);
        history_test::addFavorite(model, "Canvas (old roll)", kUnknownMedium);
        model.setNoFrame(0);
        model.setCaption(1);
        model.setInfoPosition(2);
        model.setNumber(1);
        model.setImFileName(1);
        model.setDateTime(1);
        model.setJobComment(1);
        model.setCaptionComment("Spring exhibition, gallery A \u2013 proof 3");
        panel = std::make_unique<Panel>(context, strip);
        return givePrinter(*panel, printer, panels_qt_test::kLayOutMilliseconds);
    }

    std::unique_ptr<Panel> panel;
};

}  // namespace history_setup_qt_test
