/*
 * Carries out a dialog controller's calls on Qt widgets and turns Qt's signals and events back
 * into the controller's callbacks. loadWindow and placePanel build a layout, enter it in windows_
 * under its name and let connectControls translate its texts and tie its controls to hooks_, the
 * callbacks kept by widget. A control is looked up by name at the moment of a call, so its window
 * must be loaded, or its panel placed, first. User input returns on two ways: signals through
 * call(), raw keys, mouse events, resizes and closes through the event filter Relay. Modal runs
 * and sessions share modalStack_, innermost window last.
 */
#include "ui/qt_port.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "ui/picture_view.h"
#include "ui/popup_button.h"
#include "ui/qt_port_internal.h"
#include "ui/table_view.h"
#include "ui/window_layouts.h"

namespace ui {
namespace {

/// Room beside a title for the buttons a window manager draws in the title bar: close, maximise
/// and the window menu, with their gaps.
constexpr int kTitleBarButtonsRoom = 96;  // pixels

// A window manager draws the title in its own, often bold, font beside its buttons and cuts a
// title longer than the window is wide: the alert is made wide enough for its title so drawn.
// The width rides on the first row, whose height it leaves alone.
void makeRoomForTitle(QMessageBox& box) {
    // A box laid out by something other than a grid, or one without a title, keeps the width it
    // has.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr || box.windowTitle().isEmpty()) {
        return;
    }
    // The window manager's own font is not at hand here, so the box's font in bold stands in for
    // it. A title 300 pixels wide in that font asks for 300 + 96 = 396 pixels.
    QFont bold = box.font();
    bold.setBold(true);
    const int width =
        QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + kTitleBarButtonsRoom;
    // The spacer spans all columns, so its width is asked of the row as a whole and no single
    // column is stretched for it. It shares the cells with what already lies there, and the grid
    // takes ownership of it.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed), 0, 0, 1,
                  grid->columnCount());
}

QImage toQImage(const RgbImage& picture) {
    if (picture.empty()) {
        return {};
    }
    // This QImage only borrows the pixels; the copy() below is what lets the result outlive
    // `picture`. The row length is passed because the rows are packed: 5 pixels take 15 bytes,
    // where QImage would otherwise assume rows padded to a multiple of 4, here 16.
    const QImage view(picture.pixels.data(), picture.width, picture.height, picture.width * 3,
                      QImage::Format_RGB888);
    return view.copy();
}

QImage toQImage(const RgbaImage& picture) {
    if (picture.empty()) {
        return {};
    }
    // Borrowed and then copied as for RGB, with four bytes a pixel: red, green, blue and an alpha
    // that is not premultiplied into them.
    const QImage view(picture.pixels.data(), picture.width, picture.height, picture.width * 4,
                      QImage::Format_RGBA8888);
    return view.copy();
}

// Adds the picture file `file` to `icon` for `mode`, read once as one image; a missing or
// unreadable file adds nothing. An icon given the file itself reads it page after page, and Qt's
// TIFF reader, asked for the page after the last of a one-page TIFF, reads past the file's end:
// libtiff's handler then prints its complaint on the console for each picture shown.
void addPicture(QIcon& icon, const std::filesystem::path& file, QIcon::Mode mode = QIcon::Normal) {
    const QImage picture(QString::fromStdString(file.string()));
    if (!picture.isNull()) {
        icon.addPixmap(QPixmap::fromImage(picture), mode);
    }
}

// An invisible cover over a window that takes every mouse and key event meant for it.
class Shield : public QWidget {
  public:
    // As a child of the window the shield is deleted with it at the latest. raise() puts it above
    // the siblings of this moment, show() is needed because a child added to a visible window
    // starts hidden, and taking the focus draws the keys away from the control that had it.
    explicit Shield(QWidget* window) : QWidget(window) {
        setObjectName("shield");
        setFocusPolicy(Qt::StrongFocus);
        setGeometry(window->rect());
        raise();
        show();
        setFocus();
    }

  protected:
    // Accepting these events and answering true ends them here; an ignored mouse or key event
    // would travel on to the parent, the very window that is covered. Painting, focus and the rest
    // keep QWidget's handling.
    bool event(QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            // Accepting ShortcutOverride claims the key for the shield, so Qt sends it as an
            // ordinary KeyPress, swallowed above, instead of setting off a shortcut of the window.
            case QEvent::ShortcutOverride:
                event->accept();
                return true;
            default:
                return QWidget::event(event);
        }
    }
};

/// Appends a panel at the bottom of its container's layout (a vertical one without margins when
/// the container has none). A panel of fixed height keeps it, aligned to the container's bottom.
void appendToContainer(QWidget* panel, QWidget* place) {
    QLayout* layout = place->layout();
    if (layout == nullptr) {
        layout = new QVBoxLayout(place);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    // addWidget also makes the container the panel's parent, and with that its owner.
    layout->addWidget(panel);
    // Without an alignment the layout would centre a widget of fixed height in a taller cell.
    if (panel->sizePolicy().verticalPolicy() == QSizePolicy::Fixed) {
        layout->setAlignment(panel, Qt::AlignBottom);
    }
}

}  // namespace

// A loaded window or a placed panel; both kinds live in windows_ under one set of names. For a
// panel `owned` stays empty, since its container deletes it, and the QPointer `widget` turns null
// when that happens.
struct QtPort::Window {
    std::unique_ptr<QWidget> owned;  // a window's widget; a panel belongs to its container
    QPointer<QWidget> widget;
    std::vector<std::pair<Shield*, bool>> shields;  // with whether it covers the frame too
    // Set while runModal waits; it points to a local variable there and is therefore cleared
    // before that call returns.
    QEventLoop* loop = nullptr;
    // The answer of the current run: runModal resets it to 0 and stopModal fills it in.
    int response = 0;
};

