// The print dialog's main window "PLMainUI" and its controller: it refuses images that cannot be
// printed, reads the host's preview image under a progress window, chooses the printer, checks
// the model's tables and media database, fills the settings model and the panels, runs the window
// modally and, once it has closed, saves the last printer, the custom papers, the dialog settings
// and the history, in that order. It owns the tabs, the window-size toggle, help and support, the
// close check and the print action.
//
// For the photo application (host type 2) the preview reading and the print run on worker threads
// over byte copies of the host and job records, while a progress window runs modally on the main
// thread; the workers touch no control themselves and ask the main thread for every window change.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cf/bundle.h"
#include "cf/notification_center.h"
#include "common_data.h"
#include "dialogs/dialog_notifications.h"
#include "dialogs/progress_run.h"
#include "dialogs/progress_window.h"
#include "panels/main_dialog_parts.h"
#include "rastercore/common_info_table.h"
#include "rastercore/core_common_info_tbl.h"
#include "ui/port.h"
#include "ui/strings.h"

class UIMain_ZORVEX_common_V600_PS {
  public:
    /// The window's layout name and its controls.
    static constexpr const char* kWindow = "PLMainUI";
    static constexpr const char* kMainTab = "mainTab";
    static constexpr const char* kPrintButton = "printButton";
    static constexpr const char* kCloseButton = "closeButton";
    static constexpr const char* kWindowMaxButton = "windowMaxButton";
    static constexpr const char* kHelpButton = "helpButton";

    /// Tab numbers as the settings model keeps them.
    static constexpr std::int32_t kTabBasic = 1;
    static constexpr std::int32_t kTabPage = 2;
    static constexpr std::int32_t kTabColor = 3;
    static constexpr std::int32_t kTabHistory = 4;
    static constexpr std::int32_t kTabSupport = 5;
    static constexpr std::int32_t kTabMaintenance = 6;

    /// Notifications of the default centre (no object) that the dialog observes.
    static constexpr const char* kChangeColorNotification = dialogs::kChangeColorNotification;
    static constexpr const char* kChangePrinterNotification = dialogs::kChangePrinterNotification;
    static constexpr const char* kChangeUnitNotification = dialogs::kChangeUnitNotification;
    static constexpr const char* kChangeUISettingNotification =
        dialogs::kChangeUISettingNotification;
    /// Notifications of the default centre (no object) that the dialog posts.
    static constexpr const char* kChangePreviewFrameSizeNotification =
        dialogs::kChangePreviewFrameSizeNotification;
    static constexpr const char* kGetLeftOrCenterPositionNotification =
        dialogs::kGetLeftOrCenterPositionNotification;
    static constexpr const char* kSetPositionValueNotification =
        dialogs::kSetPositionValueNotification;
    static constexpr const char* kImageUpdateNotification = dialogs::kImageUpdateNotification;
    static constexpr const char* kGetPreviewErrorNotification =
        dialogs::kGetPreviewErrorNotification;
    /// The empty file in the temporary folder that tells the job sender a dialog is open.
    static constexpr const char* kPlugInStateFile = ".PlugInState";

    /// The controller of one opening, with its texts `strings` and the plug-in bundle `bundle`
    /// (neither owned; the bundle may be null in tests that need no file of it) and the maker of
    /// the panels, the preview and the borderless-medium dialog.
    UIMain_ZORVEX_common_V600_PS(ui::Port& port, const ui::Strings& strings,
                                 const cf::Bundle* bundle, main_dialog::MainDialogParts& parts);
    ~UIMain_ZORVEX_common_V600_PS();
    UIMain_ZORVEX_common_V600_PS(const UIMain_ZORVEX_common_V600_PS&) = delete;
    UIMain_ZORVEX_common_V600_PS& operator=(const UIMain_ZORVEX_common_V600_PS&) = delete;

    /// Runs the dialog for the host's record; returns when the window has closed (or did not
    /// open).
    void show(CommonInfoTable* table);

    // ---- Opening and closing.
    /// 0 when the image mode and depth can be printed; else the user has been told.
    std::int32_t checkImageDataNonCorrespondence(const CommonInfoTable& table);
    std::int32_t previewImageLoad();
    std::int32_t previewImageLoad_forVPX();
    std::int32_t getPrinterInfo();
    void validateLoadDataCheck();
    std::int32_t getPreviewImageData();
    void previewErrorCheck();
    std::int32_t setPrinterInfoToSubView();
    void terminateSubViews();
    void createPlugInStatusFile();
    void deletePlugInStatusFile();

