// The layout plug-in's module as the host loads it, in this process on the offscreen platform: the
// executing stand-in host with a photograph calls its entry with each caller and selector, and a
// scripted user answers the windows that come up.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "application.h"
#include "document_executor.h"
#include "layouthost/host.h"
#include "scripted_user.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using journey::ScriptedUser;

constexpr std::chrono::seconds kPatience{30};
constexpr const char* kAboutBox = "VersionDialog";
constexpr const char* kLayoutWindow = "Resource";
// Has to begin with "Zel" and end with " Print Plug-In...", or the search of the menus passes over
// it and the dialog tests end in the alert that no print plug-in was found.
constexpr const char* kPrintMenuTitle = "ZelTest Print Plug-In...";
constexpr int kPhotoSide = 64;

// The user reads the alert that comes up into `message` and presses its default button.
ScriptedUser::Step readAlert(std::string* message) {
    // A step is a name for failure messages, a condition that tells when it is due, and the action
    // then taken. `message` is written while the entry runs, so it must outlive the call.
    return {"an alert", [] { return journey::shownAlert() != nullptr; },
            [message] {
                auto* alert = qobject_cast<QMessageBox*>(journey::shownAlert());
                *message = journey::alertText(alert);
                journey::clickLater(alert->defaultButton());
            }};
}

// The user reads the alert that comes up into `message`, its buttons' titles into `buttons`, and
// presses its first button.
ScriptedUser::Step readAlertAndButtons(std::string* message, std::vector<std::string>* buttons) {
    // The titles are appended in the order of the message box's own list, so `buttons` should come
    // in empty. The first button is pressed whether or not it is the default one.
    return {"an alert", [] { return journey::shownAlert() != nullptr; },
            [message, buttons] {
                auto* alert = qobject_cast<QMessageBox*>(journey::shownAlert());
                *message = journey::alertText(alert);
                for (const QAbstractButton* button : alert->buttons()) {
                    buttons->push_back(button->text().toStdString());
                }
                journey::clickLater(alert->buttons().front());
            }};
}

// Gives each test a fresh preferences folder, a host with one open photograph and the loaded
// module. A test changes the application as it needs, then goes through call(), which runs the
// entry against scripted steps and checks that nothing was left behind. Settings last from call to
// call within a test, but not from test to test.
class LayoutEntryTest : public ::testing::Test {
  protected:
    LayoutEntryTest()
        : preferences_("XDG_CONFIG_HOME", folder_.path().c_str()),
          language_("LANGUAGE", "en"),
          executor_(application, host.registry()) {
        // Only the outer folder is made here; the "Layout" folder that a test looks for below it
        // has to come from the call.
        fs::create_directories(folder_.path() / "Stratoline Common");
        application.open("Beach.png", kPhotoSide, kPhotoSide,
                         std::vector<layouthost::Rgba>(kPhotoSide * kPhotoSide,
                                                       layouthost::Rgba{90, 120, 200, 255}));
        application.current()->resolution = 300.0;
        host.setExecutor(&executor_);
        // RTLD_NOW resolves the module's functions at once, so a missing one makes the load fail
        // here and not in the middle of a test. A failed load leaves `entry_` null, which the
        // tests report.
        library_ = ::dlopen(LAYOUT_PLUGIN, RTLD_NOW | RTLD_LOCAL);
        if (library_ != nullptr) {
            entry_ = reinterpret_cast<AutoPluginMainProc>(::dlsym(library_, HOST_ENTRY_NAME));
        }
    }
    // The body runs before the members are destroyed, so the module is unloaded while the host,
    // the environment variables and the folder still exist.
    ~LayoutEntryTest() override {
        if (library_ != nullptr) {
            ::dlclose(library_);
        }
    }