// Receives the events of every control and window of the port and calls their hooks.
class QtPort::Relay : public QObject {
  public:
    explicit Relay(QtPort& port) : port_(port) {}

    // True ends the event here, so the object does not see it; false lets it go on to the object
    // as usual.
    bool eventFilter(QObject* object, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
                return keyPress(object, static_cast<QKeyEvent*>(event));
            case QEvent::MouseButtonPress:
            case QEvent::MouseMove:
            case QEvent::MouseButtonRelease:
                return mouse(object, static_cast<QMouseEvent*>(event));
            case QEvent::Resize:
                // A shield lies in no layout, so it has to be fitted by hand; otherwise a window
                // made larger would show an uncovered strip.
                for (QObject* child : object->children()) {
                    if (auto* shield = dynamic_cast<Shield*>(child)) {
                        shield->setGeometry(static_cast<QWidget*>(object)->rect());
                    }
                }
                resized(object);
                return false;
            case QEvent::Close:
                // The shields are asked first: one that covers the frame refuses the close before
                // a closing button could be pressed under it.
                if (closesShielded(object, event)) {
                    return true;
                }
                // A spontaneous close comes from the window system, such as a click on the close
                // box. A close() made by the program is not, and passes without pressing the
                // button.
                if (event->spontaneous() && pressClosingButton(object)) {
                    event->ignore();
                    return true;
                }
                return false;
            default:
                return false;
        }
    }

    // Looks up without adding an entry, so null means that no callback was ever set for this
    // object.
    const Hooks* hooksOf(const QObject* object) const {
        const auto found = port_.hooks_.find(object);
        return found == port_.hooks_.end() ? nullptr : &found->second;
    }

  private:
    bool keyPress(QObject* object, QKeyEvent* key) {
        // The filter meets Escape first at the focused control, which is no dialog, so
        // pressClosingButton answers false and the key goes on. If no control takes it, it arrives
        // here once more with the window as `object`.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
            pressClosingButton(object)) {
            key->accept();
            return true;
        }
        const Hooks* hooks = hooksOf(object);
        auto* field = qobject_cast<QLineEdit*>(object);
        if (hooks == nullptr || field == nullptr) {
            return false;
        }
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // The hook runs before the focus moves; false is returned whatever it did, so Qt still
            // moves the focus afterwards.
            if (hooks->tab) {
                hooks->tab();
            }
            return false;
        }
        QString replacement;
        // The filter is asked about keys that insert text: a paste, or a key with a printable
        // character. Backspace, whose text is a control character, and the arrows, which have
        // none, go through without being asked.
        if (key->matches(QKeySequence::Paste)) {
            replacement = QGuiApplication::clipboard()->text();
        } else if (!key->text().isEmpty() && key->text().at(0).isPrint()) {
            replacement = key->text();
        } else {
            return false;
        }
        if (!hooks->filter) {
            return false;
        }
        TextEdit edit;
        edit.text = field->text().toStdU32String();
        // A selection is what the new text replaces. With "23" selected in "1234" and 9 typed,
        // location is 1, length 2 and replacement "9"; with no selection, length stays 0 and
        // location is the cursor's place.
        if (field->hasSelectedText()) {
            edit.location = static_cast<std::size_t>(field->selectionStart());
            edit.length = static_cast<std::size_t>(field->selectedText().size());
        } else {
            edit.location = static_cast<std::size_t>(field->cursorPosition());
        }
        edit.replacement = replacement.toStdU32String();
        // The two meanings of true are opposite: the filter's true allows the edit, the event
        // filter's true swallows the key.
        return !hooks->filter(edit);
    }

    bool mouse(QObject* object, QMouseEvent* event) {
        const Hooks* hooks = hooksOf(object);
        if (hooks == nullptr) {
            return false;
        }
        // The release hook is served apart from the mouse hook below, so a control may have both,
        // and one with a release hook alone still handles the event itself.
        if (event->type() == QEvent::MouseButtonRelease && hooks->release &&
            (qobject_cast<QAbstractSpinBox*>(object) != nullptr ||
             qobject_cast<QAbstractSlider*>(object) != nullptr)) {
            // Sliders and steppers: their own tracking ends first, then the handler runs.
            QTimer::singleShot(0, object, [this, object] {
                // Looked up again because the callback may have been replaced or emptied before
                // the timer fires. With `object` as the timer's context, the call is dropped if
                // the control is deleted in the meantime.
                if (const Hooks* now = hooksOf(object); now != nullptr && now->release) {
                    now->release();
                }
            });
        }
        if (!hooks->mouse) {
            return false;
        }
        // A move with no button held is no drag; it is left to the widget.
        if (event->type() == QEvent::MouseMove && event->buttons() == Qt::NoButton) {
            return false;
        }
        const auto* widget = static_cast<QWidget*>(object);
        // Turns y upward, counting pixel rows: in a view 100 pixels high the top row 0 becomes 99
        // and the bottom row 99 becomes 0.
        const Point point{event->position().x(), widget->height() - 1 - event->position().y()};
        const MousePhase phase = event->type() == QEvent::MouseButtonPress ? MousePhase::down
                                 : event->type() == QEvent::MouseMove      ? MousePhase::dragged
                                                                           : MousePhase::up;
        hooks->mouse(phase, point);
        // A control with a mouse hook no longer gets these presses, drags and releases itself.
        return true;
    }

    // The hook runs once the layout that resized the control has settled; the resizes of one
    // layout pass make one call.
    void resized(QObject* object) {
        // Nothing is scheduled for a control without a resize hook, or for one whose call is
        // already waiting.
        const Hooks* hooks = hooksOf(object);
        if (hooks == nullptr || !hooks->resize || pendingResizes_.contains(object)) {
            return;
        }
        pendingResizes_.insert(object);
        QTimer::singleShot(0, object, [this, object] {
            // Taken out before the hook runs, so that a resize which the hook itself causes is
            // given a call of its own.
            pendingResizes_.remove(object);
            if (const Hooks* now = hooksOf(object); now != nullptr && now->resize) {
                now->resize();
            }
        });
    }

    // Escape that no control took reaches the window, as does the frame's close box: a window
    // whose layout names a closing button has it pressed instead of ending its run, and stays
    // open while that button is disabled or hidden. False for a window without one.
    static bool pressClosingButton(QObject* object) {
        // The filter sits on the controls as well as on the windows; an object that is no dialog
        // ends here.
        auto* window = qobject_cast<QDialog*>(object);
        if (window == nullptr) {
            return false;
        }
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (!button->property(kButtonClosesWindow).toBool()) {
                continue;
            }
            if (button->isEnabled() && button->isVisible()) {
                // animateClick shows the button pressed and clicks it a moment later, so the
                // button's action runs after the present event has been dealt with.
                button->animateClick();
            }
            // True also when the button could not be pressed: the callers then swallow the Escape
            // or ignore the close, which keeps the window open. The first marked button found
            // settles the matter.
            return true;
        }
        return false;
    }

    bool closesShielded(QObject* object, QEvent* event) {
        for (const auto& [name, window] : port_.windows_) {
            if (window->widget != object) {
                continue;
            }
            // One shield that covers the frame is enough to refuse the close, whatever the
            // window's other shields say.
            for (const auto& [shield, includeFrame] : window->shields) {
                if (includeFrame) {
                    event->ignore();
                    return true;
                }
            }
        }
        return false;
    }

    QtPort& port_;
    // The objects whose resize hook is waiting for its timer; this is what joins several resizes
    // into one call.
    QSet<QObject*> pendingResizes_;
};

