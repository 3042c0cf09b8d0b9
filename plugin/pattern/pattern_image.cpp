// The cells of the test-pattern preview: adjustments, the shared profile set and the cell image.
#include "pattern/pattern_image.h"

#include <cstring>
#include <utility>

#include "cf/value.h"
#include "imaging/buffer/rgb_rows.h"
#include "rastercore/raster_core.h"

namespace pattern {

namespace {

/// The field of the adjustment set that an axis item varies, or null for none.
std::int32_t* adjustField(ColorAdjustValues& values, std::int32_t item, bool mono) {
    // The pointer leads into the caller's `values` and lasts only as long as they do. The two
    // modes accept separate item numbers: 1 to 7 name fields in colour, 8 to 15 in monochrome, and
    // a number from the other range gives null, as kAdjustItemNone does in both.
    if (mono) {
        switch (item) {
            case 8:
                return &values.grayX;
            case 9:
                return &values.grayY;
            case kAdjustItemGradation:
                return &values.grayGradation;
            case 11:
                return &values.grayBrightness;
            case 12:
                return &values.grayContrast;
            case 13:
                return &values.grayHighlight;
            case 14:
                return &values.grayShadow;
            case 15:
                return &values.whiteFog;
            default:
                return nullptr;
        }
    }
    switch (item) {
        case 1:
            return &values.cr;
        case 2:
            return &values.mg;
        case 3:
            return &values.yb;
        case 4:
            return &values.gray;
        case 5:
            return &values.brightness;
        case 6:
            return &values.contrast;
        case 7:
            return &values.saturation;
        default:
            return nullptr;
    }
}

/// The value an axis item stores: gradation is kept as the axis value plus 2.
std::int32_t storedValue(std::int32_t item, bool mono, std::int32_t value) {
    // A monochrome gradation of -1 on the axis is stored as 1; the other items are stored as they
    // are.
    return mono && item == kAdjustItemGradation ? value + kGradationOffset : value;
}

/// `values` with the axes' fields set to the X value, then the Y value.
void applyAxes(ColorAdjustValues& values, std::int32_t colorMode, const PatternUISettings& settings,
               std::int32_t xValue, std::int32_t yValue) {
    const bool mono = colorMode == color_modes::kMonochromePhoto;
    const std::pair<std::int32_t, std::int32_t> axes[] = {{settings.xAdjustItem, xValue},
                                                          {settings.yAdjustItem, yValue}};
    // The array order decides which axis wins: if both name item 5 with X 10 and Y 20, brightness
    // is first 10 and ends as 20. An item without a field is passed over and leaves the set
    // unchanged.
    for (const auto& [item, value] : axes) {
        if (std::int32_t* field = adjustField(values, item, mono)) {
            *field = storedValue(item, mono, value);
        }
    }
}

// The calls a cell uses unless a replacement is put in the seam. They forward straight to the
// print core, turning references into the pointers it takes.
const CellCore kCoreCalls{
    [](const CoreCommonInfoTbl& record, PtnProfileInfoTbl& profiles) {
        return RasterCore_PatternProfileSearch_Open(&record, &profiles);
    },
    [](PtnProfileInfoTbl& profiles) { RasterCore_PatternProfileSearch_Close(&profiles); },
    [](const CoreCommonInfoTbl& record, ColorDataRec& data, const PtnProfileInfoTbl* profiles) {
        return RasterCore_Prev_ColorManagement(&record, &data, profiles);
    }};

}  // namespace

// Works on a copy, so the model keeps its values however many cells are made from it.
ColorAdjustValues makeColorAdjustsValues(const kCommonDataClass_ZORVEX_common_V600_PS& model,
                                         const PatternUISettings& settings, std::int32_t xValue,
                                         std::int32_t yValue) {
    ColorAdjustValues values;
    model.getColorAdjustValues(&values);
    // Cleared for the cell's set only; setColorAdjust leaves the preset as the model has it.
    values.grayPreset = 0;
    applyAxes(values, model.colorMode(), settings, xValue, yValue);
    return values;
}

// The whole set is read, changed and written back, so that fields which neither axis names return
// to the model unchanged.
void setColorAdjust(kCommonDataClass_ZORVEX_common_V600_PS& model,
                    const PatternUISettings& settings, std::int32_t xValue, std::int32_t yValue) {
    ColorAdjustValues values;
    model.getColorAdjustValues(&values);
    applyAxes(values, model.colorMode(), settings, xValue, yValue);
    model.setColorAdjustValues(values);
}

// Both values give the same clockwise quarter turn in setImage; any other value leaves the cell
// upright.
bool turnsCells(std::int32_t patternRotate) {
    return patternRotate == 1 || patternRotate == 2;
}

// Width and height change places: a source 3 wide and 2 high comes out 2 wide and 3 high. The
// helper is given the source's dimensions, not the turned ones.
RgbPixels turnQuarterClockwise(const RgbPixels& source) {
    RgbPixels turned;
    turned.width = source.height;
    turned.height = source.width;
    turned.bytes = imaging::turnRgbQuarterClockwise(source.bytes, source.width, source.height);
    return turned;
}

// The static is built on the first call, which the language makes safe between threads, and every
// caller gets the same seam. A replaced core therefore also serves sets that were opened before
// the replacement, when they close.
seam::Seam<CellCore>& cellCoreSeam() {
    static seam::Seam<CellCore> seam(kCoreCalls);
    return seam;
}

std::unique_ptr<CellRecord> profileRecord(kCommonDataClass_ZORVEX_common_V600_PS& model) {
    const CommonInfoTable* hostRecord = model.getCommonInfoTable();
    if (hostRecord == nullptr) {
        return nullptr;
    }
    auto record = std::make_unique<CellRecord>();
    // The host table is copied first because the filler is given the address of this copy. The
    // record stays on the heap and cannot be copied, so that address holds for its whole life.
    record->host = *hostRecord;
    // A plain record: the set is searched for the dialog's own colour settings.
    record->filled = model.setCoreCommonTable(&record->record, &record->host) == 0;
    // Only a plain pointer to the model is kept, so the model must outlive the record.
    const kCommonDataClass_ZORVEX_common_V600_PS* owner = &model;
    record->release = [owner](CoreCommonInfoTbl* filled) {
        owner->terminateCoreCommonTable(filled);
    };
    // `release` is already set at this point, so a record whose filling failed still has its
    // strings released when it is destroyed on this return.
    if (!record->filled) {
        return nullptr;
    }
    return record;
}

// The key is the ten texts, then the record's bytes with its references blanked, then the host
// table's bytes. Two fillings with equal contents at different addresses thus give equal keys.
std::vector<std::uint8_t> profileKey(const CoreCommonInfoTbl& record) {
    CoreCommonInfoTbl plain;
    std::memcpy(&plain, &record, sizeof plain);
    std::vector<std::uint8_t> key;
    const auto appendText = [&key](const cf::Value* value) {
        const std::string* text = value != nullptr ? value->string() : nullptr;
        if (text != nullptr) {
            key.insert(key.end(), text->begin(), text->end());
        }
        // The closing zero keeps neighbouring texts apart: "ab" and "c" would otherwise give the
        // same bytes as "a" and "bc". A missing text and an empty one both add just this zero.
        key.push_back(0);
    };
    // The references differ from one filling to the next; what they refer to is what counts.
    const cf::Value* CoreCommonInfoTbl::*const texts[] = {
        &CoreCommonInfoTbl::outputProfileName, &CoreCommonInfoTbl::outputProfilePath,
        &CoreCommonInfoTbl::proofProfileName,  &CoreCommonInfoTbl::proofProfilePath,
        &CoreCommonInfoTbl::captionComment,    &CoreCommonInfoTbl::saveDataName,
        &CoreCommonInfoTbl::captionText,       &CoreCommonInfoTbl::printerShortNameString,
        &CoreCommonInfoTbl::paperSizeName,     &CoreCommonInfoTbl::rollWidthName};
    for (const auto field : texts) {
        const cf::Value* value = nullptr;
        std::memcpy(&value, &(record.*field), sizeof value);
        appendText(value);
        const cf::Value* none = nullptr;
        std::memcpy(&(plain.*field), &none, sizeof none);
    }
    // The host record is the caller's copy: its bytes count, not its address.
    CommonInfoTable* host = nullptr;
    std::memcpy(&host, &record.commonInfo, sizeof host);
    CommonInfoTable* noHost = nullptr;
    std::memcpy(&plain.commonInfo, &noHost, sizeof noHost);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&plain);
    key.insert(key.end(), bytes, bytes + sizeof plain);
    if (host != nullptr) {
        const auto* hostBytes = reinterpret_cast<const std::uint8_t*>(host);
        key.insert(key.end(), hostBytes, hostBytes + sizeof(CommonInfoTable));
    }
    return key;
}

