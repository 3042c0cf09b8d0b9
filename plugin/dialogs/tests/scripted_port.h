// A scripted port for the dialog controllers' tests: it keeps every window's and control's state,
// records what the controller asked for, and lets a test act as the user (click, type, drag,
// choose menu items, cells, tabs and rows, answer file panels). Calls posted from other threads
// wait until the test runs them on its own thread. A layout's contents are unknown here: a test
// seeds what a layout would hold (a tab view's tabs) through control().
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ui/port.h"
#include "ui/row_drag.h"
#include "ui/strings.h"

namespace dialogs_test {

// Keeps windows and their controls in nested maps, which the port's setters write and its getters
// read. The setters create an entry when it is first named, while the const getters read through
// find(), which answers defaults for an unknown name and creates nothing. A user's act changes the
// stored state first and then fires the controller's callback, so a controller that reads the port
// from inside its callback sees the new state; the port's own setters fire no control callback.
// Modal runs and event processing do not block but call the test's hooks, and alerts and panels
// take answers queued beforehand. Only the list of posted calls is guarded by a mutex.
class ScriptedPort : public ui::Port {
  public:
    // One struct serves all kinds of widget, because the port is told names and never kinds. The
    // defaults matter beyond construction: find() hands out a default Control for an unknown name,
    // so such a control reads as enabled, unchecked and without a selected item or row.
    struct Control {
        std::string text;
        double value = 0;
        // setRange() clamps the value into a new range, but setValue() and moveByUser() store what
        // they are given, so a test can see a value the controller set outside the range.
        ui::Range range{0, 100};
        bool enabled = true;
        bool hidden = false;
        // Counts the selectText() calls, so a test can tell a second selection of the same field
        // from the first.
        int selections = 0;
        Callback action, textChanged, tab, release;
        // Consulted by type() only; setTextByUser() stores its text without asking it.
        EditFilter filter;
        MouseHandler mouse;
        Callback resize;
        // No method here changes the size or calls the resize callback. A test that resizes a view
        // does both through control().
        ui::Size size{201, 81};
        ui::RgbImage picture;
        ui::Rect where;
        ui::RgbaImage marker;
        ui::Point markerOrigin;
        // The −1 components mark a swatch whose colour was never set, which keeps it distinct from
        // black at 0, 0, 0.
        double swatch[3] = {-1, -1, -1};
        // Goes up by one for each setPicture(), setMarkedPicture() and setDrawing(), so a test can
        // check that a step redrew the view even when the picture is the same.
        int drawings = 0;
        // A drawing view, and a scroll area's document size and visible part.
        ui::Drawing drawing;
        ui::Size documentSize;
        // setDocumentSize() moves its origin but leaves width and height alone; those stay as they
        // are here unless a test changes them.
        ui::Rect visibleRect{0, 0, 201, 81};
        bool checked = false;
        bool greyText = false;
        // A pop-up button.
        std::vector<ui::MenuItem> menu;
        // An index into the top level of the menu, −1 for none. It can differ from the chosen
        // path: choosing an item inside a submenu records the path and leaves this index as it
        // was.
        int selectedItem = -1;
        ui::MenuPath chosen;
        // A radio matrix.
        std::optional<ui::Cell> cell;
        // Holds a cell at most once when filled through setCellEnabled(), which erases the cell
        // before adding it.
        std::vector<ui::Cell> disabledCells;
        // A tab view: (identifier, label) in order, and the removed ones.
        std::vector<std::pair<std::string, std::string>> tabs, removedTabs;
        std::string selectedTab;
        // A table; rowCount is the source's count at the last reload.
        ui::TableSource source;
        // Rows are checked against this number and not against the live source. After the model
        // grows from 3 rows to 4, row 3 cannot be clicked or selected until the controller calls
        // reloadTable().
        int rowCount = 0;
        int reloads = 0;
        int selectedRow = ui::kNoRow;
        bool emptySelectionAllowed = true;
        int scrolledTo = ui::kNoRow;
        std::map<std::string, std::string, std::less<>> columnTitles;
        Callback doubleAction, selectionChange;
        std::string dragType;
        ui::RowMoveHandler rowMove;
        std::map<std::string, ui::CellDrawer, std::less<>> columnCells;  // by column identifier
    };
    // Closing a window only clears its visible flag. Its controls, callbacks and texts remain, so
    // a test can still inspect them and a later show finds them unchanged.
    struct Window {
        bool visible = false;
        std::string title;
        // One entry for each shield still in place. Shields nest: after two addShield() calls the
        // window stays shielded until removeShield() has run twice.
        std::vector<bool> shields;  // includeFrame of each
        std::string stackedAbove;
        std::string focus;                // the control with the keyboard focus
        // An empty placedIn means the panel was never placed; placePanel() and movePanel() both
        // decide by it.
        std::string placedIn, container;  // a panel's window and container
        std::map<std::string, Control, std::less<>> controls;
        ui::Rect frame;
        // Read by screenVisibleFrame() but written by no method here, so a test that checks
        // placement on the screen has to fill it in. The same holds for resizable and minimumSize.
        ui::Rect visibleFrame;  // of its screen
        bool resizable = false;
        ui::Size minimumSize;
        double alpha = 1;
    };