// The relay is handed the port while the port is still being built, which works because its
// constructor does no more than keep the reference.
QtPort::QtPort(const Strings& strings, std::filesystem::path resources)
    : strings_(strings), resources_(std::move(resources)), relay_(std::make_unique<Relay>(*this)) {}

QtPort::~QtPort() {
    // An override cursor belongs to the application and would otherwise stay on the screen after
    // the port has gone.
    restoreCursor();
}

QtPort::Window* QtPort::find(std::string_view window) const {
    // Windows and panels are found alike, which is why showWindow, closeWindow and the control
    // calls work with a panel's name too.
    const auto found = windows_.find(window);
    return found == windows_.end() ? nullptr : found->second.get();
}

QWidget* QtPort::windowWidget(std::string_view window) const {
    const Window* found = find(window);
    return found == nullptr ? nullptr : found->widget.data();
}

QWidget* QtPort::controlWidget(std::string_view window, std::string_view control) const {
    QWidget* widget = windowWidget(window);
    // Searches at any depth, so a control of a placed panel is also found under the name of the
    // window around it. Where a name occurs in both, the panel's name tells them apart.
    return widget == nullptr ? nullptr : widget->findChild<QWidget*>(qText(control));
}

// An unknown window or control answers null. Callers test for that or pass it to a cast, which
// answers null for null, so their branches are skipped and nothing happens.
QWidget* QtPort::require(std::string_view window, std::string_view control) const {
    requireGuiThread("a control operation");
    return controlWidget(window, control);
}

QtPort::Hooks& QtPort::hooks(std::string_view window, std::string_view control) {
    // The first callback set for a control makes its entry here; from then on hooksOf and call()
    // find it.
    return hooks_[require(window, control)];
}

bool QtPort::loadWindow(std::string_view window) {
    requireGuiThread("loadWindow");
    // Loading a window again succeeds and leaves the loaded one, with its state and callbacks, as
    // it is.
    if (find(window) != nullptr) {
        return true;
    }
    std::unique_ptr<QWidget> widget(makeWindow(window));
    if (!widget) {
        return false;
    }
    widget->setObjectName(qText(window));
    // The title in the layout is a key of the strings table, replaced here by the text shown.
    widget->setWindowTitle(qText(strings_.text(stdText(widget->windowTitle()))));
    // connectControls reaches the children but not the window itself, and closing, Escape and the
    // fitting of shields depend on the window's own events.
    widget->installEventFilter(relay_.get());
    connectControls(widget.get());
    auto entry = std::make_unique<Window>();
    // The pointer must be read before the next line moves ownership away, which leaves `widget`
    // empty.
    entry->widget = widget.get();
    entry->owned = std::move(widget);
    windows_.emplace(std::string(window), std::move(entry));
    return true;
}

// Runs one hook, named by a pointer to member so that all the signal connections can share this
// lookup. A control with no entry, or with that hook empty, does nothing.
void QtPort::call(QObject* control, Callback Hooks::*hook) {
    const auto found = hooks_.find(control);
    if (found != hooks_.end() && found->second.*hook) {
        Callback callback = found->second.*hook;  // the callback may replace its own hook
        callback();
    }
}

QString QtPort::translate(const QString& key) const {
    return key.isEmpty() ? key : qText(strings_.text(stdText(key)));
}

