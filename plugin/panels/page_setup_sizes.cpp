/*
 * Keeps the page setup panel's image sizes, magnification and image position in step with the
 * settings model. An edit goes from a field or the stepper through a parser into the model, then
 * back out to the fields and, by notification, to the rest of the dialog. The check methods read
 * the fields again and put back a value from the model where the text is not acceptable. Sizes and
 * fitted places are worked out from a fresh snapshot of the model, so the model must be written
 * before a display method runs. Magnifications travel as whole hundredths of a percent, positions
 * as hundredths of a millimetre.
 */
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "cf/notification_center.h"
#include "dialogs/dialog_notifications.h"
#include "dialogs/value_rules.h"
#include "hundredths.h"
#include "page_geometry/field_values.h"
#include "page_geometry/fitted_place.h"
#include "page_geometry/image_size.h"
#include "page_geometry/length_texts.h"
#include "panels/page_setup_panel.h"
#include "panels/panels_internal.h"
#include "paper/paper_size.h"

namespace panels {
namespace {

/// Hundredths in one percent, for the stepper's value.
constexpr double kHundredthsPerPercent = 100.0;

/// What the image sizes depend on, as the settings model keeps it, with the printer's margins for
/// the model's paper source.
page_geometry::PageSettings pageSettings(const kCommonDataClass_ZORVEX_common_V600_PS& model,
                                         std::int32_t printerID) {
    // Built anew at each call and not cached, so a change in the model counts from the next
    // calculation on.
    page_geometry::PageSettings settings;
    settings.unit = model.unit();
    settings.inputResolution = model.inputResolution();
    settings.noFrame = model.noFrame() != 0;
    settings.expansionReduction = model.expansionReduction() != 0;
    settings.fitType = model.fitType();
    settings.magnification = wholeHundredths(model.getMagnification());
    settings.printDirection = model.printDirection();
    model.getPaperSize(&settings.paperWidth, &settings.paperHeight);
    settings.rollPaperWidth = model.rollPaperWidth();
    // Zero to start with, so a call that writes nothing leaves no margin. The values come back
    // unsigned and are cast one by one because the settings hold signed numbers.
    std::uint32_t top = 0, left = 0, bottom = 0, right = 0;
    GetPrinterMarginSize(printerID, model.paperSource(), &top, &left, &bottom, &right);
    settings.printerMargins = {static_cast<std::int32_t>(top), static_cast<std::int32_t>(left),
                               static_cast<std::int32_t>(bottom), static_cast<std::int32_t>(right)};
    page_geometry::Margins& borderless = settings.borderlessMargins;
    GetBorderlessMarginSize(printerID, &borderless.top, &borderless.left, &borderless.bottom,
                            &borderless.right);
    const ExportImageData& image = model.getExportImageData();
    // The braces fill the members by position, so this order must follow the declaration of the
    // image settings; two swapped resolutions or sizes would still compile.
    settings.image = {image.width,
                      image.height,
                      image.imageHRes,
                      image.imageVRes,
                      model.selRangePrint() != 0,
                      image.selectBox.width,
                      image.selectBox.height};
    return settings;
}

}  // namespace

// Image sizes

void kPageSetupControl::calcOutputImageSize(std::int32_t* width, std::int32_t* height) const {
    // Comes out in the model's unit, which the snapshot carries. shownPosition needs millimetres
    // whatever the user chose, so it calls the calculation itself with the unit replaced.
    const page_geometry::ImageSize size =
        page_geometry::calcOutputImageSize(pageSettings(*cData, m_printerID));
    *width = size.width;
    *height = size.height;
}

// Takes just the image part of the snapshot, so neither magnification, fit nor paper changes the
// result. Both pointers are written unconditionally and must be valid.
void kPageSetupControl::calcInputImageSize(std::int32_t* width, std::int32_t* height) const {
    const page_geometry::ImageSize size =
        page_geometry::calcInputImageSize(pageSettings(*cData, m_printerID).image, cData->unit());
    *width = size.width;
    *height = size.height;
}

std::uint32_t kPageSetupControl::checkIamgeSize() {
    // Zeroed first: the foundation leaves the limits alone for a source it does not know.
    std::uint32_t maximumLength = 0, minimumLength = 0, maximumWidth = 0, minimumWidth = 0;
    // The limits are asked for one fixed paper source, not for the one chosen in the model. Four
    // limits come back, but the check below needs the maximum length alone.
    GetSupportSize(m_printerID, page_geometry::kLengthCheckPaperSource, &maximumLength,
                   &minimumLength, &maximumWidth, &minimumWidth);
    return static_cast<std::uint32_t>(
        page_geometry::checkIamgeSize(pageSettings(*cData, m_printerID), maximumLength));
}

// Joins label, number and unit for the width, then the same for the height, with the STEXT_X text
// between them. Number and unit are joined without a space, so any gap there has to come from the
// unit text itself. Both lengths must already be in the model's unit, as the two calc methods
// deliver them.
std::string kPageSetupControl::imageSizeText(std::int32_t width, std::int32_t height) const {
    const std::int32_t unit = cData->unit();
    const std::string mark = dialogs::DecimalSeparator(m_nsBundle);
    const std::string unitText =
        m_nsBundle.text(unit == page_geometry::kUnitInch ? "STEXT_UNIT_INCH" : "STEXT_UNIT_MM");
    return m_nsBundle.text("STEXT_WIDTH") + " " + page_geometry::lengthText(width, unit, mark) +
           unitText + " " + m_nsBundle.text("STEXT_X") + " " + m_nsBundle.text("STEXT_HEIGHT") +
           " " + page_geometry::lengthText(height, unit, mark) + unitText;
}

void kPageSetupControl::setInputImageSize() {
    // The title follows the same flag that pageSettings puts into the image part, so title and
    // size speak of the same thing, the selected range or the whole image.
    m_port.setText(m_panel, kInputImageSizeTitle,
                   m_nsBundle.text(cData->selRangePrint() != 0 ? "STEXT_SELECT_IMAGE_SIZE"
                                                               : "STEXT_INPUT_IMAGE_SIZE"));
    std::int32_t width = 0, height = 0;
    calcInputImageSize(&width, &height);
    m_port.setText(m_panel, kInputImageSize, imageSizeText(width, height));
}

void kPageSetupControl::setOutputImageSize() {
    std::int32_t width = 0, height = 0;
    calcOutputImageSize(&width, &height);
    m_port.setText(m_panel, kOutputImageSize, imageSizeText(width, height));
    // A fitted image's place, and on the upright sheet a turned image's left edge, move with its
    // size.
    setTopPositionValue();
    // Both sides are refreshed here, so a caller that changes the size does not have to update the
    // position fields itself.
    setLeftPositionValue();
}

// Magnification

void kPageSetupControl::showMagnificationValue() {
    // Stepper and field are both derived from this one rounded integer, so they cannot disagree:
    // 12345 gives the stepper 123.45 and the field the text for 12345 hundredths.
    const std::int32_t hundredths = wholeHundredths(cData->getMagnification());
    m_port.setValue(m_panel, kMagnificationStepper, hundredths / kHundredthsPerPercent);
    m_port.setText(
        m_panel, kMagnificationEText,
        page_geometry::magnificationText(hundredths, dialogs::DecimalSeparator(m_nsBundle)));
}

// The model keeps percent as a floating-point number, so 7050 hundredths is stored as 70.5.
// Nothing is limited here; the caller passes a value already in range.
void kPageSetupControl::storeMagnification(std::int32_t hundredths) {
    cData->setMagnification(hundredths / kHundredthsPerPercent);
}

// Typing or stepping a magnification means the image is no longer fitted to the paper or roll. The
// early return keeps the radio buttons and the preview frame from being refreshed at every
// keystroke once this fit type is set.
void kPageSetupControl::switchToMagnification() {
    if (cData->fitType() == page_geometry::kFitToMagnification) {
        return;
    }
    cData->setFitType(page_geometry::kFitToMagnification);
    setFitTypeRadio();
    post(dialogs::kChangePreviewFrameSizeNotification);
}

// Expects the new magnification to be in the model already. The size is shown first, then the
// image update is posted; a centred image needs its position worked out again last, because
// another size moves its corner.
void kPageSetupControl::magnificationChanged() {
    setOutputImageSize();
    post(dialogs::kImageUpdateNotification);
    if (cData->printLayout() == kPrintLayoutCentre) {
        setCenterPositionValue();
    }
}

void kPageSetupControl::requestMagnificationField() {
    const page_geometry::FieldValue typed = page_geometry::magnificationFromText(
        m_port.text(m_panel, kMagnificationEText), dialogs::DecimalSeparator(m_nsBundle));
    // A text that means the stored value, such as a different spelling of the same number, is no
    // edit. Without this return, merely passing through the field would drop a fit to paper and
    // redraw the preview.
    if (typed.entry == page_geometry::FieldEntry::within &&
        typed.value == wholeHundredths(cData->getMagnification())) {
        return;
    }
    switchToMagnification();
    storeMagnification(typed.value);
    // Above the maximum the field is rewritten at once from the stored value. Below the minimum or
    // with no usable number only the stepper moves, since the text may be the start of a longer
    // number: a 1 on the way to 150 must not be replaced.
    if (typed.entry == page_geometry::FieldEntry::aboveMaximum) {
        showMagnificationValue();
    } else if (typed.entry != page_geometry::FieldEntry::within) {
        // The field keeps what the user is typing; validation reports it.
        m_port.setValue(m_panel, kMagnificationStepper, typed.value / kHundredthsPerPercent);
    }
    magnificationChanged();
}

void kPageSetupControl::requestMagnificationStepper() {
    switchToMagnification();
    const std::int32_t stepped = wholeHundredths(m_port.value(m_panel, kMagnificationStepper));
    // The stepper's own range is not relied on: a value under the minimum is raised to it before
    // it is stored, and showMagnificationValue then moves the stepper to the raised value.
    storeMagnification(std::max(stepped, page_geometry::kMagnificationMinimum));
    showMagnificationValue();
    magnificationChanged();
}

// Returns 0 for an acceptable text and 1 for a corrected one, whether or not an alert was shown.
// The flag silences the message, not the correction.
std::int32_t kPageSetupControl::checkMagnificationValue(bool alert) {
    const page_geometry::FieldValue typed = page_geometry::magnificationFromText(
        m_port.text(m_panel, kMagnificationEText), dialogs::DecimalSeparator(m_nsBundle));
    if (typed.entry == page_geometry::FieldEntry::within) {
        // Rewrites the text in its standard form without touching the model, which
        // requestMagnificationField has filled while the user typed.
        m_port.setText(
            m_panel, kMagnificationEText,
            page_geometry::magnificationText(typed.value, dialogs::DecimalSeparator(m_nsBundle)));
        return 0;
    }
    if (alert) {
        showCriticalAlert("MESS_INVALID_VALUE_ALERT");
    }
    // Stored before it is shown, because showMagnificationValue reads the model. The text is
    // selected last, so that the selection covers the corrected text and the next keystroke
    // replaces it.
    storeMagnification(typed.value);
    showMagnificationValue();
    m_port.selectText(m_panel, kMagnificationEText);
    return 1;
}

// Answers the notification that the magnification was set elsewhere. It refreshes the display and
// posts nothing, so it cannot set off another round of notifications.
void kPageSetupControl::changeMagnificationValue() {
    showMagnificationValue();
    setOutputImageSize();
}

// Positions

void kPageSetupControl::setPositionFieldsUnit() {
    // Changes how the two fields take input, not what they show; the texts follow when the
    // position setters run.
    const bool inches = cData->unit() == page_geometry::kUnitInch;
    m_topLayoutField.setInchUnit(inches);
    m_leftLayoutField.setInchUnit(inches);
}

// Takes hundredths of a millimetre even when inches are shown; positionText gets the unit and
// writes the text for it.
void kPageSetupControl::showPosition(const char* field, std::int32_t hundredthsMm) {
    m_port.setText(m_panel, field,
                   page_geometry::positionText(hundredthsMm, cData->unit(),
                                               dialogs::DecimalSeparator(m_nsBundle)));
}

void kPageSetupControl::setTopPositionValue() {
    showPosition(kTopLayoutEText, shownPosition(PositionSide::top));
}

void kPageSetupControl::setLeftPositionValue() {
    showPosition(kLeftLayoutEText, shownPosition(PositionSide::left));
}

// Gives the position to store, or nothing when the text is not a number, in which case the callers
// leave the model as it was. It may also rewrite the field, so it is more than a read.
std::optional<std::int32_t> kPageSetupControl::typedPosition(const char* field) {
    const std::int32_t unit = cData->unit();
    const page_geometry::FieldValue typed = page_geometry::positionFromText(
        m_port.text(m_panel, field), unit, dialogs::DecimalSeparator(m_nsBundle));
    switch (typed.entry) {
        case page_geometry::FieldEntry::notANumber:
            return std::nullopt;
        case page_geometry::FieldEntry::belowMinimum:
        case page_geometry::FieldEntry::aboveMaximum:
            // Beyond its limit the field shows the limit, but a centred image keeps the text.
            if (cData->printLayout() != kPrintLayoutCentre) {
                // The limit is picked in the field's own unit, so it goes to lengthText directly
                // and not through showPosition, which expects millimetres.
                const std::int32_t limit = unit == page_geometry::kUnitInch
                                               ? page_geometry::kPositionLimitInch
                                               : page_geometry::kPositionLimitMm;
                const bool below = typed.entry == page_geometry::FieldEntry::belowMinimum;
                m_port.setText(m_panel, field,
                               page_geometry::lengthText(below ? -limit : limit, unit,
                                                         dialogs::DecimalSeparator(m_nsBundle)));
            }
            return typed.value;
        default:
            return typed.value;
    }
}

void kPageSetupControl::setCDataTopPositionValue() {
    if (const auto top = typedPosition(kTopLayoutEText)) {
        cData->setPrintLayoutTop(*top);
    }
}

void kPageSetupControl::setCDataLeftPositionValue() {
    if (const auto left = typedPosition(kLeftLayoutEText)) {
        cData->setPrintLayoutLeft(*left);
    }
}

// The fields show the centred position also while they are off, as the roll preview leaves them:
// greyed, they still say where the image prints.
void kPageSetupControl::setCenterPositionValue() {
    // Posted before the fields are set, since they are filled from the model: a centre stored in
    // answer to the notification is then what they show.
    post(dialogs::kGetLeftOrCenterPositionNotification);
    setTopPositionValue();
    setLeftPositionValue();
}

// Resets the model's two sides and shows them. It posts nothing and leaves the layout choice
// alone, so a caller that needs the preview redrawn has to ask for it.
void kPageSetupControl::setDefaultPositionValue() {
    cData->setDefaultTopPositionValue();
    cData->setDefaultLeftPositionValue();
    setTopPositionValue();
    setLeftPositionValue();
}

std::int32_t kPageSetupControl::storedPosition(PositionSide side) const {
    return side == PositionSide::top ? cData->printLayoutTop() : cData->printLayoutLeft();
}

// True when the fields describe the upright roll sheet while the model's sides belong to the
// turned one. The fields then must not be read back into the model, which checkLayoutValue relies
// on.
bool kPageSetupControl::positionsOnRollSheet() const {
    return cData->previewSelect() == kPreviewRoll &&
           cData->printDirection() == page_geometry::kPrintSideways;
}

// The layout preview turns the sheet a quarter to the left for a sideways print, the roll preview
// and the print turn the image a quarter to the right on the upright sheet: the turned sheet's
// left edge is the upright sheet's top edge, and its top edge the upright sheet's right edge,
// which the image's height, across the roll, lies left of. An image that enlargement fits to the
// paper or to the roll's width prints where the fit puts it, on the upright sheet, and the layout
// preview shows that place on its turned sheet.
std::int32_t kPageSetupControl::shownPosition(PositionSide side) const {
    // A copy, so the change of unit further down does not reach the model.
    page_geometry::PageSettings settings = pageSettings(*cData, m_printerID);
    const std::optional<page_geometry::FittedPlace> fitted = page_geometry::fittedPlace(settings);
    const bool sideways = cData->printDirection() == page_geometry::kPrintSideways;
    if (!fitted && !positionsOnRollSheet()) {
        return storedPosition(side);
    }
    // Positions are in hundredths of a millimetre, so the image height subtracted from them must
    // be too, even when the user works in inches.
    settings.unit = page_geometry::kUnitMillimetre;
    const std::int32_t across = page_geometry::calcOutputImageSize(settings).height;
    // Roll preview of a sideways print without a fit. The paper width is in tenths and is scaled
    // up first: with a width of 2100 tenths, a stored top of 500 and an image height of 10000, the
    // left edge is 21000 - 500 - 10000 = 10500. The stored left serves as the top unchanged.
    if (!fitted) {
        return side == PositionSide::top
                   ? cData->printLayoutLeft()
                   : settings.paperWidth * page_geometry::kHundredthsPerTenth -
                         cData->printLayoutTop() - across;
    }
    // The fit is given on the upright sheet, which is also the sheet shown for an upright print
    // and in the roll preview, so no turning is needed.
    if (!sideways || cData->previewSelect() == kPreviewRoll) {
        return side == PositionSide::top ? fitted->top : fitted->left;
    }
    // The reverse turn, from the upright to the turned sheet: with a sheet width of 60000, a
    // fitted left of 1000 and an image height of 20000, the top is 60000 - 1000 - 20000 = 39000,
    // and the fitted top becomes the left.
    return side == PositionSide::top ? fitted->sheetWidth - fitted->left - across : fitted->top;
}

// Remembers both sides first, because the setters return nothing and the comparison afterwards is
// how a real change is noticed.
void kPageSetupControl::requestLayoutPosition(PositionSide side) {
    const std::int32_t top = cData->printLayoutTop();
    const std::int32_t left = cData->printLayoutLeft();
    if (side == PositionSide::top) {
        setCDataTopPositionValue();
    } else {
        setCDataLeftPositionValue();
    }
    // With nothing changed the layout stays as chosen; otherwise retyping the same number would
    // turn a centred image into a custom placement.
    if (top == cData->printLayoutTop() && left == cData->printLayoutLeft()) {
        return;
    }
    cData->setPrintLayout(kPrintLayoutCustom);
    m_port.selectMenuTag(m_panel, kPrintLayoutPopup, kPrintLayoutCustom);
    post(dialogs::kImageUpdateNotification);
}

void kPageSetupControl::requestTopLayoutPosition() {
    requestLayoutPosition(PositionSide::top);
}

void kPageSetupControl::requestLeftLayoutPosition() {
    requestLayoutPosition(PositionSide::left);
}

// Returns 1 when the field was corrected and 0 otherwise. An empty field leaves the model alone
// and gets its stored position back; a value beyond the limits replaces the stored side by the
// limit, except for a centred image. Text that is not a number counts as no correction and simply
// gives way to the stored position.
std::int32_t kPageSetupControl::checkLayoutValue(PositionSide side, bool alert) {
    const char* field = side == PositionSide::top ? kTopLayoutEText : kLeftLayoutEText;
    // Off, the fields hold no typing; on the roll's upright sheet, or where a fit places the
    // image, they are not the model's sides.
    if (positionsOnRollSheet() || page_geometry::fittedPlace(pageSettings(*cData, m_printerID))) {
        showPosition(field, shownPosition(side));
        return 0;
    }
    const page_geometry::FieldValue typed = page_geometry::positionFromText(
        m_port.text(m_panel, field), cData->unit(), dialogs::DecimalSeparator(m_nsBundle));
    const bool beyondLimit = typed.entry == page_geometry::FieldEntry::belowMinimum ||
                             typed.entry == page_geometry::FieldEntry::aboveMaximum;
    std::int32_t corrected = 0;
    if (typed.entry == page_geometry::FieldEntry::empty) {
        if (alert) {
            showCriticalAlert("MESS_INVALID_VALUE_ALERT");
        }
        corrected = 1;
    } else if (beyondLimit && cData->printLayout() != kPrintLayoutCentre) {
        // Beyond the limits the alert comes whatever the caller asked.
        showCriticalAlert("MESS_INVALID_VALUE_ALERT");
        // Millimetres in both units, unlike typedPosition, because this limit goes into the model
        // and not into the field.
        const std::int32_t limit = typed.entry == page_geometry::FieldEntry::belowMinimum
                                       ? -page_geometry::kPositionLimitMm
                                       : page_geometry::kPositionLimitMm;
        if (side == PositionSide::top) {
            cData->setPrintLayoutTop(limit);
        } else {
            cData->setPrintLayoutLeft(limit);
        }
        corrected = 1;
    }
    // After the model is written, so a limit stored just above is what the field now shows.
    showPosition(field, shownPosition(side));
    if (corrected != 0) {
        m_port.selectText(m_panel, field);
        if (beyondLimit && side == PositionSide::left) {
            post(dialogs::kChangePreviewFrameSizeNotification);
        }
    }
    return corrected;
}

std::int32_t kPageSetupControl::checkTopLayoutValue(bool alert) {
    return checkLayoutValue(PositionSide::top, alert);
}

std::int32_t kPageSetupControl::checkLeftLayoutValue(bool alert) {
    return checkLayoutValue(PositionSide::left, alert);
}

bool kPageSetupControl::checkValuesError() {
    // Stops at the first field that was corrected, so the user gets one alert at a time and the
    // selection stays in the field it speaks of.
    return checkMagnificationValue(true) != 0 || checkTopLayoutValue(true) != 0 ||
           checkLeftLayoutValue(true) != 0;
}

// Wiring and notifications

void kPageSetupControl::connectSizeControls() {
    // The callbacks hold a plain pointer to this panel, so the controls must not fire once it is
    // gone.
    m_magnificationField.awakeFromNib([this] { requestMagnificationField(); });
    m_magnificationStepperControl.awakeFromNib([this] { requestMagnificationStepper(); });
    m_topLayoutField.awakeFromNib([this] { requestTopLayoutPosition(); });
    m_leftLayoutField.awakeFromNib([this] { requestLeftLayoutPosition(); });
}

void kPageSetupControl::observeNotifications() {
    auto& center = cf::NotificationCenter::defaultCenter();
    // Binds a member function to a notification name. The returned observer is kept in a member
    // because stopObserving ends the registration through it; the handler captures this, so that
    // has to happen before the panel is destroyed.
    const auto observe = [&](const char* name, void (kPageSetupControl::*handler)()) {
        return center.addObserver(name, nullptr,
                                  [this, handler](const cf::Notification&) { (this->*handler)(); });
    };
    m_layoutObserver =
        observe(dialogs::kChangeLayoutNotification, &kPageSetupControl::changeLayout);
    m_magnificationObserver = observe(dialogs::kSetMagnificationValueNotification,
                                      &kPageSetupControl::changeMagnificationValue);
    m_positionObserver =
        observe(dialogs::kSetPositionValueNotification, &kPageSetupControl::changePositionValue);
    m_imageSizeObserver =
        observe(dialogs::kChangeImageSizeNotification, &kPageSetupControl::changeImageSize);
}

void kPageSetupControl::stopObserving() {
    for (auto* observer :
         {&m_layoutObserver, &m_magnificationObserver, &m_positionObserver, &m_imageSizeObserver}) {
        observer->reset();
    }
}

// Controls are switched on or off first, then both positions are derived again through
// shownPosition.
void kPageSetupControl::changeLayout() {
    setEnableDisable();
    // Another preview may measure the position on the sheet turned otherwise.
    setTopPositionValue();
    setLeftPositionValue();
}

// The position was set elsewhere, perhaps along with another layout, so the pop-up is brought in
// line with the model as well.
void kPageSetupControl::changePositionValue() {
    m_port.selectMenuTag(m_panel, kPrintLayoutPopup, cData->printLayout());
    setTopPositionValue();
    setLeftPositionValue();
}

// A new image or selection changes both sizes; the output size brings the position fields along.
void kPageSetupControl::changeImageSize() {
    setInputImageSize();
    setOutputImageSize();
}

}  // namespace panels
