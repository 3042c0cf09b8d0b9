// The main window's layout on real widgets, offscreen, with the plug-in's English texts: its six
// tabs with their identifiers and empty places for the preview and the panels, nothing clipped
// or overlapping at the default and the smallest size, Return printing from wherever the focus
// is, Escape pressing Close, and Tab reaching every control.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "main_dialog/main_dialog.h"
#include "main_dialog/main_window_layout.h"
#include "plugin_windows.h"
#include "qt_fixture.h"

namespace {

using dialogs_qt_test::QtDialogs;
using dialogs_qt_test::whenModalAppears;
using UIMain = UIMain_ZORVEX_common_V600_PS;
namespace layout = main_dialog;

/// Long enough for a button pressed by a key to show itself pressed and act.
constexpr int kButtonFlash = 300;  // milliseconds

/// A tab page of the layout: its identifier and the places on it.
struct Page {
    const char* identifier;
    const char* previewPlace;  ///< none on the support tab
    const char* panelPlace;
};

constexpr std::array<Page, 6> kPages{{
    {layout::kBasicTabIdentifier, layout::kBaseView1, layout::kBasicSetupView},
    {layout::kPageTabIdentifier, layout::kBaseView2, layout::kPageSetupView},
    {layout::kColorTabIdentifier, layout::kBaseView3, layout::kColorSetupView},
    {layout::kHistoryTabIdentifier, layout::kBaseView4, layout::kHistorySetupView},
    {layout::kMaintenanceTabIdentifier, layout::kBaseView5, layout::kMaintenanceSetupView},
    {layout::kSupportTabIdentifier, nullptr, nullptr},
}};

/// The controls a user reaches by Tab below the tabs, and on the support tab.
constexpr std::array<const char*, 4> kButtons{UIMain::kHelpButton, UIMain::kWindowMaxButton,
                                              UIMain::kCloseButton, UIMain::kPrintButton};
constexpr std::array<const char*, 3> kSupportButtons{
    layout::kSupportButton, layout::kOnlineManualButton, layout::kGetVersionButton};

class QtMainWindow : public testing::Test {
  protected:
    QtMainWindow() {
        plugin_windows::registerPlugInWindows();
        loaded_ = d.port.loadWindow(UIMain::kWindow);
        window_ = static_cast<QDialog*>(d.port.windowWidget(UIMain::kWindow));
    }
    void SetUp() override { ASSERT_TRUE(loaded_); }

    template <typename Widget = QWidget>
    Widget* child(const char* name) const {
        return window_->findChild<Widget*>(name);
    }
    QTabWidget* tabs() const { return child<QTabWidget>(UIMain::kMainTab); }

    /// Runs the window modally, with `acts` once it is up; answers the run's response.
    int runWith(std::function<void(QDialog*)> acts) {
        whenModalAppears([acts = std::move(acts)](QWidget* modal) {
            QCoreApplication::processEvents();
            acts(static_cast<QDialog*>(modal));
        });
        return d.port.runModal(UIMain::kWindow, "");
    }

    /// The widgets a person sees on the page shown: the buttons, the labels, the tab bar and the
    /// empty places, each with its frame in the window's coordinates.
    std::vector<std::pair<QWidget*, QRect>> shownControls() const {
        std::vector<std::pair<QWidget*, QRect>> shown;
        std::vector<QWidget*> widgets;
        for (QWidget* widget : window_->findChildren<QWidget*>()) {
            const bool place =
                qobject_cast<QFrame*>(widget) != nullptr && widget->objectName().contains("View");
            if ((qobject_cast<QAbstractButton*>(widget) != nullptr ||
                 qobject_cast<QLabel*>(widget) != nullptr ||
                 qobject_cast<QTabBar*>(widget) != nullptr || place) &&
                widget->isVisibleTo(window_)) {
                shown.emplace_back(widget,
                                   QRect(widget->mapTo(window_, QPoint(0, 0)), widget->size()));
            }
        }
        return shown;
    }

    /// Fails for a control cut by the window or by its own size, or overlapping another.
    void expectLaidOutCleanly() const {
        const auto shown = shownControls();
        ASSERT_GE(shown.size(), 5u);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const auto& [widget, frame] = shown[i];
            const std::string name = widget->objectName().toStdString();
            EXPECT_TRUE(window_->rect().contains(frame)) << name << " lies outside the window";
            EXPECT_GE(widget->width(), widget->minimumSizeHint().width()) << name << " is cut";
            EXPECT_GE(widget->height(), widget->minimumSizeHint().height()) << name << " is cut";
            if (auto* label = qobject_cast<QLabel*>(widget); label && label->wordWrap()) {
                EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                    << name << " loses lines";
            }
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                EXPECT_FALSE(frame.intersects(shown[j].second))
                    << name << " overlaps " << shown[j].first->objectName().toStdString();
            }
        }
    }

    QtDialogs d;
    bool loaded_ = false;
    QDialog* window_ = nullptr;
};