// Texts become the strings table's texts; events reach the hooks of their control. A radio
// button's click is also its matrix's (its parent's) action.
void QtPort::connectControls(QWidget* window) {
    // Children at any depth are reached, Qt's own inner ones included, such as the line edit
    // inside a spin box. Each widget takes the first branch that fits its class.
    for (QWidget* child : window->findChildren<QWidget*>()) {
        child->installEventFilter(relay_.get());
        if (auto* label = qobject_cast<QLabel*>(child)) {
            label->setText(translate(label->text()));
        } else if (auto* button = qobject_cast<QAbstractButton*>(child)) {
            button->setText(translate(button->text()));
            showButtonPictures(button);
            // clicked is raised by the user's click and not by setChecked(), so a state set by the
            // program does not pass for an action.
            QObject::connect(button, &QAbstractButton::clicked, button, [this, button] {
                call(button, &Hooks::action);
                // The radio button's own action runs first, then that of the matrix around it.
                if (qobject_cast<QRadioButton*>(button) != nullptr) {
                    call(button->parentWidget(), &Hooks::action);
                }
            });
        } else if (auto* group = qobject_cast<QGroupBox*>(child)) {
            group->setTitle(translate(group->title()));
        } else if (auto* slider = qobject_cast<QAbstractSlider*>(child)) {
            // valueChanged is raised for the program's changes too, here and for the two kinds of
            // stepper below; setValue and setRange therefore block the control's signals.
            QObject::connect(slider, &QAbstractSlider::valueChanged, slider,
                             [this, slider] { call(slider, &Hooks::action); });
        } else if (auto* stepper = qobject_cast<QSpinBox*>(child)) {
            QObject::connect(stepper, &QSpinBox::valueChanged, stepper,
                             [this, stepper] { call(stepper, &Hooks::action); });
        } else if (auto* doubleStepper = qobject_cast<QDoubleSpinBox*>(child)) {
            QObject::connect(doubleStepper, &QDoubleSpinBox::valueChanged, doubleStepper,
                             [this, doubleStepper] { call(doubleStepper, &Hooks::action); });
        } else if (auto* field = qobject_cast<QLineEdit*>(child)) {
            // textEdited, unlike textChanged, is not raised by setText(), which needs no blocking
            // for that reason.
            QObject::connect(field, &QLineEdit::textEdited, field,
                             [this, field] { call(field, &Hooks::textChanged); });
            QObject::connect(field, &QLineEdit::returnPressed, field,
                             [this, field] { call(field, &Hooks::action); });
        } else if (auto* textView = qobject_cast<QPlainTextEdit*>(child)) {
            // Texts set by the program come with the view's signals blocked.
            QObject::connect(textView, &QPlainTextEdit::textChanged, textView,
                             [this, textView] { call(textView, &Hooks::textChanged); });
        } else if (auto* tabs = qobject_cast<QTabWidget*>(child)) {
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setTabText(i, translate(tabs->tabText(i)));
            }
            // currentChanged does not tell the user's choice from a change of page by the program.
            // Code that changes the page must block the signals if the action is to stay silent.
            QObject::connect(tabs, &QTabWidget::currentChanged, tabs,
                             [this, tabs] { call(tabs, &Hooks::action); });
        } else if (auto* popUp = dynamic_cast<PopUpButton*>(child)) {
            // PopUpButton declares no Q_OBJECT, which qobject_cast requires; hence the
            // dynamic_cast above.
            popUp->setPictureLoader(
                [this](const std::string& resource) { return picture(resource); });
            popUp->setChoiceHandler([this, popUp] { call(popUp, &Hooks::action); });
        } else if (auto* list = dynamic_cast<TableView*>(child)) {
            list->setUpColumns([this](const QString& key) { return translate(key); });
            list->setPictureLoader(
                [this](const std::string& resource) { return picture(resource); });
            list->setSelectionChangeHandler([this, list] { call(list, &Hooks::selectionChange); });
            QObject::connect(list, &QAbstractItemView::clicked, list,
                             [this, list] { call(list, &Hooks::action); });
            QObject::connect(list, &QAbstractItemView::doubleClicked, list,
                             [this, list] { call(list, &Hooks::doubleAction); });
        }
    }
}

void QtPort::showButtonPictures(QAbstractButton* button) const {
    const auto file = [this, button](const char* property) {
        return resources_ / stdText(button->property(property).toString());
    };
    // The normal picture decides: without one, a pressed or disabled picture is not shown either.
    if (button->property(kButtonPicture).toString().isEmpty()) {
        return;
    }
    const bool disabledPicture = !button->property(kButtonDisabledPicture).toString().isEmpty();
    const auto icon = [&](const char* property) {
        QIcon made;
        addPicture(made, file(property));
        // With a disabled picture of its own the icon shows that one; without it, Qt makes a
        // greyed one from the normal picture. Both the standing and the held icon get it.
        if (disabledPicture) {
            addPicture(made, file(kButtonDisabledPicture), QIcon::Disabled);
        }
        return made;
    };
    const QIcon standing = icon(kButtonPicture);
    button->setIcon(standing);
    if (button->property(kButtonPressedPicture).toString().isEmpty()) {
        return;
    }
    const QIcon held = icon(kButtonPressedPicture);
    // The icons are captured by value, since this function's locals are gone by the time of a
    // press. The button is the context of both connections, so they end with it.
    QObject::connect(button, &QAbstractButton::pressed, button,
                     [button, held] { button->setIcon(held); });
    QObject::connect(button, &QAbstractButton::released, button,
                     [button, standing] { button->setIcon(standing); });
}

QIcon QtPort::picture(const std::string& resource) const {
    auto found = pictures_.find(resource);
    if (found == pictures_.end()) {
        // A missing file is kept as an empty icon, so the disk is asked once for each name. For
        // the same reason a file changed later is not read again.
        QIcon made;
        addPicture(made, resources_ / resource);
        found = pictures_.emplace(resource, std::move(made)).first;
    }
    return found->second;
}

bool QtPort::placePanel(std::string_view panel, std::string_view window,
                        std::string_view container) {
    requireGuiThread("placePanel");
    QWidget* place = controlWidget(window, container);
    // A name already taken, by a window or by a panel, is refused, which also keeps a panel from
    // being placed twice.
    if (place == nullptr || find(panel) != nullptr) {
        return false;
    }
    std::unique_ptr<QWidget> widget(makeWindow(panel));
    if (!widget) {
        return false;
    }
    widget->setObjectName(qText(panel));
    connectControls(widget.get());
    auto entry = std::make_unique<Window>();
    // `widget` is noted before release() gives the pointer up, and `owned` is left empty so that
    // the panel is not deleted a second time along with its entry.
    entry->widget = widget.get();
    appendToContainer(widget.release(), place);  // the container owns the panel now
    windows_.emplace(std::string(panel), std::move(entry));
    return true;
}