    // The names that loadWindow() and placePanel() accept. A test adds its own dialogs' names
    // before the controller loads them, or leaves one out to play a missing layout.
    std::set<std::string, std::less<>> layouts{"PLProgress"};
    // The transparent comparator lets the const getters look up a string_view without building a
    // string. A map also keeps its elements in place when others are added, so a Control reference
    // survives a callback that names new windows or controls.
    std::map<std::string, Window, std::less<>> windows;
    std::map<std::string, ui::RgbaImage, std::less<>> pictures;
    std::vector<ui::Alert> alerts;
    std::deque<int> alertResponses;  // empty: the first button
    // Set by makeKey() and emptied by runAlert(). Showing or closing a window does not touch it.
    std::string key;
    // Used as a stack: runModal() and beginModalSession() push a window, and modalWindow() answers
    // the last one.
    std::vector<std::string> modal;
    // Holds the calls whose order matters across windows, such as closing, modal runs, frame
    // changes and panels, as a word followed by the arguments of interest. Calls that only set
    // state, such as setText(), are not logged and are checked through the stored state.
    std::vector<std::string> log;
    std::vector<std::string> cursors;  // "" for the arrow
    std::vector<ui::Cursor> shapes;    // what setCursor set, in order
    // Holds the running timers only, as stopTimer() erases the entry. An empty map therefore shows
    // that a controller stopped all it started, while the intervals below outlive the timers.
    std::map<int, Callback> timers;
    std::map<int, std::chrono::milliseconds> timerIntervals;  // of every timer started
    // Plays the user while the dialog is up, for example by clicking the button whose action calls
    // stopModal(). Without it runModal() returns at once with −1.
    std::function<void()> userDuringModalRun;                 // acts while runModal runs
    std::function<void()> userDuringProcessEvents;            // acts when processEvents turns
    std::vector<std::chrono::milliseconds> waits;
    // Two levels of emptiness both mean cancelled: an empty queue, and a queued nullopt. The
    // second lets a test cancel the first panel and answer the next one.
    std::deque<std::optional<std::string>> savePanelAnswers;  // empty: cancelled
    std::deque<std::optional<std::string>> openPanelAnswers;  // empty: cancelled
    std::deque<std::optional<ui::Color>> colorAnswers;        // empty: cancelled
    std::vector<ui::Color> colorPanelOpenedOn;                // the initial colour of each run
    bool workspaceOpens = true;                               // what openFile and openHelp answer
    // Taken when the port is constructed, so construct it on the thread that is to play the main
    // thread; onMainThread() and the off-thread count compare against it.
    std::thread::id mainThread = std::this_thread::get_id();

    // Creates the window and the control when they are missing, so a test can seed state before
    // the controller loads anything. A window created this way also counts as known to
    // placePanel(), and a misspelt name yields a fresh default control, not an error.
    Control& control(std::string_view window, std::string_view name) {
        return windows[std::string(window)].controls[std::string(name)];
    }