    // ---- Notifications.
    void changeColorView();
    void changePrinter();
    void changeUnit();
    void changeUISetting();

    // ---- Checks before printing; each answers 1 to stop.
    std::uint8_t checkValues();
    std::uint8_t checkProfileVersion();
    std::uint8_t showICCV4Message();
    std::uint8_t checkNoMarginMedia();

    // ---- Actions.
    void printButton();
    std::uint64_t printProcess();
    std::uint64_t printProcess_forVPX();
    void closeButton();

    // ---- Tabs, window size, help and support.
    void setControlString();
    void selectTab();
    bool tabViewShouldSelectTabViewItem(std::string_view identifier);
    void tabViewDidSelectTabViewItem(std::string_view identifier);
    void removePreviewViews();
    void changePreviewViews();
    void updatePreviewArea();
    void addSetupViews();
    void winSizeMaxButton();
    void changeWindowSize();
    void changeWindow();
    void previewImageLayoutAdjust();
    void layoutError();
    void requestHelp();
    void disableEnableSupportHelpButton();
    void setSupportTabString();
    void requestOnlineManual();
    void requestSupport();
    void requestVersionButton();
    /// Gives the tab view, the window-size, help, support, online-manual and version buttons
    /// their actions; a tab the user chose is refused by selecting the previous one again.
    void connectTabActions();

    /// The settings model of this opening.
    kCommonDataClass_ZORVEX_common_V600_PS& commonData() { return *cData; }
    /// The job record of the print that runs; null between prints.
    const CoreCommonInfoTbl* coreRecord() const { return m_coreCom; }

  private:
    std::int32_t choosePrinter();
    std::int32_t probeModelTables();
    bool loadnib();
    void fillCommonData();
    void setNotifications();
    void connectActions();
    void saveOnClose();
    void tearDown();
    bool readHostImage();
    bool prepareWindow();
    /// One alert for each settings file that could not be read and was set aside.
    void tellUnreadableSettingsFiles();
    /// A settings file that the closing could not write, and why.
    struct UnsavedFile;
    /// One alert naming each settings file of `unsaved` with its folder and why.
    void tellSettingsNotSaved(const std::vector<UnsavedFile>& unsaved);
    void takePrinterRow(MenuDataArray list);
    std::array<panels::kBaseClass*, 6> setupPanels() const;
    void stopPendingTimers();
    void getDataThread(std::vector<std::uint8_t> table);
    void printThread_forVPX(std::vector<std::uint8_t> record);
    /// Runs `call` once after `delay` on the main thread.
    void runAfter(std::chrono::milliseconds delay, ui::Port::Callback call);

    ui::Port& m_port;
    const ui::Strings& m_nsBundle;
    const cf::Bundle* m_cfBundle;
    main_dialog::MainDialogParts& m_parts;

    std::unique_ptr<kCommonDataClass_ZORVEX_common_V600_PS> cData;
    std::unique_ptr<main_dialog::ImageController> imageController;
    std::unique_ptr<main_dialog::PreviewControlStrip> previewCtl;
    // The page setup panel keeps the strip, and the basic setup panel both, so each is made
    // after, and goes before, what it keeps.
    std::unique_ptr<main_dialog::PageSetupPanel> pageSetupCtl;
    std::unique_ptr<main_dialog::BasicSetupPanel> basicSetupCtl;
    std::unique_ptr<panels::kBaseClass> colorSetupCtl;
    std::unique_ptr<panels::kBaseClass> monoSetupCtl;
    std::unique_ptr<panels::kBaseClass> historySetupCtl;
    std::unique_ptr<panels::kBaseClass> maintenanceSetupCtl;
    std::vector<cf::NotificationCenter::Observer> m_observers;
    std::vector<int> m_pendingTimers;

    // The photo application's workers under the progress window; their results cross threads.
    dialogs::ProgressRun m_progressRun{m_port, m_nsBundle};
    std::atomic<std::int32_t> m_getImageErr{0};
    std::atomic<std::uint8_t> m_getImageCancel{0};
    std::atomic<std::uint64_t> m_printErr{0};

    // The chosen printer.
    std::optional<std::string> m_cfConnectionType;
    std::optional<std::string> m_cfPopupName;
    std::optional<std::string> m_cfPrinterShortName;
    std::optional<std::string> m_cfDBName;
    std::int32_t m_printerID = 0;
    std::int32_t m_connectionTypeID = 0;

    std::int32_t m_select_tab = 0;
    CommonInfoTable* m_commonInfo = nullptr;
    CoreCommonInfoTbl* m_coreCom = nullptr;
};