bool QtPort::movePanel(std::string_view panel, std::string_view window,
                       std::string_view container) {
    requireGuiThread("movePanel");
    QWidget* widget = windowWidget(panel);
    const QWidget* host = windowWidget(window);
    QWidget* place = controlWidget(window, container);
    // Refuses a loaded window, which is no panel, a panel placed in some other window, and a
    // container that is the panel or lies inside it, which would make the panel its own ancestor.
    if (widget == nullptr || widget->isWindow() || host == nullptr || !host->isAncestorOf(widget) ||
        place == nullptr || place == widget || widget->isAncestorOf(place)) {
        return false;
    }
    // A change of parent hides a widget: the panel is shown again unless the program hid it.
    const bool hidden = widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
    if (QLayout* old = widget->parentWidget()->layout()) {
        old->removeWidget(widget);
    }
    appendToContainer(widget, place);
    // A panel in a window not yet shown counts as hidden for Qt without having been hidden on
    // purpose. It lacks the explicit mark, so `hidden` is false and it will appear with its
    // window.
    widget->setVisible(!hidden);
    return true;
}

void QtPort::showWindow(std::string_view window) {
    requireGuiThread("showWindow");
    if (QWidget* widget = windowWidget(window)) {
        widget->show();
        widget->raise();
    }
}

void QtPort::closeWindow(std::string_view window) {
    requireGuiThread("closeWindow");
    if (QWidget* widget = windowWidget(window)) {
        // hide() sends no close event, so neither the shields nor a closing button have a say
        // here, and the window keeps its entry and its state.
        widget->hide();
    }
}

bool QtPort::isVisible(std::string_view window) const {
    requireGuiThread("isVisible");
    const QWidget* widget = windowWidget(window);
    if (widget == nullptr) {
        return false;
    }
    // A panel counts as shown when it would show in its window.
    return widget->isWindow() ? widget->isVisible() : widget->isVisibleTo(widget->window());
}

void QtPort::setTitle(std::string_view window, std::string_view title) {
    requireGuiThread("setTitle");
    if (QWidget* widget = windowWidget(window)) {
        widget->setWindowTitle(qText(title));
    }
}

std::string QtPort::keyWindow() const {
    requireGuiThread("keyWindow");
    const QWidget* active = QApplication::activeWindow();
    // The active window may be one that is not entered here, such as an alert's box; the answer is
    // then empty.
    for (const auto& [name, window] : windows_) {
        if (window->widget == active) {
            return name;
        }
    }
    return {};
}

void QtPort::makeKey(std::string_view window) {
    requireGuiThread("makeKey");
    QWidget* widget = windowWidget(window);
    if (widget == nullptr || hasShield(window)) {
        return;
    }
    widget->raise();
    widget->activateWindow();
    // activateWindow() merely asks the window system. This call makes Qt count the window as
    // active at once, so that keyWindow() names it without waiting for the answer.
    QApplication::setActiveWindow(widget);
}