    // Calls the entry while `steps` are taken; no alert may come up that no step waits for.
    int32_t call(const char* caller, const char* selector, std::vector<ScriptedUser::Step> steps) {
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // and the call left by hand. The -1 differs from every result the tests expect.
        EXPECT_NE(entry_, nullptr) << ::dlerror();
        if (entry_ == nullptr) {
            return -1;
        }
        // The user has to be there before the entry is called, since the entry returns only after
        // its windows have been answered.
        ScriptedUser user(std::move(steps), kPatience);
        const int32_t result = entry_(caller, selector, host.message());
        EXPECT_TRUE(user.done()) << "never done: " << user.waitingFor();
        EXPECT_EQ(user.unexpectedAlerts(), std::vector<std::string>{});
        // The entry releases its suites before it returns, also when it ends with an error code,
        // so these counts must be zero after every call.
        EXPECT_EQ(host.acquisitions(), 0) << "suites held after the call";
        EXPECT_EQ(host.liveObjects(), 0u);
        EXPECT_EQ(host.invalidFrees(), 0u);
        return result;
    }

    // The order matters: the folder comes before the variable that holds its path, and the host
    // and the application before the executor built on them. Destruction runs the other way round.
    testsupport::TemporaryFolder folder_;
    testsupport::ScopedVariable preferences_;
    testsupport::ScopedVariable language_;
    layouthost::Host host;
    layouthost::Application application;
    layouthost::DocumentExecutor executor_;
    void* library_ = nullptr;
    // Points into the module and is valid only while `library_` is open.
    AutoPluginMainProc entry_ = nullptr;
};

// "Do It" is among the selectors to show that the caller alone decides: the entry looks at the
// selector only for the application caller.
TEST_F(LayoutEntryTest, TheInterfaceCallerGetsTheAboutBoxWhateverTheSelector) {
    for (const char* selector : {"", "x", "Do It", "About"}) {
        SCOPED_TRACE(selector);
        std::string version;
        const std::vector<ScriptedUser::Step> steps{
            {"the about box",
             [] { return journey::shownButton(kAboutBox, "_closeBtn") != nullptr; },
             [&version] {
                 // Reading the text as a property works without knowing the widget's class. It is
                 // read before the click that closes the window.
                 version = journey::shownWindow(kAboutBox)
                               ->findChild<QWidget*>("_pluginVersion")
                               ->property("text")
                               .toString()
                               .toStdString();
                 journey::clickLater(journey::shownButton(kAboutBox, "_closeBtn"));
             }},
        };
        EXPECT_EQ(call(HOST_CALLER_INTERFACE, selector, steps), 0);
        // The number comes from the plug-in's bundle. The version would be empty if the module did
        // not find its own bundle, so this checks that as well.
        EXPECT_EQ(version, "Version 6.0.0");
    }
}

TEST_F(LayoutEntryTest, TheApplicationCallerWithAnotherSelectorDoesNothing) {
    // "Do it" and "Do It " differ from the real selector by one letter's case and by one space:
    // the comparison must be exact.
    for (const char* selector : {"", "Do it", "Do It ", "About"}) {
        SCOPED_TRACE(selector);
        EXPECT_EQ(call(HOST_CALLER_APPLICATION, selector, {}), 0);
        EXPECT_EQ(journey::shownWindow(kLayoutWindow), nullptr);
        EXPECT_EQ(journey::shownWindow(kAboutBox), nullptr);
    }
    // The reverse case, the right selector from an unknown caller: both have to match.
    EXPECT_EQ(call("Another Host", HOST_SELECTOR_DO_IT, {}), 0);
}

TEST_F(LayoutEntryTest, DoItWithoutAPrintPlugInTellsTheUserAndLeavesThePhotographCurrent) {
    std::string message;
    // No print plug-in is registered, so the search leaves no device and the dialog does not open.
    // The result is still 0, because the entry answers with the result of the plug-in access call
    // and not with the dialog's.
    EXPECT_EQ(call(HOST_CALLER_APPLICATION, HOST_SELECTOR_DO_IT, {readAlert(&message)}), 0);
    EXPECT_EQ(message, "No print plug-in was found. Install a print plug-in and try again.");
    ASSERT_NE(application.current(), nullptr);
    EXPECT_EQ(application.current()->title, "Beach.png");
    // One document means that no canvas document was left open beside the photograph.
    EXPECT_EQ(application.documents().size(), 1u);
}

