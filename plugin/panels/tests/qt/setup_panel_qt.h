// What the setup panels' tests on real widgets share: the main window with the plug-in's English
// texts and a settings model on a shipped printer's real media database, a panel placed in one of
// the window's views and given the printer, and the check that the panel shows every control whole
// with its titles in one right-aligned column.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QLabel>
#include <span>

#include "basic_setup_fixture.h"
#include "main_window_names.h"
#include "plugin_windows.h"
#include "qt_fixture.h"
#include "ui/popup_button.h"

namespace panels_qt_test {

/// How long the main window is left to lay out after it is shown or resized.
inline constexpr int kLayOutMilliseconds = 50;

/// The main window, the settings model and the parts every panel is built with. The fixture built
/// on it owns the panel and terminates it before the model's database closes.
class QtPanelStage {
  public:
    explicit QtPanelStage(const char* layout) : layout_(layout) {}
    ~QtPanelStage() { model.closeMdbDB(); }
    QtPanelStage(const QtPanelStage&) = delete;
    QtPanelStage& operator=(const QtPanelStage&) = delete;

    QWidget* widget(const char* control) const { return d.port.controlWidget(layout_, control); }
    QWidget* panelWidget() const { return d.port.windowWidget(layout_); }
    /// Shows the main window and lets it lay out.
    void showMainWindow() {
        d.port.showWindow(kMainWindow);
        d.settle(kLayOutMilliseconds);
    }

    basic_setup_test::Machine machine;  // the folders and model information, before all else
    dialogs_qt_test::QtDialogs d;
    basic_setup_test::Model model;
    basic_setup_test::EventLog log;
    main_dialog::PartContext context{d.port, &model, d.strings, d.bundle.get()};
    basic_setup_test::RecordingStrip strip{context, log};

  protected:
    /// Loads the main window and places the panel in its view `view`; false when the window or
    /// the panel is missing.
    bool place(const char* view) {
        plugin_windows::registerPlugInWindows();
        return d.port.loadWindow(kMainWindow) && d.port.placePanel(layout_, kMainWindow, view);
    }
    /// Places the panel in the view `view`, shows the main window's tab `tab` and sets the model
    /// up for `printer`; false when the window, the panel or the printer is missing.
    bool placeOnTab(const char* view, const char* tab, const basic_setup_test::Printer& printer) {
        if (!place(view)) {
            return false;
        }
        d.port.selectTab(kMainWindow, kMainTab, tab);
        return basic_setup_test::setUpModel(model, printer, 1);
    }
    /// Hands the model the host's image: 3000 x 2000 pixels at 300 ppi.
    void giveHostImage() {
        ExportImageData image;
        image.width = 3000;
        image.height = 2000;
        image.imageHRes = 300;
        image.imageVRes = 300;
        model.setExportImageData(nullptr, image);
    }
    /// Wakes the panel and gives it the printer, then lets it settle for `settleMilliseconds`;
    /// false when the panel refuses the printer.
    template <class Panel>
    bool givePrinter(Panel& panel, const basic_setup_test::Printer& printer,
                     int settleMilliseconds) {
        panel.awakeFromNib();
        const bool taken =
            panel.setPrinterInfo(model.getPrinterPopupName(), printer.name, printer.id) == 0;
        d.settle(settleMilliseconds);
        return taken;
    }

  private:
    const char* layout_;
};

/// What a panel must show: the controls that are all whole, the titles that share one right edge,
/// and the width from which a pop-up button is usable (it cuts long names with an ellipsis).
struct PanelLayout {
    std::span<const char* const> controls;
    std::span<const char* const> titles;
    int usablePopUpWidth = 0;
};

/// Fails unless every control is shown whole inside the panel, and the titles' right edges line up.
inline void expectNothingCut(const QtPanelStage& s, const PanelLayout& layout) {
    QWidget* panel = s.panelWidget();
    const QRect area = panel->rect();
    for (const char* name : layout.controls) {
        SCOPED_TRACE(name);
        QWidget* control = s.widget(name);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->isVisible());
        const QRect placed(control->mapTo(panel, QPoint(0, 0)), control->size());
        EXPECT_TRUE(area.contains(placed));
        EXPECT_GE(control->height(), control->minimumSizeHint().height());
        if (dynamic_cast<ui::PopUpButton*>(control) != nullptr) {
            EXPECT_GE(control->width(), layout.usablePopUpWidth);
        } else if (qobject_cast<QAbstractSpinBox*>(control) == nullptr) {  // arrows only
            EXPECT_GE(control->width(), control->minimumSizeHint().width());
        }
        if (qobject_cast<QLabel*>(control) != nullptr ||
            qobject_cast<QAbstractButton*>(control) != nullptr) {
            EXPECT_GE(control->width(), control->sizeHint().width());
        }
    }
    const int right = s.widget(layout.titles.front())->geometry().right();
    for (const char* title : layout.titles) {
        SCOPED_TRACE(title);
        EXPECT_EQ(s.widget(title)->geometry().right(), right);
        EXPECT_TRUE(qobject_cast<QLabel*>(s.widget(title))->alignment() & Qt::AlignRight);
    }
}

/// Fails unless the panel cuts nothing at the main window's default size and at its smallest.
inline void expectNothingCutAtTheWindowsSizes(QtPanelStage& s, const PanelLayout& layout) {
    QWidget* window = s.d.port.windowWidget(kMainWindow);
    for (const QSize size : {window->size(), window->minimumSize()}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        window->resize(size);
        s.d.settle(kLayOutMilliseconds);
        expectNothingCut(s, layout);
    }
}

}  // namespace panels_qt_test