int QtPort::runModal(std::string_view window, std::string_view parent) {
    requireGuiThread("runModal");
    Window* entry = find(window);
    if (entry == nullptr) {
        return 0;
    }
    // The key window is read before this window is shown, because the window becomes the key one
    // itself.
    const std::string above = parent.empty() ? keyWindow() : std::string(parent);
    if (!above.empty() && above != window) {
        stackAbove(window, above);
    }
    QEventLoop loop;
    // stopModal reaches the loop through the entry, so the loop must be entered there before
    // exec() starts. Timers, posted calls and further modal runs are served from inside exec().
    entry->loop = &loop;
    entry->response = 0;
    // A dialog closed without a button (Escape, the frame's close box) ends the run with 0.
    QMetaObject::Connection closed;
    if (auto* dialog = qobject_cast<QDialog*>(entry->widget.data())) {
        closed = QObject::connect(dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    }
    entry->widget->setWindowModality(Qt::ApplicationModal);
    entry->widget->show();
    entry->widget->raise();
    entry->widget->activateWindow();
    // Entered before the loop starts, so that callbacks called during the run get this window from
    // modalWindow().
    modalStack_.emplace_back(window);
    loop.exec();
    // For a window that is no dialog the connection was never made, and disconnecting the empty
    // one does nothing.
    QObject::disconnect(closed);
    std::erase(modalStack_, window);
    entry->loop = nullptr;
    entry->widget->hide();
    entry->widget->setWindowModality(Qt::NonModal);
    return entry->response;
}

void QtPort::stopModal(std::string_view window, int response) {
    requireGuiThread("stopModal");
    // Outside a run the loop is null and the call does nothing; a modal session is not ended by it
    // either. quit() only asks the loop to return: the caller's code runs on, and with runs nested
    // inside this one, runModal returns after the inner ones have ended.
    if (Window* entry = find(window); entry != nullptr && entry->loop != nullptr) {
        entry->response = response;
        entry->loop->quit();
    }
}

void QtPort::beginModalSession(std::string_view window) {
    requireGuiThread("beginModalSession");
    Window* entry = find(window);
    if (entry == nullptr) {
        return;
    }
    // Modality takes effect when a window is shown.
    entry->widget->hide();
    entry->widget->setWindowModality(Qt::ApplicationModal);
    entry->widget->show();
    entry->widget->raise();
    entry->widget->activateWindow();
    // No loop is started here: the caller turns the events with processEvents until
    // endModalSession takes the name off again.
    modalStack_.emplace_back(window);
}

void QtPort::endModalSession(std::string_view window) {
    requireGuiThread("endModalSession");
    Window* entry = find(window);
    if (entry == nullptr) {
        return;
    }
    std::erase(modalStack_, window);
    // Noted first because the window is hidden to change its modality. A window that was already
    // hidden during the session stays hidden.
    const bool visible = entry->widget->isVisible();
    entry->widget->hide();
    entry->widget->setWindowModality(Qt::NonModal);
    entry->widget->setVisible(visible);
}

std::string QtPort::modalWindow() const {
    requireGuiThread("modalWindow");
    return modalStack_.empty() ? std::string() : modalStack_.back();
}

void QtPort::processEvents(std::chrono::milliseconds wait) {
    requireGuiThread("processEvents");
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Without a wait, one pass over the waiting events is all.
    if (wait.count() <= 0) {
        return;
    }
    // The timer bounds the wait when no event comes.
    QTimer bound;
    bound.setSingleShot(true);
    bound.start(wait);
    // Sleeps until something arrives. The timer's timeout is such an event too, so with a wait of
    // 50 ms and no input this returns after about 50 ms.
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // Delivers what the events that ended the sleep have posted in their turn.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtPort::addShield(std::string_view window, bool includeFrame) {
    requireGuiThread("addShield");
    if (Window* entry = find(window)) {
        // The newest shield goes to the end of the list and lies on top of the older ones.
        entry->shields.emplace_back(new Shield(entry->widget), includeFrame);
    }
}

void QtPort::removeShield(std::string_view window) {
    requireGuiThread("removeShield");
    Window* entry = find(window);
    if (entry == nullptr || entry->shields.empty()) {
        return;
    }
    // The oldest shield goes first and takes its frame flag with it. After addShield with true and
    // then with false, one removal leaves the second: the frame can be closed again, yet hasShield
    // is still true and makeKey refuses.
    delete entry->shields.front().first;
    entry->shields.erase(entry->shields.begin());
}

bool QtPort::hasShield(std::string_view window) const {
    requireGuiThread("hasShield");
    const Window* entry = find(window);
    return entry != nullptr && !entry->shields.empty();
}

void QtPort::stackAbove(std::string_view child, std::string_view parent) {
    requireGuiThread("stackAbove");
    QWidget* childWidget = windowWidget(child);
    if (childWidget == nullptr) {
        return;
    }
    QWidget* parentWidget = windowWidget(parent);
    childWidget->winId();  // makes its native window
    if (parentWidget != nullptr) {
        parentWidget->winId();
    }
    // windowHandle() is null until a native window exists, which is what the winId() calls above
    // are for. A transient parent affects stacking and leaves the widgets' parents, and so their
    // ownership, alone.
    childWidget->windowHandle()->setTransientParent(
        parentWidget == nullptr ? nullptr : parentWidget->windowHandle());
    if (parentWidget != nullptr) {
        childWidget->raise();
    }
}

void QtPort::setText(std::string_view window, std::string_view control, std::string_view text) {
    QWidget* widget = require(window, control);
    const QString value = qText(text);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(value);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(value);
    } else if (auto* field = qobject_cast<QLineEdit*>(widget)) {
        field->setText(value);
    } else if (auto* textView = qobject_cast<QPlainTextEdit*>(widget)) {
        // The blocker lasts until the end of this branch, so the next text typed by the user is
        // reported again.
        const QSignalBlocker quiet(textView);
        textView->setPlainText(value);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(value);
    }
}

std::string QtPort::text(std::string_view window, std::string_view control) const {
    const QWidget* widget = require(window, control);
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return stdText(label->text());
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return stdText(button->text());
    }
    if (const auto* field = qobject_cast<const QLineEdit*>(widget)) {
        return stdText(field->text());
    }
    if (const auto* textView = qobject_cast<const QPlainTextEdit*>(widget)) {
        return stdText(textView->toPlainText());
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
        return stdText(group->title());
    }
    // An unknown control and one of a kind without text answer the same as an empty field.
    return {};
}

void QtPort::setValue(std::string_view window, std::string_view control, double value) {
    QWidget* widget = require(window, control);
    const QSignalBlocker quiet(widget);
    if (auto* slider = qobject_cast<QAbstractSlider*>(widget)) {
        // Sliders, whole-number steppers and progress bars take integers; the cast cuts toward
        // zero, so 2.9 becomes 2 and -2.9 becomes -2.
        slider->setValue(static_cast<int>(value));
    } else if (auto* stepper = qobject_cast<QSpinBox*>(widget)) {
        stepper->setValue(static_cast<int>(value));
    } else if (auto* doubleStepper = qobject_cast<QDoubleSpinBox*>(widget)) {
        doubleStepper->setValue(value);
    } else if (auto* bar = qobject_cast<QProgressBar*>(widget)) {
        // A progress bar ignores a value outside its range, where the sliders and steppers above
        // move it to the nearest end.
        bar->setValue(static_cast<int>(value));
    }
}

double QtPort::value(std::string_view window, std::string_view control) const {
    const QWidget* widget = require(window, control);
    if (const auto* slider = qobject_cast<const QAbstractSlider*>(widget)) {
        return slider->value();
    }
    if (const auto* stepper = qobject_cast<const QSpinBox*>(widget)) {
        return stepper->value();
    }
    if (const auto* doubleStepper = qobject_cast<const QDoubleSpinBox*>(widget)) {
        return doubleStepper->value();
    }
    if (const auto* bar = qobject_cast<const QProgressBar*>(widget)) {
        return bar->value();
    }
    // Also the answer for an unknown control, so a caller cannot tell that from a value of zero.
    return 0;
}

Range QtPort::range(std::string_view window, std::string_view control) const {
    const QWidget* widget = require(window, control);
    if (const auto* slider = qobject_cast<const QAbstractSlider*>(widget)) {
        return {static_cast<double>(slider->minimum()), static_cast<double>(slider->maximum())};
    }
    if (const auto* stepper = qobject_cast<const QSpinBox*>(widget)) {
        return {static_cast<double>(stepper->minimum()), static_cast<double>(stepper->maximum())};
    }
    if (const auto* doubleStepper = qobject_cast<const QDoubleSpinBox*>(widget)) {
        return {doubleStepper->minimum(), doubleStepper->maximum()};
    }
    if (const auto* bar = qobject_cast<const QProgressBar*>(widget)) {
        return {static_cast<double>(bar->minimum()), static_cast<double>(bar->maximum())};
    }
    return {};
}

