// The port's choice and list controls on Qt, offscreen: pop-up buttons with submenus and tags,
// radio matrices and check boxes, tab views with a placed panel, tables with their source,
// selection and drag reordering, text views, grey labels and the file panels.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <fstream>

#include "qt/table_drops.h"
#include "qt_fixture.h"
#include "ui/popup_button.h"
#include "ui/table_view.h"

namespace {

using dialogs_qt_test::child;
using dialogs_qt_test::QtDialogs;
using dialogs_qt_test::SamplePictures;
using dialogs_qt_test::whenModalAppears;

// Leaves submenu, picture and mark at their defaults; callers set those on the result when they
// need them.
ui::MenuItem item(std::string title, int tag, bool enabled = true) {
    ui::MenuItem made;
    made.title = std::move(title);
    made.tag = tag;
    made.enabled = enabled;
    return made;
}

// Looks at this menu's own actions only, not into submenus, and returns the first match or null.
// The text must match exactly, as the action holds it, so an ampersand has to be written doubled.
QAction* actionTitled(QMenu* menu, const QString& title) {
    for (QAction* action : menu->actions()) {
        if (action->text() == title) {
            return action;
        }
    }
    return nullptr;
}

// Clicks a check box on its box: a wide check box takes no click beside its title.
void clickCheckBox(QCheckBox* box) {
    // Half the height serves for both coordinates: a box 20 high is clicked at (10, 10), near its
    // left end however wide it is.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
}

// Clicks an item of an open menu as the user does.
void clickItem(QMenu* menu, QAction* action) {
    // The geometry is in the menu's own coordinates and needs a menu that is already laid out,
    // which is why the openers settle before they return.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

// ---- Pop-up buttons -------------------------------------------------------------------------

struct QtPopUp : ::testing::Test {
    // The window is loaded before the button is looked up, since the lookup needs its controls to
    // exist. The members below are already built when this body runs.
    QtPopUp() {
        d.port.loadWindow(kWindow);
        d.port.showWindow(kWindow);
        button = child<ui::PopUpButton>(d, kWindow, kPopUp);
        d.settle();
    }
    // The media menu's shape: categories with submenus; one medium disabled, one with a picture.
    void buildMediaMenu(int markedMedium) {
        // Clearing first lets the function run again on a filled menu, as the choice handler in
        // the first test does. Each medium's tag holds its category in the hundreds: 101 and 102
        // under 1, 201 under 2.
        d.port.clearMenu(kWindow, kPopUp);
        ui::MenuItem glossy = item("Glossy", 1);
        glossy.submenu = {item("Photo Glossy", 101), item("Premium Glossy", 102, false)};
        ui::MenuItem matte = item("Matte", 2);
        matte.submenu = {item("Archival & Fine Art Matte", 201)};
        matte.submenu.front().picture = "caution.png";
        d.port.addMenuItem(kWindow, kPopUp, glossy);
        d.port.addMenuItem(kWindow, kPopUp, ui::menuSeparator());
        d.port.addMenuItem(kWindow, kPopUp, matte);
        if (markedMedium != 0) {
            // The category takes the medium's title and picture and the mark, as does the medium.
            const ui::MenuPath path{markedMedium / 100, markedMedium};
            // Items are changed as copies and stored back by path. The result is dereferenced
            // unchecked, so markedMedium must be 0 or the tag of a medium built above; 201 gives
            // the path {2, 201}.
            ui::MenuItem medium = *d.port.menuItem(kWindow, kPopUp, path);
            medium.checked = true;
            d.port.setMenuItem(kWindow, kPopUp, path, medium);
            // Read only after the medium is stored: an item carries its submenu, so a copy taken
            // earlier could put back the medium without its mark.
            ui::MenuItem category = *d.port.menuItem(kWindow, kPopUp, {path.front()});
            category.title = medium.title;
            category.picture = medium.picture;
            category.checked = true;
            d.port.setMenuItem(kWindow, kPopUp, {path.front()}, category);
            // The selection is made by the category's tag, which stays the same when its title
            // changes.
            EXPECT_TRUE(d.port.selectMenuTag(kWindow, kPopUp, path.front()));
        }
    }
    QMenu* open() {
        QTest::mouseClick(button, Qt::LeftButton);
        d.settle();
        QMenu* menu = button->openedMenu();
        // An ASSERT cannot be used in a function that returns a value, so a failure is reported
        // here and the pointer is still handed back.
        EXPECT_TRUE(menu != nullptr && menu->isVisible());
        return menu;
    }
    // The category is found by the title it shows now, which is a medium's title once one of its
    // media has been chosen.
    QMenu* openSubmenu(QMenu* menu, const QString& category) {
        QAction* action = actionTitled(menu, category);
        EXPECT_NE(action, nullptr);
        clickItem(menu, action);
        d.settle();
        EXPECT_TRUE(action->menu()->isVisible());
        return action->menu();
    }

    static constexpr const char* kWindow = "SampleChoices";
    static constexpr const char* kPopUp = "mediumPopup";
    // Declared before the dialogs, because members are built in this order and destroyed in
    // reverse: the folder exists when its path is passed on and outlives its user.
    SamplePictures pictures;
    QtDialogs d{pictures.folder.path()};
    ui::PopUpButton* button = nullptr;
};

// Chooses from two submenus in turn, with a handler that clears and refills the very menu the
// choice came from, then checks both the port's items and the menu as reopened.
TEST_F(QtPopUp, SubmenuChoiceRebuildsTheMenuFromItsOwnHandler) {
    buildMediaMenu(0);
    EXPECT_EQ(d.port.selectedMenuTag(kWindow, kPopUp), 1);  // the first item added
    int choices = 0;
    ui::MenuPath chosen;
    d.port.onAction(kWindow, kPopUp, [&] {
        ++choices;
        // The path runs from category to medium, so its last tag is the medium to mark: {1, 101}
        // leads to buildMediaMenu(101). It is read before the rebuild clears the items it names.
        chosen = d.port.chosenMenuItem(kWindow, kPopUp);
        // Rebuilt while Qt still delivers the choice from the menu being closed: that menu and
        // its items must outlive the delivery (the sanitizer watches the rest of it).
        buildMediaMenu(chosen.back());
    });

    QMenu* menu = open();
    QMenu* glossy = openSubmenu(menu, "Glossy");
    clickItem(glossy, actionTitled(glossy, "Premium Glossy"));  // disabled: nothing
    d.settle();
    EXPECT_EQ(choices, 0);
    clickItem(glossy, actionTitled(glossy, "Photo Glossy"));
    d.settle(50);
    EXPECT_EQ(choices, 1);
    EXPECT_EQ(chosen, (ui::MenuPath{1, 101}));
    // The selected tag is that of the top-level item, 1, and not the medium's 101; the full path
    // comes from chosenMenuItem.
    EXPECT_EQ(d.port.selectedMenuTag(kWindow, kPopUp), 1);
    EXPECT_EQ(d.port.menuItem(kWindow, kPopUp, {1})->title, "Photo Glossy");
    EXPECT_TRUE(d.port.menuItem(kWindow, kPopUp, {1, 101})->checked);

    // The next opening shows the rebuilt menu: the category under the medium's name, marked.
    menu = open();
    // This finds the category and not the medium of the same title, since the search does not go
    // down into submenus.
    QAction* category = actionTitled(menu, "Photo Glossy");
    ASSERT_NE(category, nullptr);
    EXPECT_TRUE(category->isChecked());
    EXPECT_TRUE(actionTitled(category->menu(), "Photo Glossy")->isChecked());
    QMenu* matte = openSubmenu(menu, "Matte");
    QAction* fineArt = actionTitled(matte, "Archival && Fine Art Matte");  // '&' shows as itself
    ASSERT_NE(fineArt, nullptr);
    // The picture's file name set on the item has become an icon on the action.
    EXPECT_FALSE(fineArt->icon().isNull());
    clickItem(matte, fineArt);
    d.settle(50);
    EXPECT_EQ(choices, 2);
    EXPECT_EQ(chosen, (ui::MenuPath{2, 201}));
    EXPECT_EQ(d.port.selectedMenuTag(kWindow, kPopUp), 2);
    // Each rebuild starts from the plain titles and marks one medium, so choosing from category 2
    // gives category 1 its own title back.
    EXPECT_EQ(d.port.menuItem(kWindow, kPopUp, {1})->title, "Glossy");  // its mark is gone
}

TEST_F(QtPopUp, TagsPositionsAndTheProgramsSelection) {
    constexpr const char* kQuality = "printModePop";
    int choices = 0;
    d.port.onAction(kWindow, kQuality, [&] { ++choices; });
    // Tags need not be in order or unique; separators count in positions.
    for (const ui::MenuItem& quality : {item("Fine", 4), ui::menuSeparator(), item("Fast", 1),
                                        item("Finest", 16, false), item("Fine again", 4)}) {
        d.port.addMenuItem(kWindow, kQuality, quality);
    }
    // The positions are Fine 0, separator 1, Fast 2, Finest 3 and Fine again 4.
    EXPECT_EQ(d.port.menuItemCount(kWindow, kQuality), 5);
    // Nothing was selected by hand: the first item added to an empty menu becomes the selected
    // one.
    EXPECT_EQ(d.port.selectedMenuIndex(kWindow, kQuality), 0);
    EXPECT_TRUE(d.port.selectMenuTag(kWindow, kQuality, 16));  // disabled items can be selected
    EXPECT_EQ(d.port.selectedMenuIndex(kWindow, kQuality), 3);
    // An unknown tag is answered with false and leaves the selection where it was, at position 3.
    EXPECT_FALSE(d.port.selectMenuTag(kWindow, kQuality, 99));
    EXPECT_EQ(d.port.selectedMenuIndex(kWindow, kQuality), 3);
    // Fine and Fine again share tag 4, so only a position can name the second of them; the tag
    // reads 4 for either.
    d.port.selectMenuIndex(kWindow, kQuality, 4);
    EXPECT_EQ(d.port.selectedMenuTag(kWindow, kQuality), 4);
    EXPECT_EQ(choices, 0);  // the program's selections raise nothing

    auto* quality = child<ui::PopUpButton>(d, kWindow, kQuality);
    QTest::mouseClick(quality, Qt::LeftButton);
    d.settle();
    QMenu* menu = quality->openedMenu();
    clickItem(menu, actionTitled(menu, "Fast"));
    d.settle();
    EXPECT_EQ(choices, 1);
    // The user's click raises the action once and moves the selection to Fast at position 2. Its
    // path is one tag long because the item sits in no submenu.
    EXPECT_EQ(d.port.selectedMenuIndex(kWindow, kQuality), 2);
    EXPECT_EQ(d.port.chosenMenuItem(kWindow, kQuality), (ui::MenuPath{1}));

    // Items replaced while the menu is open: its choice names other items now and is dropped.
    QTest::keyClick(quality, Qt::Key_Space);
    d.settle();
    // Fetched anew after the second opening, since the pointer from the first need not be the menu
    // that is open now.
    menu = quality->openedMenu();
    ASSERT_TRUE(menu->isVisible());
    d.port.clearMenu(kWindow, kQuality);
    d.port.addMenuItem(kWindow, kQuality, item("Other", 8));
    // The open menu still shows the old actions, so Fine can be found and clicked although the
    // port holds only Other by now.
    clickItem(menu, actionTitled(menu, "Fine"));
    d.settle();
    EXPECT_EQ(choices, 1);
    // Other is selected because it was the first item put into the cleared menu, not because of
    // the click on Fine.
    EXPECT_EQ(d.port.selectedMenuTag(kWindow, kQuality), 8);

    // An empty menu has no selection: the position is -1 and the tag is no value at all, so no
    // real tag can be mistaken for it.
    d.port.clearMenu(kWindow, kQuality);
    EXPECT_EQ(d.port.selectedMenuIndex(kWindow, kQuality), -1);
    EXPECT_EQ(d.port.selectedMenuTag(kWindow, kQuality), std::nullopt);
}

// ---- Radio matrices, check boxes, boxes, grey labels, text views ----------------------------

struct QtChoices : ::testing::Test {
    // The window is shown and settled before each test, so that simulated clicks meet controls
    // that are laid out.
    QtChoices() {
        d.port.loadWindow(kWindow);
        d.port.showWindow(kWindow);
        d.settle();
    }
    static constexpr const char* kWindow = "SampleChoices";
    QtDialogs d;
};

// Drives one matrix through the port and through clicks on its buttons. Cells are given as row and
// column: resolution300 is {0, 0} and resolution600 is {0, 1}.
TEST_F(QtChoices, RadioMatrixWithADisabledCell) {
    constexpr const char* kMatrix = "inputResolutionRadio";
    int clicks = 0;
    d.port.onAction(kWindow, kMatrix, [&] { ++clicks; });
    auto* cell300 = child<QRadioButton>(d, kWindow, "resolution300");
    auto* cell600 = child<QRadioButton>(d, kWindow, "resolution600");

    d.port.selectCell(kWindow, kMatrix, {0, 1});
    EXPECT_TRUE(cell600->isChecked());
    EXPECT_EQ(d.port.selectedCell(kWindow, kMatrix), (ui::Cell{0, 1}));
    // Disabling a cell that is not selected touches neither the selection nor its neighbour, and
    // the click that follows must neither count nor select.
    d.port.setCellEnabled(kWindow, kMatrix, {0, 0}, false);
    EXPECT_FALSE(d.port.isCellEnabled(kWindow, kMatrix, {0, 0}));
    EXPECT_TRUE(d.port.isCellEnabled(kWindow, kMatrix, {0, 1}));
    QTest::mouseClick(cell300, Qt::LeftButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(d.port.selectedCell(kWindow, kMatrix), (ui::Cell{0, 1}));

    d.port.setCellEnabled(kWindow, kMatrix, {0, 0}, true);
    QTest::mouseClick(cell300, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(d.port.selectedCell(kWindow, kMatrix), (ui::Cell{0, 0}));
    // Actions follow clicks, not changes: the selection stays at {0, 0} here, yet the count goes
    // from 1 to 2.
    QTest::mouseClick(cell300, Qt::LeftButton);  // the selected cell clicked again
    EXPECT_EQ(clicks, 2);

    // A cell's own state, whatever its matrix's; a grid layout places the cells by row and
    // column; a cell the matrix lacks is neither enabled nor selected.
    d.port.setEnabled(kWindow, kMatrix, false);
    EXPECT_TRUE(d.port.isCellEnabled(kWindow, kMatrix, {0, 0}));
    EXPECT_FALSE(d.port.isCellEnabled(kWindow, kMatrix, {1, 0}));
    d.port.selectCell(kWindow, "inputBitRadio", {0, 1});
    EXPECT_TRUE(child<QRadioButton>(d, kWindow, "bit16")->isChecked());
    // Asking for a missing cell leaves the earlier selection, {0, 1}, in place instead of clearing
    // it.
    d.port.selectCell(kWindow, "inputBitRadio", {3, 3});
    EXPECT_EQ(d.port.selectedCell(kWindow, "inputBitRadio"), (ui::Cell{0, 1}));
}

// Goes through the plainer controls in turn, each time setting a value through the port and then
// reading it from the widget or acting on it as a user.
TEST_F(QtChoices, CheckBoxBoxTitleGreyLabelAndTextView) {
    int clicks = 0;
    d.port.onAction(kWindow, "proofCheckBox", [&] { ++clicks; });
    // Set by the program, so no action is raised. The click below then turns the box off again and
    // counts once.
    d.port.setChecked(kWindow, "proofCheckBox", true);
    EXPECT_TRUE(d.port.isChecked(kWindow, "proofCheckBox"));
    EXPECT_EQ(clicks, 0);
    clickCheckBox(child<QCheckBox>(d, kWindow, "proofCheckBox"));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(d.port.isChecked(kWindow, "proofCheckBox"));
    // The checked radio button of its group can be switched off by the program.
    d.port.setChecked(kWindow, "resolution300", true);
    // Qt by itself ignores setChecked(false) on the checked button of an exclusive group, so the
    // port has to do more than pass the call on.
    d.port.setChecked(kWindow, "resolution300", false);
    EXPECT_FALSE(d.port.isChecked(kWindow, "resolution300"));

    // For a group box, text means its title, both when set and when read.
    d.port.setText(kWindow, "inputResolutionBox", "Resolution");
    EXPECT_EQ(child<QGroupBox>(d, kWindow, "inputResolutionBox")->title(), "Resolution");
    EXPECT_EQ(d.port.text(kWindow, "inputResolutionBox"), "Resolution");

    auto* title = child<QLabel>(d, kWindow, "topTitle");
    // Kept so that the last check can prove the original colour returns, whatever the style made
    // it.
    const QColor black = title->palette().color(QPalette::WindowText);
    d.port.setGreyText(kWindow, "topTitle", true);
    EXPECT_NE(title->palette().color(QPalette::WindowText), black);
    // Grey is the palette's own colour for disabled text, so it follows the style, and no fixed
    // colour is expected here.
    EXPECT_EQ(title->palette().color(QPalette::WindowText),
              title->palette().color(QPalette::Disabled, QPalette::WindowText));
    d.port.setGreyText(kWindow, "topTitle", false);
    EXPECT_EQ(title->palette().color(QPalette::WindowText), black);

    int edits = 0;
    d.port.onTextChanged(kWindow, "editField", [&] { ++edits; });
    d.port.setText(kWindow, "editField", "first line\nsecond line");
    // The program's setText does not count as an edit; only typing does.
    EXPECT_EQ(edits, 0);
    EXPECT_EQ(d.port.text(kWindow, "editField"), "first line\nsecond line");
    auto* view = child<QPlainTextEdit>(d, kWindow, "editField");
    d.port.focus(kWindow, "editField");
    d.port.selectText(kWindow, "editField");
    // Lengths are compared, not texts: a QTextCursor gives the line break as a paragraph
    // separator, where the plain text has a newline. Both are 22 characters long.
    EXPECT_EQ(view->textCursor().selectedText().size(), view->toPlainText().size());
    QTest::keyClicks(view, "new");
    EXPECT_EQ(d.port.text(kWindow, "editField"), "new");
    // One edit for each key typed. The first key also replaces the selected text, and that still
    // counts as one.
    EXPECT_EQ(edits, 3);
}

// ---- Tab views and panels -------------------------------------------------------------------

struct QtTabs : ::testing::Test {
    // The tab view belongs to its window; the fixture only keeps a pointer to it for reading
    // labels and pages.
    QtTabs() {
        d.port.loadWindow(kWindow);
        d.port.showWindow(kWindow);
        tabs = child<QTabWidget>(d, kWindow, kTabs);
        d.settle();
    }
    // Labels in the order shown, so a comparison checks both which tabs are left and where they
    // stand.
    QStringList labels() const {
        QStringList shown;
        for (int i = 0; i < tabs->count(); ++i) {
            shown.append(tabs->tabText(i));
        }
        return shown;
    }
    static constexpr const char* kWindow = "SampleLists";
    static constexpr const char* kTabs = "settingTab";
    QtDialogs d;
    QTabWidget* tabs = nullptr;
};

// Tabs are named by identifier, not position: "1" to "4" stand for Favourites, Caption, Colour and
// Maintenance at the start, and keep their meaning when others are removed.
TEST_F(QtTabs, RemovalByIdentifierKeepsThePageForAddTab) {
    int choices = 0;
    d.port.onAction(kWindow, kTabs, [&] { ++choices; });
    // Held from before the removal, to prove later that the page itself comes back and not a new
    // one.
    QWidget* maintenance = d.port.controlWidget(kWindow, "maintenancePage");
    EXPECT_EQ(d.port.selectedTab(kWindow, kTabs), "1");

    d.port.removeTab(kWindow, kTabs, "4");
    d.port.removeTab(kWindow, kTabs, "4");  // gone already: nothing
    EXPECT_EQ(labels(), (QStringList{"Favourites", "Caption", "Colour"}));
    // Selecting a removed tab fails and leaves the selection alone.
    EXPECT_FALSE(d.port.selectTab(kWindow, kTabs, "4"));
    EXPECT_EQ(d.port.selectedTab(kWindow, kTabs), "1");

    EXPECT_TRUE(d.port.selectTab(kWindow, kTabs, "2"));
    EXPECT_EQ(choices, 0);                  // the program's choice raises nothing
    d.port.removeTab(kWindow, kTabs, "2");  // the selected one: its neighbour takes over
    // With "2" gone the tabs left are "1" and "3", and the one that followed takes the selection.
    // This change raises no action either.
    EXPECT_EQ(d.port.selectedTab(kWindow, kTabs), "3");
    EXPECT_EQ(choices, 0);

    d.port.addTab(kWindow, kTabs, "4", "Maintenance");
    // Favourites and Colour stand at 0 and 1, so the tab added again lands at 2 and the next new
    // one at 3.
    EXPECT_EQ(tabs->widget(2), maintenance);  // the same page, back at the end
    d.port.addTab(kWindow, kTabs, "5", "Extra");
    // An identifier with no page yet gets a new one, whose object name is the identifier.
    EXPECT_EQ(tabs->widget(3)->objectName(), "5");
    d.port.setTabLabel(kWindow, kTabs, "5", "Extras");
    EXPECT_EQ(labels(), (QStringList{"Favourites", "Colour", "Maintenance", "Extras"}));

    QTabBar* bar = tabs->tabBar();
    // The click goes to the bar, because tabRect is given in the bar's coordinates. Being the
    // user's, this choice is the first to raise the action.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    EXPECT_EQ(choices, 1);
    EXPECT_EQ(d.port.selectedTab(kWindow, kTabs), "1");
}

TEST_F(QtTabs, PanelPlacedInATabPageIsAddressedByItsOwnName) {
    ASSERT_TRUE(d.port.placePanel("SamplePanel", kWindow, "panelPage"));
    EXPECT_FALSE(d.port.placePanel("SamplePanel", kWindow, "colourPage"));  // placed once
    // Both the container and the panel must exist; a placement that lacks either is refused with
    // false.
    EXPECT_FALSE(d.port.placePanel("SampleViews", kWindow, "noSuchContainer"));
    EXPECT_FALSE(d.port.placePanel("NoSuchPanel", kWindow, "colourPage"));
    QWidget* panel = d.port.windowWidget("SamplePanel");
    EXPECT_EQ(panel->parentWidget(), d.port.controlWidget(kWindow, "panelPage"));

    int clicks = 0;
    // The panel's controls are reached under the panel's own name, as if it were a window, though
    // it now lies inside another one.
    d.port.onAction("SamplePanel", "dateCheckBox", [&] { ++clicks; });
    d.port.setText("SamplePanel", "captionField", "Lake at dawn");
    EXPECT_EQ(child<QLineEdit>(d, "SamplePanel", "captionField")->text(), "Lake at dawn");
    // Brings the page that holds the panel to the front: a widget on an unselected page is not
    // visible.
    d.port.selectTab(kWindow, kTabs, "2");
    d.settle();
    EXPECT_TRUE(d.port.isVisible("SamplePanel"));
    clickCheckBox(child<QCheckBox>(d, "SamplePanel", "dateCheckBox"));
    EXPECT_EQ(clicks, 1);
    // Closing a placed panel hides it alone and leaves its host open. Showing it again needs no
    // second placement.
    d.port.closeWindow("SamplePanel");
    EXPECT_FALSE(d.port.isVisible("SamplePanel"));
    EXPECT_TRUE(d.port.isVisible(kWindow));
    d.port.showWindow("SamplePanel");
    EXPECT_TRUE(d.port.isVisible("SamplePanel"));
}

TEST_F(QtTabs, MovedPanelGoesToTheBottomOfItsNewContainerAndKeepsItsHooks) {
    ASSERT_TRUE(d.port.placePanel("SamplePanel", kWindow, "panelPage"));
    QWidget* panel = d.port.windowWidget("SamplePanel");
    QWidget* colourPage = d.port.controlWidget(kWindow, "colourPage");
    int clicks = 0;
    // Hooked before the move and clicked after it, to show that the panel moves with its controls
    // and is not built anew.
    d.port.onAction("SamplePanel", "dateCheckBox", [&] { ++clicks; });

    ASSERT_TRUE(d.port.movePanel("SamplePanel", kWindow, "colourPage"));
    EXPECT_EQ(panel->parentWidget(), colourPage);
    // The old container's layout must let go of the panel as well; a changed parent alone would
    // not show that.
    EXPECT_EQ(d.port.controlWidget(kWindow, "panelPage")->layout()->count(), 0);
    // Below what the page already held.
    QLayout* colourLayout = colourPage->layout();
    // An ASSERT, because the next line reads item 1 and needs it to exist.
    ASSERT_EQ(colourLayout->count(), 2);
    EXPECT_EQ(colourLayout->itemAt(1)->widget(), panel);
    d.port.selectTab(kWindow, kTabs, "3");
    d.settle();
    EXPECT_TRUE(d.port.isVisible("SamplePanel"));
    // QRect's bottom is the last row inside: a note 20 high at y 0 ends at 19 and the panel may
    // start at 20, hence strictly greater.
    EXPECT_GT(panel->y(), d.port.controlWidget(kWindow, "colourNote")->geometry().bottom());
    clickCheckBox(child<QCheckBox>(d, "SamplePanel", "dateCheckBox"));
    EXPECT_EQ(clicks, 1);
}

// A panel that cannot grow leaves spare height on the page, which shows whether it is really held
// at the bottom.
TEST_F(QtTabs, MovedPanelOfFixedHeightSitsAtTheBottomAndStaysHiddenWhenHidden) {
    constexpr int kStripHeight = 40;
    ASSERT_TRUE(d.port.placePanel("SamplePanel", kWindow, "panelPage"));
    QWidget* panel = d.port.windowWidget("SamplePanel");
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    panel->setFixedHeight(kStripHeight);
    // Hidden before the move, since moving must keep it so: selecting its new tab below does not
    // bring it back, only showWindow does.
    d.port.closeWindow("SamplePanel");

    ASSERT_TRUE(d.port.movePanel("SamplePanel", kWindow, "maintenancePage"));
    d.port.selectTab(kWindow, kTabs, "4");
    d.settle();
    EXPECT_FALSE(d.port.isVisible("SamplePanel"));
    d.port.showWindow("SamplePanel");
    d.settle();
    QWidget* page = d.port.controlWidget(kWindow, "maintenancePage");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->height(), kStripHeight);
    // On a page 300 high the strip of 40 starts at 260, and both bottoms are 299. Equality here
    // and in the width below leaves no room for margins around the panel.
    EXPECT_EQ(panel->geometry().bottom(), page->rect().bottom());
    EXPECT_EQ(panel->width(), page->width());
}

TEST_F(QtTabs, MovingRefusesWhatIsNoPlacedPanelOrNoContainerOfItsWindow) {
    // Loaded so that the cases naming this window are refused for another reason than a window
    // that does not exist.
    ASSERT_TRUE(d.port.loadWindow("SampleControls"));
    ASSERT_TRUE(d.port.placePanel("SamplePanel", kWindow, "panelPage"));
    QWidget* panelPage = d.port.controlWidget(kWindow, "panelPage");
    // The last three fields are the arguments of movePanel in order; the first names the case in a
    // failure message.
    struct Case {
        const char* name;
        const char* panel;
        const char* window;
        const char* container;
    };
    const Case cases[] = {
        {"unknown container", "SamplePanel", kWindow, "noSuchContainer"},
        {"a control inside the panel", "SamplePanel", "SamplePanel", "captionField"},
        {"the panel's control named from its window", "SamplePanel", kWindow, "captionField"},
        {"another window", "SamplePanel", "SampleControls", "slider"},
        {"a window is no panel", kWindow, "SampleControls", "slider"},
        {"a panel never placed", "NoSuchPanel", kWindow, "colourPage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(d.port.movePanel(c.panel, c.window, c.container));
        // A refused move must also change nothing: the panel stays in its first container after
        // each case.
        EXPECT_EQ(d.port.windowWidget("SamplePanel")->parentWidget(), panelPage);
    }
}

// ---- Tables ---------------------------------------------------------------------------------

struct QtTable : ::testing::Test {
    QtTable() {
        d.port.loadWindow(kWindow);
        d.port.showWindow(kWindow);
        view = child<ui::TableView>(d, kWindow, kTable);
        names = {"Default", "Portrait", "Landscape", "Night", "Studio"};
        ui::TableSource source;
        // The callbacks read names through the fixture each time they are called, so a test
        // changes the table's rows by changing the vector and then reloading.
        source.rowCount = [this] { return static_cast<int>(names.size()); };
        source.cell = [this](std::string_view column, int row) {
            if (column == "fname") {
                // Row 0 gets a different picture from the rest. at() throws for a row past the
                // end, so a read beyond the vector could not pass unnoticed.
                return ui::TableCell{names.at(row), row == 0 ? "mark.png" : "no_mark.png"};
            }
            // The file column makes its text from the row number, so row 2 reads "IMG_2.tif"; the
            // remaining column stays blank.
            return ui::TableCell{column == "ffile" ? "IMG_" + std::to_string(row) + ".tif" : "",
                                 ""};
        };
        // Row 3, Night, is the one disabled row.
        source.rowEnabled = [](int row) { return row != 3; };
        d.port.setTableSource(kWindow, kTable, source);
        d.settle();
    }
    // Asks the model and not the painted view, so hidden or scrolled-off rows can be read as well.
    QString shown(int row, int column = 0) const {
        return view->model()->index(row, column).data().toString();
    }
    // A point in the second column, the given number of quarters down the row. For a row at y 40
    // and 20 high, quarter 1 gives 46 and quarter 3 gives 56, inside the lowest quarter. Use 0 to
    // 3; 4 would give 61, in the next row.
    QPoint rowPoint(int row, int quarter) const {
        return {view->columnViewportPosition(1) + 5,
                view->rowViewportPosition(row) + view->rowHeight(row) * quarter / 4 + 1};
    }
    void click(int row, Qt::KeyboardModifiers modifiers = {}) {
        // Mouse events go to the viewport, the widget that shows the rows, and rowPoint is in its
        // coordinates.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, rowPoint(row, 1));
    }
    // Answers whether the table accepted the drop; whether a row moved is told by the reordering
    // callback.
    bool drop(const QMimeData* data, QPoint where) {
        return qttest::dropOnTable(view, data, where);
    }
    QPoint belowTheRows() const { return qttest::belowTheRows(view); }

    static constexpr const char* kWindow = "SampleLists";
    static constexpr const char* kTable = "favoriteList";
    std::vector<std::string> names;  // the controller's rows outlive its window
    SamplePictures pictures;
    QtDialogs d{pictures.folder.path()};
    ui::TableView* view = nullptr;
};

// Reads the cells through the model, then shrinks and grows the rows behind the table to see what
// a reload changes and what it keeps.
TEST_F(QtTable, ColumnsRowsAndTheSourcesCells) {
    ASSERT_EQ(view->model()->rowCount(), 5);
    ASSERT_EQ(view->model()->columnCount(), 3);
    EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal).toString(), "File");
    // Columns are named by identifier in the port and by position in the model: fdate is position
    // 2.
    d.port.setColumnTitle(kWindow, kTable, "fdate", "Date");
    EXPECT_EQ(view->model()->headerData(2, Qt::Horizontal).toString(), "Date");
    EXPECT_EQ(shown(1), "Portrait");
    EXPECT_EQ(shown(2, 1), "IMG_2.tif");
    EXPECT_FALSE(view->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_TRUE(view->model()->index(0, 1).data(Qt::DecorationRole).isNull());

    // A disabled row stays selectable.
    click(3);
    EXPECT_EQ(d.port.selectedRow(kWindow, kTable), 3);

    // The controller's rows shrink: until it reloads, the rows it lost show empty instead of
    // being read past its end.
    names.resize(3);
    EXPECT_EQ(shown(4), "");
    d.port.reloadTable(kWindow, kTable);
    // Until the reload the model kept its five rows; now it counts the three that are left.
    EXPECT_EQ(view->model()->rowCount(), 3);
    EXPECT_EQ(d.port.selectedRow(kWindow, kTable), ui::kNoRow);  // row 3 is gone
    names.push_back("Added");
    // Selected before the reload that brings in the new row, so that the check below tests the
    // selection kept and not one made afterwards.
    d.port.selectRow(kWindow, kTable, 1);
    d.port.reloadTable(kWindow, kTable);
    EXPECT_EQ(shown(3), "Added");
    EXPECT_EQ(d.port.selectedRow(kWindow, kTable), 1);  // kept across the reload
    d.port.scrollToRow(kWindow, kTable, 3);
}

// Callbacks write to one list, so the checks cover their order as well as their number.
TEST_F(QtTable, SelectionActionsAndTheEmptySelection) {
    std::vector<std::string> events;
    d.port.onAction(kWindow, kTable, [&] { events.push_back("action"); });
    d.port.onDoubleAction(kWindow, kTable, [&] { events.push_back("double"); });
    d.port.onSelectionChange(kWindow, kTable, [&] {
        // The row is read inside the callback, which proves that the new selection is already in
        // place when the change is announced.
        events.push_back("selection " + std::to_string(d.port.selectedRow(kWindow, kTable)));
    });
    d.port.selectRow(kWindow, kTable, 2);
    // Row 9 is beyond the five rows, so this clears the selection of row 2 instead of keeping it.
    d.port.selectRow(kWindow, kTable, 9);  // a row the table lacks: none
    EXPECT_EQ(d.port.selectedRow(kWindow, kTable), ui::kNoRow);
    EXPECT_TRUE(events.empty());  // the program's selections raise nothing

    click(1);
    EXPECT_EQ(events, (std::vector<std::string>{"selection 1", "action"}));
    events.clear();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rowPoint(1, 1));
    // Only the last event is checked, as the simulated double click begins with an ordinary press
    // and release that may raise events of their own.
    EXPECT_EQ(events.back(), "double");
    events.clear();
    QTest::keyClick(view, Qt::Key_Down);
    // Moving by key from row 1 to row 2 changes the selection but is no action.
    EXPECT_EQ(events, (std::vector<std::string>{"selection 2"}));

    d.port.setEmptySelectionAllowed(kWindow, kTable, false);
    // Control with a click on the selected row, and a click below the rows, are the two ways to
    // clear a selection by mouse. With empty selection not allowed, neither may do it.
    click(2, Qt::ControlModifier);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, belowTheRows());
    EXPECT_EQ(d.port.selectedRow(kWindow, kTable), 2);
    d.port.setEmptySelectionAllowed(kWindow, kTable, true);
    click(2, Qt::ControlModifier);
    EXPECT_EQ(d.port.selectedRow(kWindow, kTable), ui::kNoRow);
    // Selects a row again, so that the click below the rows has something to clear.
    click(1);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, belowTheRows());
    EXPECT_EQ(d.port.selectedRow(kWindow, kTable), ui::kNoRow);
}