TEST_F(LayoutEntryTest, DoItOpensTheLayoutDialogWhoseCancelSavesTheSettings) {
    // The title lies in a submenu of a submenu, so the search has to go down a level to find it.
    // The handler does nothing and reports success.
    application.registerExportPlugIn({"File", "Export"}, kPrintMenuTitle,
                                     [](const layouthost::Document&) { return HostError{0}; });
    const std::vector<ScriptedUser::Step> steps{
        journey::press(kLayoutWindow, "_CancelBtn"),
    };
    EXPECT_EQ(call(HOST_CALLER_APPLICATION, HOST_SELECTOR_DO_IT, steps), 0);
    const fs::path layoutFolder = folder_.path() / "Stratoline Common" / "Layout";
    // The preferences folder is new for this test, so both files were written by this call.
    EXPECT_TRUE(fs::exists(layoutFolder / "mainInfo.plist"));
    EXPECT_TRUE(fs::exists(layoutFolder / "OrvaneLayout_Canvas.xml"));
    ASSERT_NE(application.current(), nullptr);
    EXPECT_EQ(application.current()->title, "Beach.png");
}

// On a photograph of 72 ppi a length typed just past its limit rounds onto the limit's whole
// pixels; it is refused all the same, in millimetres and in inches, and one on the limit is taken.
TEST_F(LayoutEntryTest, ALengthTypedJustPastItsLimitIsRefusedAtAnyResolution) {
    constexpr double kLowResolution = 72;
    constexpr int kMillimetres = 0;
    constexpr int kInches = 1;
    constexpr int kOtherDepth = 2;
    struct Case {
        int unit;
        const char* field;
        const char* typed;
        const char* told;  // nothing when the length is taken
    };
    // The depth's limit of 76.2 mm is 3 inches, or 216 pixels at 72 ppi. 76.3 mm is 216.3 pixels
    // and 3.006 inches are 216.4, both 216 when rounded. In the same way a bleed of 25.5 mm or
    // 1.006 inches rounds to the 72 pixels of its limit. A check of the rounded pixels would let
    // all four pass.
    const std::vector<Case> cases{
        {kMillimetres, "_Canvas_EdgeStr", "76.2", nullptr},
        {kMillimetres, "_Canvas_EdgeStr", "76.3",
         "The stretcher depth must lie between 0.0 and 76.2."},
        {kInches, "_Canvas_EdgeStr", "3.00", nullptr},
        {kInches, "_Canvas_EdgeStr", "3.006",
         "The stretcher depth must lie between 0.00 and 3.00."},
        {kMillimetres, "_Canvas_BleedStr", "25.5", "The bleed must lie between 0.0 and 25.4."},
        {kInches, "_Canvas_BleedStr", "1.006", "The bleed must lie between 0.00 and 1.00."},
    };
    application.registerExportPlugIn({"File", "Export"}, kPrintMenuTitle,
                                     [](const layouthost::Document&) { return HostError{0}; });
    application.current()->resolution = kLowResolution;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        // The cases share one preferences folder, so each chooses its unit and depth anew and does
        // not build on what the case before it kept.
        std::vector<ScriptedUser::Step> steps =
            journey::chooseFromPopUp(kLayoutWindow, "_UnitList", {journey::itemAt(c.unit)});
        journey::append(steps, journey::chooseFromPopUp(kLayoutWindow, "_Canvas_EdgeList",
                                                        {journey::itemAt(kOtherDepth)}));
        steps.push_back(journey::typeInto(kLayoutWindow, c.field, c.typed));
        // Cancel takes what was typed, and closes the dialog only when it was taken.
        steps.push_back(journey::press(kLayoutWindow, "_CancelBtn"));
        std::string message;
        // A refused length leaves the dialog open behind the alert. Without the second Cancel the
        // call would wait for a user who has no steps left.
        if (c.told != nullptr) {
            steps.push_back(readAlert(&message));
            steps.push_back(journey::press(kLayoutWindow, "_CancelBtn"));
        }
        EXPECT_EQ(call(HOST_CALLER_APPLICATION, HOST_SELECTOR_DO_IT, steps), 0);
        EXPECT_EQ(message, c.told != nullptr ? c.told : "");
    }
}