// Never returns null: without a filled record the caller gets a set whose table() is null, which
// setImage answers with the unconverted pixels.
std::shared_ptr<const PatternProfileSet> PatternProfileSet::open(const CellRecord* record) {
    // The constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<PatternProfileSet> set(new PatternProfileSet);
    if (record == nullptr || !record->filled) {
        return set;
    }
    auto table = std::make_unique<PtnProfileInfoTbl>();
    std::memset(table.get(), 0, sizeof(PtnProfileInfoTbl));
    cellCoreSeam().current().openProfiles(record->record, *table);
    // The table joins the set only after the open call has returned, so the destructor never
    // closes one that was not passed to openProfiles. The returned code does not affect this.
    set->m_table = std::move(table);
    return set;
}

// The body runs before m_table frees its memory, so the core still has a valid table to close.
PatternProfileSet::~PatternProfileSet() {
    if (m_table) {
        cellCoreSeam().current().closeProfiles(*m_table);
    }
}

// Members are destroyed after this body, so the record and the host copy it points at are both
// still there while the strings are released.
CellRecord::~CellRecord() {
    if (release) {
        release(&record);
    }
}

void PatternImage::setImage(const RgbPixels& source, std::int32_t patternRotate,
                            const CellRecord& record, const PtnProfileInfoTbl* profiles) {
    m_image.reset();
    m_errCode = 0;
    RgbPixels oriented = turnsCells(patternRotate) ? turnQuarterClockwise(source) : source;
    std::vector<std::uint8_t> managed(oriented.bytes.size(), 0);
    // This code stands if the core is not asked; otherwise the core's own result replaces it.
    std::int32_t result = static_cast<std::int32_t>(kCellColorManagementFailed);
    if (profiles != nullptr && record.filled) {
        ColorDataRec data{};
        data.source = oriented.bytes.data();
        data.destination = managed.data();
        data.width = source.width;
        data.height = source.height;
        // The size is in bytes, three for each pixel: a cell of 40 by 30 needs 3600.
        data.destinationSize = static_cast<std::uint32_t>(managed.size());
        data.cellIndex = m_index;
        result = cellCoreSeam().current().colorManage(record.record, data, profiles);
    }
    // Going through an unsigned 32-bit value keeps a negative result from spreading its sign into
    // the 64-bit field: -1 is kept as 4294967295.
    m_errCode = static_cast<std::uint32_t>(result);
    auto image = std::make_shared<ui::RgbImage>();
    image->width = static_cast<int>(oriented.width);
    image->height = static_cast<int>(oriented.height);
    // Any result but 0 drops `managed`, which the core may have filled only in part. The chosen
    // buffer is moved, not copied, so neither may be read after this.
    image->pixels = result == 0 ? std::move(managed) : std::move(oriented.bytes);
    m_image = std::move(image);
}

// The indexes are compared rather than subtracted, so values far apart cannot overflow.
int indexSort(const PatternImage* first, const PatternImage* second) {
    if (first == nullptr || second == nullptr || first->m_index == second->m_index) {
        return 0;
    }
    return first->m_index < second->m_index ? -1 : 1;
}

}  // namespace pattern