// Performs drops directly with data made by the table. The callback only records its numbers and
// leaves the rows in place, so the same drag can be dropped several times.
TEST_F(QtTable, DragReordersWithinTheTableAndRefusesEveryOtherDrop) {
    std::vector<std::pair<int, int>> moves;
    d.port.setRowReordering(kWindow, kTable, "SAMPLEROWS",
                            [&](int from, int to) { moves.emplace_back(from, to); });
    EXPECT_TRUE(view->dragEnabled());

    // The caller owns the drag data that makeRowDrag returns, here and below.
    std::unique_ptr<QMimeData> row2(view->makeRowDrag(2));
    EXPECT_TRUE(drop(row2.get(), rowPoint(4, 1)));  // onto row 4: above it
    EXPECT_TRUE(drop(row2.get(), rowPoint(4, 3)));  // its lowest quarter: below it
    EXPECT_TRUE(drop(row2.get(), rowPoint(0, 2)));
    // Below the last row Qt proposes no row: the drop goes to the end, not to the top.
    EXPECT_TRUE(drop(row2.get(), belowTheRows()));
    // The second number is the gap the row goes into, counted before it is taken out: above row 4
    // is 4, below it is 5, on the upper part of row 0 is 0, and past the last of five rows is 5
    // again.
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{2, 4}, {2, 5}, {2, 0}, {2, 5}}));
    moves.clear();

    // The same type and index from another table or program, a row the table lacks, another
    // type: all refused.
    QMimeData foreign;
    foreign.setData("application/x-SAMPLEROWS", "2");
    EXPECT_FALSE(drop(&foreign, rowPoint(1, 1)));
    std::unique_ptr<QMimeData> beyond(view->makeRowDrag(7));
    EXPECT_FALSE(drop(beyond.get(), rowPoint(1, 1)));
    // Made while row 4 still exists. The table shrinks to three rows before the drop, so the row
    // has to be checked when it is dropped, not only when it is picked up.
    std::unique_ptr<QMimeData> lastRow(view->makeRowDrag(4));
    names.resize(3);
    d.port.reloadTable(kWindow, kTable);
    EXPECT_FALSE(drop(lastRow.get(), rowPoint(1, 1)));  // row 4 is gone now
    std::unique_ptr<QMimeData> retyped(view->makeRowDrag(1));
    // Starts as the table's own drag, but its data is replaced by something that is no row number.
    retyped->setData("application/x-SAMPLEROWS", "x");
    EXPECT_FALSE(drop(retyped.get(), rowPoint(1, 1)));
    EXPECT_TRUE(moves.empty());

    // A null callback turns reordering off: the table refuses even its own rows, and no drag can
    // be started from it.
    d.port.setRowReordering(kWindow, kTable, "SAMPLEROWS", nullptr);
    std::unique_ptr<QMimeData> after(view->makeRowDrag(1));
    EXPECT_FALSE(drop(after.get(), rowPoint(0, 1)));
    EXPECT_FALSE(view->dragEnabled());
}