void QtPort::setRange(std::string_view window, std::string_view control, Range range) {
    QWidget* widget = require(window, control);
    // A narrower range can move the value, and that raises valueChanged: a slider at 80 given the
    // range 0 to 50 goes to 50, silently thanks to this.
    const QSignalBlocker quiet(widget);
    // The limits are cut to whole numbers for the integer controls: 0.5 to 9.5 becomes 0 to 9. The
    // double stepper is given the range as it came.
    const int minimum = static_cast<int>(range.minimum);
    const int maximum = static_cast<int>(range.maximum);
    if (auto* slider = qobject_cast<QAbstractSlider*>(widget)) {
        slider->setRange(minimum, maximum);
    } else if (auto* stepper = qobject_cast<QSpinBox*>(widget)) {
        stepper->setRange(minimum, maximum);
    } else if (auto* doubleStepper = qobject_cast<QDoubleSpinBox*>(widget)) {
        doubleStepper->setRange(range.minimum, range.maximum);
    } else if (auto* bar = qobject_cast<QProgressBar*>(widget)) {
        bar->setRange(minimum, maximum);
    }
}

void QtPort::setEnabled(std::string_view window, std::string_view control, bool enabled) {
    if (QWidget* widget = require(window, control)) {
        widget->setEnabled(enabled);
    }
}

bool QtPort::isEnabled(std::string_view window, std::string_view control) const {
    const QWidget* widget = require(window, control);
    // Qt counts the ancestors in: a control inside a disabled container or window answers false
    // even if it was not disabled itself.
    return widget != nullptr && widget->isEnabled();
}

void QtPort::setHidden(std::string_view window, std::string_view control, bool hidden) {
    if (QWidget* widget = require(window, control)) {
        widget->setHidden(hidden);
    }
}

void QtPort::selectText(std::string_view window, std::string_view control) {
    QWidget* widget = require(window, control);
    if (auto* field = qobject_cast<QLineEdit*>(widget)) {
        field->selectAll();
    } else if (auto* textView = qobject_cast<QPlainTextEdit*>(widget)) {
        textView->selectAll();
    }
}

void QtPort::focus(std::string_view window, std::string_view control) {
    if (QWidget* widget = require(window, control)) {
        // In a window that is not active the control gets the focus when the window becomes
        // active.
        widget->setFocus(Qt::OtherFocusReason);
    }
}

void QtPort::setGreyText(std::string_view window, std::string_view control, bool grey) {
    QWidget* widget = require(window, control);
    if (widget == nullptr) {
        return;
    }
    if (!grey) {
        widget->setPalette(QPalette());  // the inherited palette again
        return;
    }
    // Grey as the text of a disabled control, which the label usually stands beside.
    QPalette palette = widget->palette();
    // A label draws with WindowText and a field with Text, so both are set. The disabled group is
    // the source of the grey and stays unchanged.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text}) {
        palette.setColor(QPalette::Active, role, palette.color(QPalette::Disabled, role));
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Disabled, role));
    }
    widget->setPalette(palette);
}

void QtPort::setChecked(std::string_view window, std::string_view control, bool checked) {
    auto* button = qobject_cast<QAbstractButton*>(require(window, control));
    if (button == nullptr) {
        return;
    }
    const QSignalBlocker quiet(button);
    // The checked button of an exclusive group refuses to go off unless it is let go of first.
    const bool exclusive = button->autoExclusive();
    // For checking, exclusivity stays on, since it is what turns the other buttons of the group
    // off.
    if (!checked) {
        button->setAutoExclusive(false);
    }
    button->setChecked(checked);
    // Put back in either case, or the next click would leave two buttons of the group checked.
    button->setAutoExclusive(exclusive);
}

bool QtPort::isChecked(std::string_view window, std::string_view control) const {
    const auto* button = qobject_cast<const QAbstractButton*>(require(window, control));
    return button != nullptr && button->isChecked();
}

void QtPort::onAction(std::string_view window, std::string_view control, Callback callback) {
    // An empty callback switches the hook off, here and in the setters below, because call() and
    // the relay test a hook before they run it.
    hooks(window, control).action = std::move(callback);
}

void QtPort::onTextChanged(std::string_view window, std::string_view control, Callback callback) {
    hooks(window, control).textChanged = std::move(callback);
}

void QtPort::onTab(std::string_view window, std::string_view control, Callback callback) {
    hooks(window, control).tab = std::move(callback);
}

void QtPort::onRelease(std::string_view window, std::string_view control, Callback callback) {
    hooks(window, control).release = std::move(callback);
}

void QtPort::setEditFilter(std::string_view window, std::string_view control, EditFilter filter) {
    hooks(window, control).filter = std::move(filter);
}

void QtPort::onMouse(std::string_view window, std::string_view control, MouseHandler handler) {
    hooks(window, control).mouse = std::move(handler);
}

void QtPort::onResize(std::string_view window, std::string_view control, Callback callback) {
    hooks(window, control).resize = std::move(callback);
}

Size QtPort::viewSize(std::string_view window, std::string_view control) const {
    const QWidget* widget = require(window, control);
    if (widget == nullptr) {
        return {};
    }
    return {static_cast<double>(widget->width()), static_cast<double>(widget->height())};
}

