// The part selection: a modal dialog that shows the host's preview image in the selection view
// and hands back, on OK, the chosen rectangle in full-image pixels, its on-screen form and the
// pixels of that part of the preview.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "common_data.h"
#include "pattern/image_select_view.h"
#include "setting_groups.h"
#include "subdialogs/sub_dialog_base.h"
#include "ui/port.h"
#include "ui/strings.h"

namespace pattern {

inline constexpr char kPatternSelectLayout[] = "PLPatternSelect";

class kPatternSelect final : public subdialogs::kSubDialogBaseClass {
  public:
    static constexpr char kImageView[] = "imageView";
    static constexpr char kExpText[] = "expText";

    explicit kPatternSelect(ui::Port& port);
    ~kPatternSelect() override;

    /// Runs the dialog over the model's preview image with the selection `selectBox` (full-image
    /// pixels) shown when `clopFlag` is set: 1 when the user pressed OK, else 0.
    std::uint8_t show(const ui::Strings& bundle,
                      const kCommonDataClass_ZORVEX_common_V600_PS* cData, std::uint8_t clopFlag,
                      const PlgRect& selectBox);

    // Read after OK.
    PlgRect getSelectBox() const { return m_imageView->m_baseClopRect(); }
    PlgRect getPartRect() const { return m_imageView->getPartRect(); }
    PlgRect getImageRect() const;
    std::uint8_t getClopFlag() const { return m_imageView->m_clopFlag() ? 1 : 0; }
    std::optional<PartImage> getPartImageDataRef() const {
        return m_imageView->getPartImageDataRef();
    }

    kImageSelectView& imageView() { return *m_imageView; }

  protected:
    void setControlString() override;
    void initControls() override;
    /// Refuses, with "MESS_PATTERN_IMAGE_SMALL", a part narrower or lower than the image's
    /// resolution; else ends the dialog with 1.
    void ok() override;

  private:
    const kCommonDataClass_ZORVEX_common_V600_PS* cData = nullptr;
    std::unique_ptr<kImageSelectView> m_imageView;
};

}  // namespace pattern