// ---- File panels and the workspace ----------------------------------------------------------

TEST(QtFilePanels, SaveAndOpenPanelsAnswerThePathOrNone) {
    QtDialogs d;
    testsupport::TemporaryFolder folder;
    // The open panel is to answer this file, so it must exist before the panel runs.
    std::ofstream(folder / "curves.acv") << "0\n";
    const QString expectedFolder = QString::fromStdString(folder.path().string());

    QString seenFolder;
    // Set up before the panel is run, because the run call returns only once the panel has been
    // closed, and this handler is what closes it.
    whenModalAppears([&](QWidget* modal) {
        auto* panel = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(panel, nullptr);
        seenFolder = panel->directory().absolutePath();
        EXPECT_EQ(panel->acceptMode(), QFileDialog::AcceptSave);
        // QFileDialog makes accept() protected while QDialog has it public, hence the cast. The
        // call is virtual, so the file panel's own version still runs.
        static_cast<QDialog*>(panel)->accept();  // as the Save or Open button does
    });
    const auto saved = d.port.runSavePanel(folder.path().string(), "Portrait.fav");
    EXPECT_EQ(seenFolder, expectedFolder);
    // The answer joins the folder and the proposed name, though no such file was made beforehand.
    EXPECT_EQ(saved, (folder / "Portrait.fav").string());

    // Cancelling gives no path at all, though a name was proposed.
    whenModalAppears([&](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(d.port.runSavePanel(folder.path().string(), "Portrait.fav"), std::nullopt);

    whenModalAppears([&](QWidget* modal) {
        auto* panel = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->acceptMode(), QFileDialog::AcceptOpen);
        // The name goes into the panel's file name field, as a person types it there:
        // selectFile() leaves the field as it is once the field has the keyboard focus, which the
        // panel gives it a moment after it shows, and the panel then stays open on its folder.
        auto* nameField = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        EXPECT_NE(nameField, nullptr);
        // Checked by hand and not by an ASSERT, which would return at once: the panel must be
        // rejected first, or the run call would wait on it for good.
        if (nameField == nullptr) {
            panel->reject();
            return;
        }
        nameField->setText(QStringLiteral("curves.acv"));
        static_cast<QDialog*>(panel)->accept();  // as the Save or Open button does
    });
    EXPECT_EQ(d.port.runOpenPanel(folder.path().string()), (folder / "curves.acv").string());

    // No file of this name was created in the folder, and both calls report that by returning
    // false.
    EXPECT_FALSE(d.port.openFile((folder / "missing.html").string()));
    EXPECT_FALSE(d.port.openHelp((folder / "missing.html").string()));
}

}  // namespace