void QtPort::setPicture(std::string_view window, std::string_view control, const RgbImage& picture,
                        Rect where) {
    // A control that is no picture view is left alone. The rectangle is turned over by its edges:
    // in a view 100 pixels high, y 10 with height 20 puts its top at 100 - 10 - 20 = 70.
    if (auto* view = dynamic_cast<PictureView*>(require(window, control))) {
        // View coordinates run upward; the widget's run downward.
        view->showPicture(
            toQImage(picture),
            QRectF(where.x, view->height() - where.y - where.height, where.width, where.height));
    }
}

void QtPort::setMarkedPicture(std::string_view window, std::string_view control,
                              const RgbImage& picture, const RgbaImage& marker,
                              Point markerOrigin) {
    if (auto* view = dynamic_cast<PictureView*>(require(window, control))) {
        // The marker is placed by pixel rows. In a view 100 high, with the origin's y at 10 and a
        // marker of 8 rows, the marker's bottom row is 100 - 1 - 10 = 89 and its top row 89 - 7 =
        // 82.
        view->showMarked(
            toQImage(picture), toQImage(marker),
            QPointF(markerOrigin.x, view->height() - 1 - markerOrigin.y - (marker.height - 1)));
    }
}

void QtPort::setSwatchColor(std::string_view window, std::string_view control, double red,
                            double green, double blue) {
    if (auto* view = dynamic_cast<SwatchView*>(require(window, control))) {
        view->setColor(QColor::fromRgbF(static_cast<float>(red), static_cast<float>(green),
                                        static_cast<float>(blue)));
    }
}

std::optional<RgbaImage> QtPort::loadPicture(std::string_view resource) const {
    // The conversion gives four bytes a pixel whatever format the file has. A missing or
    // unreadable file makes a null image, which the conversion leaves null.
    const QImage image =
        QImage(QString::fromStdString((resources_ / std::string(resource)).string()))
            .convertToFormat(QImage::Format_RGBA8888);
    if (image.isNull()) {
        return std::nullopt;
    }
    RgbaImage picture{image.width(), image.height(), {}};
    const auto rowBytes = static_cast<std::size_t>(image.width()) * 4;
    picture.pixels.resize(rowBytes * image.height());
    for (int row = 0; row < image.height(); ++row) {
        // Copied row by row, since a QImage's rows are reached by scan line while `pixels` is
        // packed without gaps. For a picture of 3 by 2 pixels rowBytes is 12, and the rows start
        // at 0 and 12.
        std::copy_n(image.constScanLine(row), rowBytes, &picture.pixels[row * rowBytes]);
    }
    return picture;
}

int QtPort::runAlert(const Alert& alert) {
    requireGuiThread("runAlert");
    // Indexed by the value of AlertStyle, so the order must follow the enum: warning 0,
    // informational 1, critical 2, question 3.
    static constexpr QMessageBox::Icon kIcons[] = {QMessageBox::Warning, QMessageBox::Information,
                                                   QMessageBox::Critical, QMessageBox::Question};
    // With no message, the informative text takes the message's place: the box would otherwise
    // leave an empty line above it and wrap it narrowly.
    const bool informativeOnly = alert.message.empty();
    QMessageBox box(kIcons[static_cast<int>(alert.style)], QString(),
                    qText(informativeOnly ? alert.informative : alert.message));
    box.setObjectName("alert");
    box.setWindowTitle(qText(alert.title));
    box.setInformativeText(informativeOnly ? QString() : qText(alert.informative));
    makeRoomForTitle(box);  // once the texts have laid the box out
    std::vector<QAbstractButton*> buttons;
    for (std::size_t i = 0; i < alert.buttons.size(); ++i) {
        buttons.push_back(box.addButton(
            qText(alert.buttons[i]), i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
    }
    // The default button is the one Return presses. When the alert names no buttons, the box
    // supplies an OK of its own.
    if (!buttons.empty()) {
        box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
    }
    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (box.clickedButton() == buttons[i]) {
            // The position in alert.buttons gives the answer, not the role: the second button
            // answers 1000 + 1 = 1001.
            return kAlertFirstButtonReturn + static_cast<int>(i);
        }
    }
    // Closed without a button (Escape): the last button, as Cancel, else OK.
    return kAlertFirstButtonReturn + static_cast<int>(buttons.empty() ? 0 : buttons.size() - 1);
}

int QtPort::startTimer(std::chrono::milliseconds interval, Callback callback) {
    requireGuiThread("startTimer");
    auto timer = std::make_unique<QTimer>();
    // The timer is the context of its own connection, so deleting the timer ends the callbacks
    // too. Any running event loop serves it, that of a modal run included.
    QObject::connect(timer.get(), &QTimer::timeout, timer.get(), std::move(callback));
    timer->start(interval);
    // Ids count upward and are not given out again when a timer stops, so an old id does not hit a
    // newer timer.
    const int id = nextTimer_++;
    timers_.emplace(id, std::move(timer));
    return id;
}

void QtPort::stopTimer(int id) {
    requireGuiThread("stopTimer");
    // Erasing the entry deletes the timer, which stops it; an id that is not there changes
    // nothing.
    timers_.erase(id);
}

void QtPort::setCursorPicture(std::string_view resource, Point hotSpot) {
    setCursor(Cursor{StandardCursor::arrow, std::string(resource), hotSpot});
}

void QtPort::restoreCursor() {
    // Qt keeps override cursors on a stack shared by the whole application. The flag sees to it
    // that a call without a cursor of this port takes nothing off, so restoring twice does no
    // harm.
    if (cursorSet_) {
        requireGuiThread("restoreCursor");
        QGuiApplication::restoreOverrideCursor();
        cursorSet_ = false;
    }
}

void QtPort::postToMainThread(Callback call) {
    // The application object is the context, so the call runs in that object's thread. It is
    // queued even when posted from the main thread and so does not run before this function has
    // returned.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
}

bool QtPort::onMainThread() const {
    // Without an application object there is no main thread to compare with, and the answer is
    // false.
    return QCoreApplication::instance() != nullptr &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

}  // namespace ui