TEST_F(QtMainWindow, HasSixTabsByIdentifierWithEmptyPlacesForPreviewAndPanels) {
    ASSERT_EQ(tabs()->count(), static_cast<int>(kPages.size()));
    for (int index = 0; index < tabs()->count(); ++index) {
        const Page& page = kPages[index];
        SCOPED_TRACE(page.identifier);
        QWidget* tab = tabs()->widget(index);
        EXPECT_EQ(tab->property("identifier").toString(), page.identifier);
        EXPECT_FALSE(tabs()->tabText(index).startsWith("STEXT_"));
        if (page.previewPlace == nullptr) {
            continue;
        }
        // Both places are empty plain views on their own tab, the preview's the larger.
        auto* preview = child(page.previewPlace);
        auto* panel = child(page.panelPlace);
        ASSERT_NE(preview, nullptr);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(tab->isAncestorOf(preview));
        EXPECT_TRUE(tab->isAncestorOf(panel));
        EXPECT_TRUE(preview->findChildren<QWidget*>().isEmpty());
        EXPECT_TRUE(panel->findChildren<QWidget*>().isEmpty());
        EXPECT_EQ(preview->focusPolicy(), Qt::NoFocus);
        EXPECT_GT(preview->minimumWidth(), panel->minimumWidth());
    }
    // Every text is the table's, none a key.
    for (auto* label : window_->findChildren<QLabel*>()) {
        EXPECT_FALSE(label->text().startsWith("STEXT_")) << label->objectName().toStdString();
    }
    for (auto* button : window_->findChildren<QAbstractButton*>()) {
        EXPECT_FALSE(button->text().startsWith("STEXT_")) << button->objectName().toStdString();
    }
    EXPECT_TRUE(d.port.isResizable(UIMain::kWindow));
}

TEST_F(QtMainWindow, NothingIsCutOrOverlapsAtTheDefaultOrTheSmallestSize) {
    runWith([this](QDialog* window) {
        for (const QSize size : {window->size(), window->minimumSize()}) {
            SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
            window->resize(size);
            for (int index = 0; index < tabs()->count(); ++index) {
                SCOPED_TRACE(kPages[index].identifier);
                tabs()->setCurrentIndex(index);
                d.settle();
                expectLaidOutCleanly();
            }
        }
        window->reject();
    });
}

TEST_F(QtMainWindow, ReturnPrintsAndEscapePressesCloseWhereverTheFocusIs) {
    std::vector<std::string> actions;
    for (const char* button : kButtons) {
        d.port.onAction(UIMain::kWindow, button,
                        [&actions, button] { actions.emplace_back(button); });
    }
    const int response = runWith([&](QDialog* window) {
        EXPECT_TRUE(child<QPushButton>(UIMain::kPrintButton)->isDefault());
        for (const char* focus : {UIMain::kHelpButton, UIMain::kWindowMaxButton,
                                  UIMain::kCloseButton, UIMain::kPrintButton}) {
            SCOPED_TRACE(focus);
            child(focus)->setFocus();
            actions.clear();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(actions, std::vector<std::string>{UIMain::kPrintButton});
        }
        tabs()->tabBar()->setFocus();
        actions.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(actions, std::vector<std::string>{UIMain::kPrintButton});
        // Escape asks what Close asks: the window stays for the Close button's action to end it.
        for (const char* focus : {UIMain::kHelpButton, UIMain::kPrintButton}) {
            SCOPED_TRACE(focus);
            child(focus)->setFocus();
            actions.clear();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            d.settle(kButtonFlash);
            EXPECT_EQ(actions, std::vector<std::string>{UIMain::kCloseButton});
            EXPECT_TRUE(window->isVisible());
        }
        // While Close is disabled, Escape does nothing.
        child(UIMain::kCloseButton)->setEnabled(false);
        actions.clear();
        QTest::keyClick(window, Qt::Key_Escape);
        d.settle(kButtonFlash);
        EXPECT_TRUE(actions.empty());
        EXPECT_TRUE(window->isVisible());
        window->reject();
    });
    EXPECT_EQ(response, 0);
    EXPECT_FALSE(d.port.isVisible(UIMain::kWindow));
}

TEST_F(QtMainWindow, TabReachesEveryControlOfTheTabShown) {
    runWith([this](QDialog* window) {
        for (const char* identifier :
             {layout::kBasicTabIdentifier, layout::kSupportTabIdentifier}) {
            SCOPED_TRACE(identifier);
            d.port.selectTab(UIMain::kWindow, UIMain::kMainTab, identifier);
            std::set<std::string> expected(kButtons.begin(), kButtons.end());
            if (std::string_view(identifier) == layout::kSupportTabIdentifier) {
                expected.insert(kSupportButtons.begin(), kSupportButtons.end());
            }
            expected.insert("tabBar");
            tabs()->tabBar()->setFocus();
            std::set<std::string> reached;
            for (std::size_t step = 0; step < expected.size(); ++step) {
                QWidget* focus = QApplication::focusWidget();
                reached.insert(focus == tabs()->tabBar() ? "tabBar"
                                                         : focus->objectName().toStdString());
                QTest::keyClick(focus, Qt::Key_Tab);
            }
            EXPECT_EQ(reached, expected);
            EXPECT_EQ(QApplication::focusWidget(), tabs()->tabBar()) << "the walk comes round";
        }
        window->reject();
    });
}

}  // namespace