    // The user's acts.
    void click(std::string_view window, std::string_view name) {
        // The action fires whatever the enabled and hidden flags say. A test about a disabled
        // button checks isEnabled() instead of relying on the click being ignored.
        fire(control(window, name).action);
    }
    /// Types `text` over the whole field through its filter; answers whether it was taken.
    bool type(std::string_view window, std::string_view name, std::u32string typed,
              std::size_t location, std::size_t length) {
        // Replaces `length` characters from `location` with the typed ones. With "120" in the
        // field, location 1, length 1 and "5" typed, the field becomes "150"; length 0 inserts.
        Control& field = control(window, name);
        std::u32string text = toU32(field.text);
        // The filter sees the text as it was before the edit, together with the proposed change.
        // When it refuses, the field keeps its text and textChanged does not fire.
        if (field.filter && !field.filter(ui::TextEdit{text, location, length, typed})) {
            return false;
        }
        // A location past the end of the text makes replace() throw std::out_of_range, while a
        // length that runs past the end is cut to what is left.
        text.replace(location, length, typed);
        field.text = toUtf8(text);
        fire(field.textChanged);
        return true;
    }
    void setTextByUser(std::string_view window, std::string_view name, std::string text) {
        // Stored before the callback fires, because a textChanged handler typically reads the
        // field back through text().
        control(window, name).text = std::move(text);
        fire(control(window, name).textChanged);
    }
    void tab(std::string_view window, std::string_view name) { fire(control(window, name).tab); }
    void moveByUser(std::string_view window, std::string_view name, double value) {
        // Each call is one step of a drag and fires the action. The end of the drag is a separate
        // release() call, so a test can check what a controller does during the drag and what it
        // leaves until the end.
        control(window, name).value = value;
        fire(control(window, name).action);
    }
    void release(std::string_view window, std::string_view name) {
        fire(control(window, name).release);
    }
    void mouse(std::string_view window, std::string_view name, ui::MousePhase phase,
               ui::Point point) {
        // The handler is copied out of the control, so it may replace itself through onMouse()
        // while it runs.
        if (auto handler = control(window, name).mouse) {
            handler(phase, point);
        }
    }
    /// Chooses the item at `path` from the pop-up's menu; false for a missing, disabled or
    /// separator item, which raises nothing.
    bool chooseMenuItem(std::string_view window, std::string_view name, const ui::MenuPath& path) {
        Control& popUp = control(window, name);
        const ui::MenuItem* item = ui::findMenuItem(popUp.menu, path);
        if (item == nullptr || !item->enabled) {
            return false;
        }
        if (path.size() == 1) {
            // For a one-step path the item lies in the pop-up's own vector, so its distance from
            // the start is its index. A deeper path leads into a submenu's separate storage, where
            // this subtraction would be meaningless; hence the size check.
            popUp.selectedItem = static_cast<int>(item - popUp.menu.data());
        }
        // Recorded before the action fires, so that chosenMenuItem() answers the new choice inside
        // the action handler.
        popUp.chosen = path;
        fire(popUp.action);
        return true;
    }
    /// Clicks a cell of a radio matrix; false for a disabled cell, which raises nothing.
    bool clickCell(std::string_view window, std::string_view name, ui::Cell cell) {
        Control& matrix = control(window, name);
        if (std::find(matrix.disabledCells.begin(), matrix.disabledCells.end(), cell) !=
            matrix.disabledCells.end()) {
            return false;
        }
        // The action fires even when the clicked cell was already the selected one.
        matrix.cell = cell;
        fire(matrix.action);
        return true;
    }
    void clickCheckBox(std::string_view window, std::string_view name) {
        control(window, name).checked = !control(window, name).checked;
        fire(control(window, name).action);
    }
    /// Chooses another tab; false when the view has no such tab or it is already selected.
    bool chooseTab(std::string_view window, std::string_view name, std::string_view identifier) {
        Control& view = control(window, name);
        // Choosing the tab that is already selected raises nothing, so a handler that rebuilds a
        // page runs only on a real change.
        if (view.selectedTab == identifier || tabAt(view.tabs, identifier) == view.tabs.end()) {
            return false;
        }
        view.selectedTab = identifier;
        fire(view.action);
        return true;
    }
    /// Clicks a row (kNoRow: beside the rows), with the control key or not: the selection
    /// changes as on the screen, then the action follows a click on a row.
    void clickRow(std::string_view window, std::string_view name, int row,
                  bool controlKey = false) {
        Control& table = control(window, name);
        // Decided once, before any callback runs. A selection handler that reloads the table with
        // fewer rows does not stop the action below from firing.
        const bool onRow = row >= 0 && row < table.rowCount;
        int selected = onRow ? row : ui::kNoRow;
        // A control click on the selected row takes the selection away; on another row it selects
        // that row like a plain click.
        if (onRow && controlKey && row == table.selectedRow) {
            selected = ui::kNoRow;
        }
        // A table that must keep a selection goes back to the row it had. With row 2 selected, a
        // control click on row 2 or a click beside the rows leaves 2 selected and fires no
        // selection change.
        if (selected == ui::kNoRow && !table.emptySelectionAllowed) {
            selected = table.selectedRow;
        }
        // The selection change comes first and the action second, so an action handler finds
        // selectedRow() already up to date.
        selectRowByUser(table, selected);
        if (onRow) {
            fire(table.action);
        }
    }
    void doubleClickRow(std::string_view window, std::string_view name, int row) {
        // The first click does its full work, selection change and action included, before the
        // double action fires. The double action also fires for a click beside the rows, so its
        // handler has to cope with selectedRow() being kNoRow.
        clickRow(window, name, row);
        fire(control(window, name).doubleAction);
    }
    /// Moves the selection with the keyboard to a row the table has.
    void keyToRow(std::string_view window, std::string_view name, int row) {
        Control& table = control(window, name);
        if (row >= 0 && row < table.rowCount) {
            // The keyboard raises the selection change only. A controller that updates its fields
            // in the click action alone would miss this move, which is what a test can show with
            // it.
            selectRowByUser(table, row);
        }
    }
    /// Drags `sourceRow` and drops it where the pointer proposes `proposedRow` (−1: below the
    /// last row), under the rules of every port; false when the table takes no such drop.
    bool dragRow(std::string_view window, std::string_view name, int sourceRow, int proposedRow) {
        Control& table = control(window, name);
        // The row goes through the drag data and back, so the shared encoding and its check
        // against the row count are exercised too. An empty result means the drag is refused.
        const auto dragged = ui::draggedRow(ui::rowDragData(sourceRow), table.rowCount);
        if (!table.rowMove || !dragged) {
            return false;
        }
        // Copied first, since the handler may call setRowReordering() and so replace the stored
        // one while it runs.
        ui::RowMoveHandler handler = table.rowMove;
        handler(*dragged, ui::dropInsertionRow(proposedRow, table.rowCount));
        return true;
    }
    /// What a table shows in a cell, as the port would ask it.
    ui::TableCell shownCell(std::string_view window, std::string_view name, std::string_view column,
                            int row) {
        // The upper bound is the row count of the last reload, while the content comes from the
        // source at this moment. A table without a source shows an empty cell.
        const Control& table = control(window, name);
        return row < table.rowCount && table.source.cell ? table.source.cell(column, row)
                                                         : ui::TableCell{};
    }
    /// The messages (informative texts) of the alerts shown so far; the record is cleared.
    std::vector<std::string> takeAlertMessages() {
        // Clearing the record lets a test check one step at a time: a second call straight after
        // the first answers an empty list.
        std::vector<std::string> messages;
        for (const ui::Alert& alert : alerts) {
            messages.push_back(alert.informative);
        }
        alerts.clear();
        return messages;
    }
    /// Runs the calls posted from other threads; answers how many ran.
    std::size_t runPosted() {
        std::vector<Callback> calls;
        {
            std::lock_guard lock(postedMutex_);
            // The list is swapped out under the lock and run after the lock is released. A call
            // that posts another would otherwise lock the same non-recursive mutex again. What is
            // posted during the run waits for the next runPosted() and is not in the answered
            // count.
            calls.swap(posted_);
        }
        for (auto& call : calls) {
            call();
        }
        return calls.size();
    }
    // Fires once without regard to the interval, so no test waits for real time. A stopped or
    // unknown timer makes at() throw std::out_of_range, which shows a test that the timer is gone.
    void tick(int timer) { fire(timers.at(timer)); }