// A depth kept in pixels from a 300-ppi photograph lies past the limit of a 72-ppi one: the notice
// over the dialog tells what it became, and offers OK, not Cancel, since it only tells.
TEST_F(LayoutEntryTest, AKeptLengthThatHadToChangeIsToldInANoticeWithOK) {
    constexpr double kLowResolution = 72;
    constexpr int kPixels = 2;
    constexpr int kOtherDepth = 2;
    application.registerExportPlugIn({"File", "Export"}, kPrintMenuTitle,
                                     [](const layouthost::Document&) { return HostError{0}; });
    std::vector<ScriptedUser::Step> steps =
        journey::chooseFromPopUp(kLayoutWindow, "_UnitList", {journey::itemAt(kPixels)});
    journey::append(steps, journey::chooseFromPopUp(kLayoutWindow, "_Canvas_EdgeList",
                                                    {journey::itemAt(kOtherDepth)}));
    // At 300 ppi 900 pixels are 3 inches, the limit itself, so this first call takes and keeps
    // them. At 72 ppi the same 3 inches are 216 pixels, the number the notice has to name.
    steps.push_back(journey::typeInto(kLayoutWindow, "_Canvas_EdgeStr", "900"));
    steps.push_back(journey::press(kLayoutWindow, "_CancelBtn"));
    EXPECT_EQ(call(HOST_CALLER_APPLICATION, HOST_SELECTOR_DO_IT, steps), 0);

    // Changed between two calls of one test, so that the second call reads the preferences the
    // first one wrote.
    application.current()->resolution = kLowResolution;
    std::string message;
    std::vector<std::string> buttons;
    EXPECT_EQ(call(HOST_CALLER_APPLICATION, HOST_SELECTOR_DO_IT,
                   {readAlertAndButtons(&message, &buttons),
                    journey::press(kLayoutWindow, "_CancelBtn")}),
              0);
    EXPECT_EQ(message,
              "The stretcher depth kept from the last photo, 900 pixels, lies outside what this "
              "photo allows, 0 to 216 pixels. It is now 216 pixels.");
    EXPECT_EQ(buttons, std::vector<std::string>{"OK"});
}

TEST_F(LayoutEntryTest, ASuiteTheHostRefusesEndsTheCallWithItsCode) {
    constexpr SuiteError kRefused = -3;
    // The entry needs this suite before it looks at the caller, so no window comes up and there
    // are no steps. The code travels as an unsigned number, 4294967293 for -3, and is turned back
    // into -3 on return.
    host.failAcquire(kSPAccessSuite, kRefused);
    EXPECT_EQ(call(HOST_CALLER_INTERFACE, "", {}), kRefused);
    EXPECT_EQ(journey::shownWindow(kAboutBox), nullptr);
}

TEST_F(LayoutEntryTest, AMissingMessageIsRefused) {
    // The entry is called directly here because call() passes the host's message each time. The
    // ASSERT stops the test before a null entry would be called.
    ASSERT_NE(entry_, nullptr);
    EXPECT_EQ(entry_(HOST_CALLER_INTERFACE, "", nullptr),
              static_cast<int32_t>(HOST_FOUR_CHAR('P', 'a', 'r', 'm')));
}

}  // namespace
