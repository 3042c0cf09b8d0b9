// The wait window that stands over every long host operation: an animation of twelve frames, a
// line of text and a Cancel button. Its modal session is turned by the work itself, once after
// every host step (progressSession); a press of Cancel sets the caller's 32-bit flag to 1 once,
// disables the button and tells that the work is being stopped. The flag is never set back.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "builder/modal_session.h"
#include "ui/port.h"
#include "ui/strings.h"

namespace layout {

class WaiteDialog {
  public:
    /// The window's layout name and its controls.
    static constexpr const char* kWindow = "WaiteDialog";
    static constexpr const char* kCancelButton = "m_CANCEL";
    static constexpr const char* kWaitInfo = "m_WAIT_INFO";
    static constexpr const char* kWaitImages = "m_WAITE_IMAGES";

    /// The animation: frames "1.png" to "12.png" of the resources, one turn of all twelve every
    /// five seconds, without end.
    static constexpr int32_t kFrameCount = 12;
    static constexpr std::chrono::milliseconds kFrameInterval{5000 / kFrameCount};

    /// Loads the window; without its layout every operation acts on nothing.
    WaiteDialog(ui::Port& port, const ui::Strings& strings);
    ~WaiteDialog();
    WaiteDialog(const WaiteDialog&) = delete;
    WaiteDialog& operator=(const WaiteDialog&) = delete;

    /// Keeps `cancelFlag` (which the caller has set to 0), the first frame, and the texts.
    void waiteSetup(int32_t* cancelFlag);
    /// Shows the window with Cancel enabled, starts the animation and begins the modal session;
    /// nothing while the window is visible. Returns 0.
    int32_t PreviewStart();
    /// The session that the long work turns after each step; null while there is none.
    ModalSession* progressSession();
    /// Ends the session, hides the window and stops the animation; nothing while it is hidden.
    /// Returns 0.
    int32_t PreviewEnd();

    /// The Cancel button's action.
    void selectCancel();

    /// The animation's timer: started with the first frame shown, each tick shows the next frame
    /// (after frame 12 frame 1 again), ended when the window goes.
    void wtStartTimer();
    void wOnTimer();
    void wEndTimer();

  private:
    class Session : public ModalSession {
      public:
        explicit Session(ui::Port& port) : port_(port) {}
        void runOnce() override;

      private:
        ui::Port& port_;
    };

    void loadFrames();

    ui::Port& port_;
    const ui::Strings& strings_;
    bool hasWindow_ = false;
    int32_t* setFlag = nullptr;
    int32_t ImageNo = 1;
    std::vector<std::optional<ui::RgbaImage>> images;
    std::optional<int> m_nTimer;
    Session session_;
    bool _progressSession = false;
};

}  // namespace layout