    // The port.
    bool loadWindow(std::string_view window) override {
        // Thread checks are made in loadWindow(), processEvents(), setText() and setValue(). A
        // call from another thread is counted in offThreadCalls and still carried out.
        checkThread();
        if (!layouts.contains(window)) {
            return false;
        }
        // Creates the entry if it is missing and leaves an existing one alone, so state seeded by
        // a test before loading is kept.
        windows[std::string(window)];
        return true;
    }
    void showWindow(std::string_view window) override {
        windows[std::string(window)].visible = true;
    }
    void closeWindow(std::string_view window) override {
        windows[std::string(window)].visible = false;
        log.push_back("close " + std::string(window));
    }
    bool isVisible(std::string_view window) const override {
        // Looks the window up without creating it, so asking about an unknown window answers false
        // and leaves the map as it was.
        const auto found = windows.find(window);
        return found != windows.end() && found->second.visible;
    }
    void setTitle(std::string_view window, std::string_view title) override {
        windows[std::string(window)].title = title;
    }
    std::string keyWindow() const override { return key; }
    void makeKey(std::string_view window) override {
        // A shielded window cannot become key. A controller that wants the keyboard back after a
        // modal step must remove the shield before it calls this.
        if (!hasShield(window)) {
            key = window;
        }
    }
    bool placePanel(std::string_view panel, std::string_view window,
                    std::string_view container) override {
        const auto placed = windows.find(panel);
        // Three conditions must hold: the panel has a layout, the host window is known, and the
        // panel is not placed yet. A second placement fails and leaves the first as it was;
        // movePanel() is the way to another container.
        if (!layouts.contains(panel) || !windows.contains(window) ||
            (placed != windows.end() && !placed->second.placedIn.empty())) {
            return false;
        }
        Window& entry = windows[std::string(panel)];
        entry.placedIn = window;
        entry.container = container;
        entry.visible = true;
        return true;
    }
    /// Any container of the window is known here; the panel keeps its visibility.
    bool movePanel(std::string_view panel, std::string_view window,
                   std::string_view container) override {
        const auto placed = windows.find(panel);
        // Moves only within the window the panel was placed in; naming another window is refused,
        // as is an empty container.
        if (placed == windows.end() || placed->second.placedIn.empty() ||
            placed->second.placedIn != window || container.empty()) {
            return false;
        }
        placed->second.container = container;
        return true;
    }
    ui::Rect windowFrame(std::string_view window) const override {
        const auto found = windows.find(window);
        return found == windows.end() ? ui::Rect{} : found->second.frame;
    }
    ui::Rect screenVisibleFrame(std::string_view window) const override {
        const auto found = windows.find(window);
        return found == windows.end() ? ui::Rect{} : found->second.visibleFrame;
    }
    bool isResizable(std::string_view window) const override {
        const auto found = windows.find(window);
        return found != windows.end() && found->second.resizable;
    }
    ui::Size minimumSize(std::string_view window) const override {
        const auto found = windows.find(window);
        return found == windows.end() ? ui::Size{} : found->second.minimumSize;
    }
    void setWindowFrame(std::string_view window, ui::Rect frame) override {
        log.push_back("frame " + std::string(window));
        windows[std::string(window)].frame = frame;
    }
    void setAlphaValue(std::string_view window, double alpha) override {
        windows[std::string(window)].alpha = alpha;
    }
    int runModal(std::string_view window, std::string_view) override {
        log.push_back("runModal " + std::string(window));
        modal.emplace_back(window);
        windows[std::string(window)].visible = true;
        // Reset at the start of each run, so a stopModal() from before the run does not end it.
        // What counts is a stop made while the hook is running.
        stopped_ = false;
        if (userDuringModalRun) {
            // Calling stopModal() in here does not cut the hook short: the hook runs to its end,
            // and if it stops more than once the last response is the one returned.
            userDuringModalRun();
        }
        std::erase(modal, window);
        // The run hides the window itself, while endModalSession() leaves it visible and the
        // controller has to close it.
        windows[std::string(window)].visible = false;
        return stopped_ ? response_ : -1;
    }
    void stopModal(std::string_view window, int response) override {
        log.push_back("stopModal " + std::string(window));
        // Only notes the stop and the response. The window name goes into the log and is not
        // compared with the window being run.
        stopped_ = true;
        response_ = response;
    }
    void beginModalSession(std::string_view window) override {
        log.push_back("begin " + std::string(window));
        windows[std::string(window)].visible = true;
        modal.emplace_back(window);
    }
    void endModalSession(std::string_view window) override {
        log.push_back("end " + std::string(window));
        std::erase(modal, window);
    }
    std::string modalWindow() const override { return modal.empty() ? "" : modal.back(); }
    void processEvents(std::chrono::milliseconds wait) override {
        checkThread();
        // Recorded, never slept, so a test can check how long the controller was ready to wait for
        // events and still runs at full speed.
        waits.push_back(wait);
        if (userDuringProcessEvents) {
            // Lets a test act in the middle of a long task, for example by clicking a cancel
            // button while a modal session is open.
            userDuringProcessEvents();
        }
    }
    void addShield(std::string_view window, bool includeFrame) override {
        windows[std::string(window)].shields.push_back(includeFrame);
    }
    void removeShield(std::string_view window) override {
        auto& shields = windows[std::string(window)].shields;
        if (!shields.empty()) {
            // Takes away the oldest shield; removing one from a window without shields does
            // nothing.
            shields.erase(shields.begin());
        }
    }
    bool hasShield(std::string_view window) const override {
        const auto found = windows.find(window);
        return found != windows.end() && !found->second.shields.empty();
    }
    void stackAbove(std::string_view child, std::string_view parent) override {
        windows[std::string(child)].stackedAbove = parent;
    }
    void setText(std::string_view window, std::string_view name, std::string_view text) override {
        checkThread();
        control(window, name).text = text;
    }
    std::string text(std::string_view window, std::string_view name) const override {
        return find(window, name).text;
    }
    void setValue(std::string_view window, std::string_view name, double value) override {
        checkThread();
        control(window, name).value = value;
    }
    double value(std::string_view window, std::string_view name) const override {
        return find(window, name).value;
    }
    ui::Range range(std::string_view window, std::string_view name) const override {
        return find(window, name).range;
    }
    void setRange(std::string_view window, std::string_view name, ui::Range range) override {
        Control& entry = control(window, name);
        entry.range = range;
        // A value of 80 becomes 50 when the range changes to 0 to 50, and no action fires. The
        // minimum must not exceed the maximum, since std::clamp has undefined behaviour otherwise.
        entry.value = std::clamp(entry.value, range.minimum, range.maximum);
    }
    void setEnabled(std::string_view window, std::string_view name, bool enabled) override {
        control(window, name).enabled = enabled;
    }
    bool isEnabled(std::string_view window, std::string_view name) const override {
        return find(window, name).enabled;
    }
    void setHidden(std::string_view window, std::string_view name, bool hidden) override {
        control(window, name).hidden = hidden;
    }
    void selectText(std::string_view window, std::string_view name) override {
        ++control(window, name).selections;
    }
    void focus(std::string_view window, std::string_view name) override {
        windows[std::string(window)].focus = name;
    }
    void setGreyText(std::string_view window, std::string_view name, bool grey) override {
        control(window, name).greyText = grey;
    }
    void setChecked(std::string_view window, std::string_view name, bool checked) override {
        control(window, name).checked = checked;
    }
    bool isChecked(std::string_view window, std::string_view name) const override {
        return find(window, name).checked;
    }
    void clearMenu(std::string_view window, std::string_view name) override {
        control(window, name).menu.clear();
        // Reset together with the items, so that the next item added to the menu can become the
        // selected one.
        control(window, name).selectedItem = -1;
    }
    void addMenuItem(std::string_view window, std::string_view name, ui::MenuItem item) override {
        Control& popUp = control(window, name);
        popUp.menu.push_back(std::move(item));
        // The first item that is not a separator becomes the selection, as a pop-up button shows
        // an item once it has one. Adding a separator and then an item selects index 1.
        if (popUp.selectedItem < 0 && !popUp.menu.back().separator) {
            popUp.selectedItem = static_cast<int>(popUp.menu.size()) - 1;
        }
    }
    std::optional<ui::MenuItem> menuItem(std::string_view window, std::string_view name,
                                         const ui::MenuPath& path) const override {
        const ui::MenuItem* item = ui::findMenuItem(find(window, name).menu, path);
        // Answers a copy, so changing it does not change the menu; the controller writes it back
        // with setMenuItem().
        return item == nullptr ? std::nullopt : std::optional(*item);
    }
    void setMenuItem(std::string_view window, std::string_view name, const ui::MenuPath& path,
                     ui::MenuItem item) override {
        // Replaces the whole item, not single fields, and does nothing when the path leads
        // nowhere. The selection index is not touched.
        if (ui::MenuItem* old = ui::findMenuItem(control(window, name).menu, path)) {
            *old = std::move(item);
        }
    }
    int menuItemCount(std::string_view window, std::string_view name) const override {
        return static_cast<int>(find(window, name).menu.size());
    }
    bool selectMenuTag(std::string_view window, std::string_view name, int tag) override {
        Control& popUp = control(window, name);
        // The tag is used as a one-step path, so the item found is in the top level and the
        // subtraction below gives its index. An unknown tag keeps the old selection.
        const ui::MenuItem* item = ui::findMenuItem(popUp.menu, {tag});
        if (item == nullptr) {
            return false;
        }
        popUp.selectedItem = static_cast<int>(item - popUp.menu.data());
        return true;
    }
    void selectMenuIndex(std::string_view window, std::string_view name, int index) override {
        Control& popUp = control(window, name);
        // An index outside the menu clears the selection instead of keeping the old one.
        popUp.selectedItem = index >= 0 && index < static_cast<int>(popUp.menu.size()) ? index : -1;
    }
    std::optional<int> selectedMenuTag(std::string_view window,
                                       std::string_view name) const override {
        const Control& popUp = find(window, name);
        // A test can change the menu or the index directly through control(), so the index is
        // checked before it is used to read an item.
        if (popUp.selectedItem < 0 || popUp.selectedItem >= static_cast<int>(popUp.menu.size())) {
            return std::nullopt;
        }
        return popUp.menu[popUp.selectedItem].tag;
    }
    int selectedMenuIndex(std::string_view window, std::string_view name) const override {
        return find(window, name).selectedItem;
    }
    ui::MenuPath chosenMenuItem(std::string_view window, std::string_view name) const override {
        return find(window, name).chosen;
    }
    void selectCell(std::string_view window, std::string_view name, ui::Cell cell) override {
        control(window, name).cell = cell;
    }
    std::optional<ui::Cell> selectedCell(std::string_view window,
                                         std::string_view name) const override {
        return find(window, name).cell;
    }
    void setCellEnabled(std::string_view window, std::string_view name, ui::Cell cell,
                        bool enabled) override {
        auto& disabled = control(window, name).disabledCells;
        // Erasing first makes repeated calls harmless: disabling a cell twice stores it once, and
        // enabling it once is then enough.
        std::erase(disabled, cell);
        if (!enabled) {
            disabled.push_back(cell);
        }
    }
    bool isCellEnabled(std::string_view window, std::string_view name,
                       ui::Cell cell) const override {
        const auto& disabled = find(window, name).disabledCells;
        return std::find(disabled.begin(), disabled.end(), cell) == disabled.end();
    }
    void addTab(std::string_view window, std::string_view name, std::string_view identifier,
                std::string_view label) override {
        Control& view = control(window, name);
        // Adding an identifier that is already there changes nothing, not even its label;
        // setTabLabel() does that.
        if (tabAt(view.tabs, identifier) != view.tabs.end()) {
            return;
        }
        // A tab that returns is no longer a removed one, so an identifier is not listed as both
        // present and removed.
        std::erase_if(view.removedTabs,
                      [identifier](const auto& tab) { return tab.first == identifier; });
        view.tabs.emplace_back(identifier, label);
        // The first tab added to an empty view becomes the selected one without raising the
        // action.
        if (view.selectedTab.empty()) {
            view.selectedTab = identifier;
        }
    }
    void removeTab(std::string_view window, std::string_view name,
                   std::string_view identifier) override {
        Control& view = control(window, name);
        const auto tab = tabAt(view.tabs, identifier);
        if (tab == view.tabs.end()) {
            return;
        }
        // As on the screen, the selection moves to the tab that takes the removed one's place,
        // else to the last one.
        const auto index = tab - view.tabs.begin();
        // The index above and this copy are both taken before the erase, which invalidates the
        // iterator.
        view.removedTabs.push_back(*tab);
        view.tabs.erase(tab);
        if (view.selectedTab == identifier) {
            // With a, b and c and b selected, removing b leaves a and c; index 1 is now c, which
            // is selected. Removing a selected c at index 2 leaves two tabs, so the last one, b,
            // is selected. No action fires.
            view.selectedTab = view.tabs.empty()               ? std::string()
                               : index < std::ssize(view.tabs) ? view.tabs[index].first
                                                               : view.tabs.back().first;
        }
    }
    bool selectTab(std::string_view window, std::string_view name,
                   std::string_view identifier) override {
        Control& view = control(window, name);
        if (tabAt(view.tabs, identifier) == view.tabs.end()) {
            return false;
        }
        // A selection made by the controller raises no action, in contrast to chooseTab(), so an
        // action handler can call this without being entered again.
        view.selectedTab = identifier;
        return true;
    }
    std::string selectedTab(std::string_view window, std::string_view name) const override {
        return find(window, name).selectedTab;
    }
    void setTabLabel(std::string_view window, std::string_view name, std::string_view identifier,
                     std::string_view label) override {
        Control& view = control(window, name);
        if (const auto tab = tabAt(view.tabs, identifier); tab != view.tabs.end()) {
            tab->second = label;
        }
    }
    void setTableSource(std::string_view window, std::string_view name,
                        ui::TableSource source) override {
        control(window, name).source = std::move(source);
        // Reloads at once, so the row count belongs to the new source. Sources that read the
        // controller's model need that model to be ready before this call.
        reloadTable(window, name);
    }
    void reloadTable(std::string_view window, std::string_view name) override {
        Control& table = control(window, name);
        table.rowCount = table.source.rowCount ? table.source.rowCount() : 0;
        ++table.reloads;
        // With row 4 selected, a reload to 3 rows clears the selection, and no selection change is
        // fired. A selected row that still exists is kept by its number, even if the source now
        // shows something else there.
        if (table.selectedRow >= table.rowCount) {
            table.selectedRow = ui::kNoRow;
        }
    }
    void setColumnTitle(std::string_view window, std::string_view name, std::string_view column,
                        std::string_view title) override {
        control(window, name).columnTitles[std::string(column)] = title;
    }
    void selectRow(std::string_view window, std::string_view name, int row) override {
        Control& table = control(window, name);
        // A row outside the table clears the selection, even when an empty selection is not
        // allowed; that rule binds only clicks by the user.
        table.selectedRow = row >= 0 && row < table.rowCount ? row : ui::kNoRow;
    }
    int selectedRow(std::string_view window, std::string_view name) const override {
        return find(window, name).selectedRow;
    }
    void setEmptySelectionAllowed(std::string_view window, std::string_view name,
                                  bool allowed) override {
        control(window, name).emptySelectionAllowed = allowed;
    }
    void scrollToRow(std::string_view window, std::string_view name, int row) override {
        control(window, name).scrolledTo = row;
    }
    void onDoubleAction(std::string_view window, std::string_view name,
                        Callback callback) override {
        control(window, name).doubleAction = std::move(callback);
    }
    void onSelectionChange(std::string_view window, std::string_view name,
                           Callback callback) override {
        control(window, name).selectionChange = std::move(callback);
    }
    void setRowReordering(std::string_view window, std::string_view name, std::string_view dragType,
                          ui::RowMoveHandler handler) override {
        Control& table = control(window, name);
        // The handler is tested before it is moved from in the next statement. An empty handler
        // turns reordering off and clears the drag type with it, after which dragRow() answers
        // false.
        table.dragType = handler ? std::string(dragType) : std::string();
        table.rowMove = std::move(handler);
    }
    void setColumnCells(std::string_view window, std::string_view name, std::string_view column,
                        ui::CellDrawer drawer) override {
        auto& cells = control(window, name).columnCells;
        // An empty drawer takes the column's entry away, so a lookup in columnCells tells whether
        // the column is custom drawn.
        if (drawer) {
            cells.insert_or_assign(std::string(column), std::move(drawer));
        } else {
            cells.erase(std::string(column));
        }
    }
    void onAction(std::string_view window, std::string_view name, Callback callback) override {
        // A control has one action callback: a later call replaces the earlier one, and an empty
        // callback removes it. The other callback setters here work the same way.
        control(window, name).action = std::move(callback);
    }
    void onTextChanged(std::string_view window, std::string_view name, Callback callback) override {
        control(window, name).textChanged = std::move(callback);
    }
    void onTab(std::string_view window, std::string_view name, Callback callback) override {
        control(window, name).tab = std::move(callback);
    }
    void onRelease(std::string_view window, std::string_view name, Callback callback) override {
        control(window, name).release = std::move(callback);
    }
    void setEditFilter(std::string_view window, std::string_view name, EditFilter filter) override {
        control(window, name).filter = std::move(filter);
    }
    void onMouse(std::string_view window, std::string_view name, MouseHandler handler) override {
        control(window, name).mouse = std::move(handler);
    }
    void onResize(std::string_view window, std::string_view name, Callback callback) override {
        control(window, name).resize = std::move(callback);
    }
    ui::Size viewSize(std::string_view window, std::string_view name) const override {
        return find(window, name).size;
    }
    void setPicture(std::string_view window, std::string_view name, const ui::RgbImage& picture,
                    ui::Rect where) override {
        Control& view = control(window, name);
        // Copies the picture, so the caller may reuse its own buffer afterwards. A marker from an
        // earlier setMarkedPicture() stays in the control.
        view.picture = picture;
        view.where = where;
        ++view.drawings;
    }
    void setMarkedPicture(std::string_view window, std::string_view name,
                          const ui::RgbImage& picture, const ui::RgbaImage& marker,
                          ui::Point origin) override {
        Control& view = control(window, name);
        view.picture = picture;
        view.marker = marker;
        view.markerOrigin = origin;
        ++view.drawings;
    }
    void setSwatchColor(std::string_view window, std::string_view name, double red, double green,
                        double blue) override {
        Control& view = control(window, name);
        view.swatch[0] = red;
        view.swatch[1] = green;
        view.swatch[2] = blue;
    }
    std::optional<ui::RgbaImage> loadPicture(std::string_view resource) const override {
        const auto found = pictures.find(resource);
        return found == pictures.end() ? std::nullopt : std::optional(found->second);
    }
    int runAlert(const ui::Alert& alert) override {
        alerts.push_back(alert);
        // The key window is not restored when the alert returns, so a controller that wants its
        // dialog to be key again must call makeKey() itself, and a test can check that it did.
        key.clear();  // the alert is key while it runs
        if (alertResponses.empty()) {
            return ui::kAlertFirstButtonReturn;
        }
        // Each alert uses up one response; once the queue is empty, further alerts are answered
        // with the first button.
        const int response = alertResponses.front();
        alertResponses.pop_front();
        return response;
    }
    int startTimer(std::chrono::milliseconds interval, Callback callback) override {
        // Identifiers count up from 0 and are not used again, so stopping an old timer twice
        // cannot hit a newer one. Zero is a valid timer and must not be taken for "none".
        timers[nextTimer_] = std::move(callback);
        timerIntervals[nextTimer_] = interval;
        return nextTimer_++;
    }
    void stopTimer(int id) override { timers.erase(id); }
    void setDrawing(std::string_view window, std::string_view name, ui::Drawing drawing) override {
        Control& view = control(window, name);
        view.drawing = std::move(drawing);
        ++view.drawings;
    }
    void setDocumentSize(std::string_view window, std::string_view name, ui::Size size) override {
        Control& area = control(window, name);
        area.documentSize = size;
        // Scrolled to the document's top.
        area.visibleRect.y = std::max(0.0, size.height - area.visibleRect.height);
        area.visibleRect.x = 0;
    }
    ui::Rect visibleDocumentRect(std::string_view window, std::string_view name) const override {
        return find(window, name).visibleRect;
    }
    ui::Size unscrolledDocumentSize(std::string_view window, std::string_view name) const override {
        const Control& area = find(window, name);
        // The size of the visible part, whatever the document's size or scroll position.
        return {area.visibleRect.width, area.visibleRect.height};
    }
    void setCursor(const ui::Cursor& cursor) override { shapes.push_back(cursor); }
    void setCursorPicture(std::string_view resource, ui::Point) override {
        cursors.emplace_back(resource);
    }
    // Adds the empty name for the arrow to the same list as setCursorPicture(), so the order of
    // changes and restores can be checked in one place.
    void restoreCursor() override { cursors.emplace_back(); }
    std::optional<std::string> runSavePanel(std::string_view folder,
                                            std::string_view proposedName) override {
        // Logged before the answer is taken, so a cancelled panel leaves a trace too, with the
        // folder and name the controller proposed.
        log.push_back("savePanel " + std::string(folder) + " " + std::string(proposedName));
        return nextAnswer(savePanelAnswers);
    }
    std::optional<std::string> runOpenPanel(std::string_view folder) override {
        log.push_back("openPanel " + std::string(folder));
        return nextAnswer(openPanelAnswers);
    }
    std::optional<ui::Color> chooseColor(ui::Color initial) override {
        log.push_back("colorPanel");
        colorPanelOpenedOn.push_back(initial);
        return nextAnswer(colorAnswers);
    }
    bool openFile(std::string_view path) override {
        log.push_back("open " + std::string(path));
        return workspaceOpens;
    }
    bool openHelp(std::string_view page) override {
        log.push_back("help " + std::string(page));
        return workspaceOpens;
    }
    void postToMainThread(Callback call) override {
        // Callable from any thread. The call is only stored here, even when made on the main
        // thread, and runs in the next runPosted().
        std::lock_guard lock(postedMutex_);
        posted_.push_back(std::move(call));
    }
    bool onMainThread() const override { return std::this_thread::get_id() == mainThread; }

