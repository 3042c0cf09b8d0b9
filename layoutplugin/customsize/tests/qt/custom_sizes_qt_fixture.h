// What the custom canvas-size dialog's tests on real widgets share: the dialog opened on the
// staged bundle with the photograph and the lists of the scripted tests, and the acts of a test
// run once its window is up.
#pragma once

#include <gtest/gtest.h>

#include <QWidget>
#include <functional>

#include "child_widget.h"
#include "custom_sizes_fixture.h"
#include "customsize/custom_paper_setting.h"
#include "layout_qt_fixture.h"
#include "qt_fixture.h"

namespace layout::customtest {

struct QtCustomSizes {
    /// Runs the dialog with row `select` chosen; `user` acts on its window once it is up and
    /// closes it.
    void run(int32_t select, const std::function<void(QWidget*)>& user) {
        dialogs_qt_test::whenModalAppears(user);
        CustomPaperSetting dialog(context);
        dialog.showDlg(select, &document, &settings, &lists);
        dialog.listArrayTerminate();
    }

    qttest::LayoutQtDialogs d;
    LayoutContext context{d.port, d.strings, d.bundle->path(), ""};
    PEGettingDocumentInfoStr document = photograph();
    UICanvasSettingsStr settings{};
    XMLFileDataInfoStr lists = canvasLists({paperSize(0, "Gallery wall", 600.0, 900.0),
                                            paperSize(0, "Square 40 cm", 400.0, 400.0),
                                            paperSize(0, "Panorama 24 in", 609.6, 1219.2)});
};

using dialogs_qt_test::child;

}  // namespace layout::customtest
