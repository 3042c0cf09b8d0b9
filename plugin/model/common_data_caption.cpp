// The texts that describe a job: its date, its job number of the day, the summary of its colour
// adjustment and the caption printed beside the image.
#include <cstdio>
#include <iterator>

#include "common_data.h"
#include "helpers/bundle_string.h"
#include "helpers/pop_menu.h"
#include "job_number.h"

namespace {

// Each item is followed by these two spaces, the last one included, so a caption of number and
// file name reads "20240305-007  beach.tif  ".
constexpr char kCaptionSeparator[] = "  ";

// Works in two passes: the first snprintf writes nothing and returns the length, the second fills
// a string of exactly that size. The values travel as C variadic arguments, so pass plain numbers
// and const char*, not a std::string.
template <class... Values>
std::string format(const char* pattern, Values... values) {
    const int length = std::snprintf(nullptr, 0, pattern, values...);
    std::string text(static_cast<std::size_t>(length), '\0');
    // The extra byte in the size is for the terminating null, which lands on the terminator the
    // string already has.
    std::snprintf(text.data(), text.size() + 1, pattern, values...);
    return text;
}

// An item needs both its switch and a text, so a missing or empty text leaves no stray separator.
// The caller has built the text before this test, even for an item that is switched off.
void appendItem(std::string& caption, std::uint8_t on, const std::optional<std::string>& item) {
    if (on != 0 && item && !item->empty()) {
        caption += *item;
        caption += kCaptionSeparator;
    }
}

}  // namespace

// The caller's array must have room for five values; the [5] in the parameter is not checked by
// the compiler.
void kCommonDataClass_ZORVEX_common_V600_PS::getDate(std::int32_t date[5]) const {
    const ModelDate now = m_clock();
    date[0] = now.year;
    date[1] = now.month;
    date[2] = now.day;
    date[3] = now.hour;
    date[4] = now.minute;
}

// Only the minutes are padded: 5 March 2024 at seven past nine gives "2024/3/5 9:07".
std::string kCommonDataClass_ZORVEX_common_V600_PS::getDateStrings() const {
    const ModelDate now = m_clock();
    return format("%d/%d/%d %d:%02d", now.year, now.month, now.day, now.hour, now.minute);
}

// The same day with number 7 gives "20240305-007". Three digits are a minimum, so number 1000 is
// written out in full.
std::string kCommonDataClass_ZORVEX_common_V600_PS::getJobNumberStrings(std::int32_t number) const {
    const ModelDate now = m_clock();
    return format("%04d%02d%02d-%03d", now.year, now.month, now.day, number);
}

// The localized text of a menu row; a value without a row has an empty label.
std::string kCommonDataClass_ZORVEX_common_V600_PS::menuLabel(std::int32_t value,
                                                              const PopMenuTbl* table,
                                                              std::int64_t tableBytes) const {
    const char* key = Get_MenuKeyStr(value, table, tableBytes);
    if (key == nullptr) {
        return {};
    }
    return CopyLocalizedString(plugInBundle(), key);
}

// Monochrome photo mode gives nine parts, two of them menu labels; other modes give seven numbers.
// Brightness 5 and contrast -3 with the rest at 0 read "0/0/0/0/5/-3/0".
std::string kCommonDataClass_ZORVEX_common_V600_PS::getColorAdjustStrings() const {
    const ColorAdjustValues& c = m_colorAdjusts;
    if (m_colorMode == color_modes::kMonochromePhoto) {
        const std::string preset = menuLabel(c.grayPreset, GRAYPRESET_MENU, sizeof GRAYPRESET_MENU);
        const std::string tone = menuLabel(c.grayGradation, TONE_MENU, sizeof TONE_MENU);
        return format("%s/%d/%d/%s/%d/%d/%d/%d/%d", preset.c_str(), c.grayX, c.grayY, tone.c_str(),
                      c.grayBrightness, c.grayContrast, c.grayHighlight, c.grayShadow, c.whiteFog);
    }
    return format("%d/%d/%d/%d/%d/%d/%d", c.cr, c.mg, c.yb, c.gray, c.brightness, c.contrast,
                  c.saturation);
}

// The order of the calls is the order in the caption. The job number is the one the next history
// entry would get; asking for it stores nothing, so the caption can be built repeatedly. With no
// item to show the result is empty, which setDefaultTopPositionValue uses to decide whether the
// caption needs room.
std::string kCommonDataClass_ZORVEX_common_V600_PS::makeCaptionStrings() const {
    std::string caption;
    appendItem(caption, m_captions.number, getJobNumberStrings(getJobNumberCount()));
    appendItem(caption, m_captions.imFileName, m_imageData.dataFileName);
    appendItem(caption, m_captions.dateTime, getDateStrings());
    appendItem(caption, m_captions.colorSet, getColorAdjustStrings());
    appendItem(caption, m_captions.printerName, m_cfPopupName);
    appendItem(caption, m_captions.jobComment, m_captions.comment);
    return caption;
}