    /// Widget operations seen off the main thread.
    int offThreadCalls = 0;

  private:
    static void fire(const Callback& callback) {
        if (callback) {
            // Runs a copy, because the callback may replace itself, or stop the timer that holds
            // it, while it runs. Without the copy that would destroy the function object in the
            // middle of its own call.
            Callback copy = callback;
            copy();
        }
    }
    void checkThread() {
        if (!onMainThread()) {
            ++offThreadCalls;
        }
    }
    const Control& find(std::string_view window, std::string_view name) const {
        // A shared default control stands in for unknown names. Being static, it outlives the
        // call, so returning a reference to it is valid.
        static const Control kNone;
        const auto w = windows.find(window);
        if (w == windows.end()) {
            return kNone;
        }
        const auto c = w->second.controls.find(name);
        return c == w->second.controls.end() ? kNone : c->second;
    }
    using Tabs = std::vector<std::pair<std::string, std::string>>;
    static Tabs::iterator tabAt(Tabs& tabs, std::string_view identifier) {
        return std::find_if(tabs.begin(), tabs.end(),
                            [identifier](const auto& tab) { return tab.first == identifier; });
    }
    template <typename Answer>
    static std::optional<Answer> nextAnswer(std::deque<std::optional<Answer>>& answers) {
        if (answers.empty()) {
            return std::nullopt;
        }
        // Moved out before the pop destroys the front element. A queued nullopt is used up here as
        // well and reaches the controller as a cancelled panel.
        auto answer = std::move(answers.front());
        answers.pop_front();
        return answer;
    }
    static void selectRowByUser(Control& table, int row) {
        // Selecting the row that is already selected is no change and fires nothing. The new row
        // is stored before the callback, so the handler can read it through selectedRow().
        if (row != table.selectedRow) {
            table.selectedRow = row;
            fire(table.selectionChange);
        }
    }
    static std::u32string toU32(const std::string& text) {
        return std::u32string(text.begin(), text.end());  // the tests type ASCII
    }
    static std::string toUtf8(const std::u32string& text) {
        std::string out;
        for (char32_t c : text) {
            // Keeps one byte per character, which matches toU32() for ASCII; a typed character
            // beyond that range would be cut.
            out.push_back(static_cast<char>(c));
        }
        return out;
    }

    // Guards posted_ alone. The windows, logs and queues have no lock and belong to the test's own
    // thread.
    std::mutex postedMutex_;
    std::vector<Callback> posted_;
    // Says whether response_ is meaningful for the current modal run; without it a response left
    // from an earlier run would look like a new one.
    bool stopped_ = false;
    int response_ = 0;
    int nextTimer_ = 0;
};

/// A strings table in memory; a key it lacks shows as the key.
class TableStrings : public ui::Strings {
  public:
    TableStrings() = default;
    // Not explicit, so a test can write the table as a braced list of key and text pairs. If a key
    // appears twice, the first pair is kept, as the map's constructor does not overwrite.
    TableStrings(std::initializer_list<std::pair<const std::string, std::string>> texts)
        : texts_(texts) {}
    std::string text(std::string_view key) const override {
        const auto found = texts_.find(key);
        // Showing the key for a missing text lets a test compare against keys without filling a
        // table. A key stored with an empty text does count as found and gives the empty text.
        return found == texts_.end() ? std::string(key) : found->second;
    }

  private:
    std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace dialogs_test
