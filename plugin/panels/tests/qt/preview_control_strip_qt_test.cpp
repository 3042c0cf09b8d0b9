// The preview control strip on real widgets, offscreen, in the main window's layout with the
// plug-in's English texts: built under the preview of the first tab with the settings model's
// choices, moved with the tab to the next preview area, a single row at the bottom of each with
// nothing cut at the window's default size, and working from its new place.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <string>
#include <vector>

#include "cf/notification_center.h"
#include "dialogs/dialog_notifications.h"
#include "main_window_layout.h"
#include "main_window_names.h"
#include "panels/preview_control_strip.h"
#include "paper/paper_source.h"
#include "plugin_windows.h"
#include "qt_fixture.h"

namespace {

using dialogs_qt_test::QtDialogs;
using panels::kPreviewControlArea;
using panels_qt_test::kMainTab;
using panels_qt_test::kMainWindow;

class QtPreviewStrip : public testing::Test {
  protected:
    QtPreviewStrip() {
        plugin_windows::registerPlugInWindows();
        loaded_ = d.port.loadWindow(kMainWindow);
        window_ = d.port.windowWidget(kMainWindow);
        model.setPaperSource(kPaperSourceRollPaper);
    }
    void SetUp() override { ASSERT_TRUE(loaded_); }

    QWidget* strip() const { return d.port.windowWidget(kPreviewControlArea::kLayout); }
    template <typename Widget = QWidget>
    Widget* control(const char* name) const {
        return dynamic_cast<Widget*>(d.port.controlWidget(kPreviewControlArea::kLayout, name));
    }
    /// Shows the tab, as the main dialog does: the strip leaves its area and takes the tab's.
    void showTab(const char* identifier, const char* previewArea) {
        d.port.selectTab(kMainWindow, kMainTab, identifier);
        previewStrip.removeFromHostView();
        previewStrip.placeIn(kMainWindow, previewArea);
        d.settle();
    }

    /// Fails unless the strip is one row at the bottom of `area`, as high as it asks, with every
    /// control whole inside it.
    void expectOneRowAtTheBottomOf(const char* area) const {
        SCOPED_TRACE(area);
        QWidget* place = d.port.controlWidget(kMainWindow, area);
        ASSERT_EQ(strip()->parentWidget(), place);
        EXPECT_TRUE(strip()->isVisible());
        EXPECT_EQ(strip()->height(), strip()->sizeHint().height());
        EXPECT_EQ(strip()->geometry().bottom(), place->contentsRect().bottom());
        EXPECT_TRUE(place->contentsRect().contains(strip()->geometry()));
        const QWidget* first = nullptr;
        for (const char* name :
             {kPreviewControlArea::kPreviewSelLabel, kPreviewControlArea::kPreviewSelPop,
              kPreviewControlArea::kSelRangePrint, kPreviewControlArea::kPreviewProof,
              kPreviewControlArea::kInfoButton}) {
            SCOPED_TRACE(name);
            const QWidget* widget = control(name);
            ASSERT_NE(widget, nullptr);
            EXPECT_TRUE(widget->isVisible());
            EXPECT_TRUE(strip()->rect().contains(widget->geometry()));
            EXPECT_GE(widget->width(), widget->sizeHint().width());
            EXPECT_GE(widget->height(), widget->minimumSizeHint().height());
            if (first != nullptr) {  // side by side, left to right
                EXPECT_GT(widget->x(), first->geometry().right());
                EXPECT_LT(widget->y(), first->geometry().bottom());
            }
            first = widget;
        }
    }

    QtDialogs d;
    kCommonDataClass_ZORVEX_common_V600_PS model;
    main_dialog::PartContext context{d.port, &model, d.strings, nullptr};
    kPreviewControlArea previewStrip{context};
    bool loaded_ = false;
    QWidget* window_ = nullptr;
};

TEST_F(QtPreviewStrip, IsBuiltUnderTheFirstPreviewAndMovedWithTheTab) {
    model.setPreviewSelect(kPreviewControlArea::kImagePreview);
    model.setPreviewProofEnable(1);
    model.setPreviewProof(1);
    // The main dialog sets the strip from the settings before its first tab is shown.
    previewStrip.initControls();
    d.port.showWindow(kMainWindow);
    showTab(main_dialog::kBasicTabIdentifier, main_dialog::kBaseView1);

    expectOneRowAtTheBottomOf(main_dialog::kBaseView1);
    EXPECT_EQ(control<QLabel>(kPreviewControlArea::kPreviewSelLabel)->text(), "Preview:");
    EXPECT_EQ(
        d.port.selectedMenuTag(kPreviewControlArea::kLayout, kPreviewControlArea::kPreviewSelPop),
        kPreviewControlArea::kImagePreview);
    EXPECT_EQ(
        d.port.menuItemCount(kPreviewControlArea::kLayout, kPreviewControlArea::kPreviewSelPop), 3);
    EXPECT_TRUE(control<QCheckBox>(kPreviewControlArea::kPreviewProof)->isChecked());
    EXPECT_FALSE(control(kPreviewControlArea::kSelRangePrint)->isEnabled());

    showTab(main_dialog::kPageTabIdentifier, main_dialog::kBaseView2);
    expectOneRowAtTheBottomOf(main_dialog::kBaseView2);
    EXPECT_TRUE(d.port.controlWidget(kMainWindow, main_dialog::kBaseView1)
                    ->findChildren<QWidget*>()
                    .isEmpty());

    // The user's click from the new place reaches the strip.
    std::vector<std::string> posted;
    const auto observer = cf::NotificationCenter::defaultCenter().addObserver(
        dialogs::kImageUpdateNotification, nullptr,
        [&posted](const cf::Notification& note) { posted.push_back(note.name); });
    auto* proof = control<QCheckBox>(kPreviewControlArea::kPreviewProof);
    QTest::mouseClick(proof, Qt::LeftButton, {}, QPoint(proof->height() / 2, proof->height() / 2));
    EXPECT_EQ(model.previewProof(), 0);
    EXPECT_EQ(posted, std::vector<std::string>{dialogs::kImageUpdateNotification});

    showTab(main_dialog::kBasicTabIdentifier, main_dialog::kBaseView1);
    expectOneRowAtTheBottomOf(main_dialog::kBaseView1);
    d.port.closeWindow(kMainWindow);
}

TEST_F(QtPreviewStrip, FitsEveryPreviewAreaAtTheWindowsDefaultAndSmallestSize) {
    d.port.showWindow(kMainWindow);
    const struct {
        const char* tab;
        const char* area;
    } kAreas[] = {
        {main_dialog::kBasicTabIdentifier, main_dialog::kBaseView1},
        {main_dialog::kPageTabIdentifier, main_dialog::kBaseView2},
        {main_dialog::kColorTabIdentifier, main_dialog::kBaseView3},
        {main_dialog::kHistoryTabIdentifier, main_dialog::kBaseView4},
        {main_dialog::kMaintenanceTabIdentifier, main_dialog::kBaseView5},
    };
    for (const QSize size : {window_->size(), window_->minimumSize()}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        window_->resize(size);
        for (const auto& area : kAreas) {
            showTab(area.tab, area.area);
            expectOneRowAtTheBottomOf(area.area);
        }
    }
    d.port.closeWindow(kMainWindow);
}

}  // namespace
