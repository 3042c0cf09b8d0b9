// Reading the host: the current document, the current layer and its bounds, the host's version
// and folders.
#include "actions/host_readers.h"

#include <cstdio>
#include <optional>

#include "actions/host_action.h"
#include "actions/unit_conversion.h"
#include "suites/alias_path.h"
#include "suites/layout_codes.h"
#include "suites/suite_holders.h"

namespace layout {

namespace {

// Stands in info->ColorSpace and info->blendMode when the host's enumerated value is not of the
// expected type, so a caller can tell a missing value from a mode.
constexpr HostTypeID kNoValue = "null"_id;
constexpr int kDecimalBase = 10;

// The working-space key of the host's colour settings for a colour mode, none for other modes.
std::optional<HostID> workingSpaceKey(uint32_t colorSpace) {
    switch (colorSpace) {
        case "ECMY"_id:
            return "workingCMYK"_sid;
        case "Gryc"_id:
            return "workingGray"_sid;
        case "RGBC"_id:
            return "workingRGB"_sid;
        default:
            // Other modes, kNoValue among them, have no working space here, and readProfile then
            // answers an empty profile name.
            return std::nullopt;
    }
}

// The document's profile: its own when it is colour-managed, else the working space of its mode.
void readProfile(HostAction& action, HostActionDescriptor document,
                 PEGettingDocumentInfoStr* info) {
    HostTypeID manageType = 0;
    HostTypeID manage = 0;
    // info->ColorSpace must be filled before this function runs, because the working-space branch
    // below chooses by it.
    action.getEnumerated(document, "manage"_sid, &manageType, &manage);
    if (!action.ok()) {
        return;
    }
    // Every value except "None" counts as colour-managed, so the profile name then comes from the
    // document itself and the application's settings are not read.
    if (manage != "None"_id) {
        action.getString(document, "profile"_sid, info->ProfileDesc, sizeof info->ProfileDesc);
        return;
    }
    const std::optional<HostID> key = workingSpaceKey(info->ColorSpace);
    if (!key) {
        info->ProfileDesc[0] = '\0';
        return;
    }
    // No check is needed between these steps: when one fails, the later ones do not run and the
    // error stays in action for the caller to answer.
    HostActionDescriptor application = action.currentObject("capp"_id);
    HostActionDescriptor settings = action.getObject(application, "colorSettings"_sid);
    action.getString(settings, *key, info->ProfileDesc, sizeof info->ProfileDesc);
}

// The minor version as the fraction of the version number: its decimal digits after the point
// ("11.25" for 25), so that the number never reaches the next major version. A minor version of 0
// or 1 adds nothing.
double minorFraction(int32_t minor) {
    if (minor <= 1) {
        return 0.0;
    }
    // Dividing until the value is below 1 moves all digits behind the point: 25 becomes 2.5, then
    // 0.25, while 10 becomes 1.0, then 0.1, because 1.0 still enters the loop.
    double fraction = minor;
    while (fraction >= 1.0) {
        fraction /= kDecimalBase;
    }
    return fraction;
}

// The full path of an alias under key of an object of the application.
int32_t readApplicationPath(HostAction& action, HostActionDescriptor source, HostID key, char* path,
                            uint32_t size) {
    HostHandle alias = nullptr;
    action.getAlias(source, key, &alias);
    if (action.ok()) {
        AliasToFullPath(alias, path, size);
    }
    // The action does not free aliases, so the handle is disposed of here, after its last use and
    // whether or not the steps succeeded. It is still null when no alias was received.
    if (alias != nullptr) {
        sPSHandle->Dispose(alias);
    }
    return action.result();
}

}  // namespace

int32_t PEGetImgLange(HostActionDescriptor layer, PEGetImgLangeStr* bounds, uint32_t /*unit*/) {
    HostAction action;
    // A layer passed in stays the caller's to free; only the one fetched here is in this action's
    // care.
    HostActionDescriptor source = layer != nullptr ? layer : action.currentObject("Lyr "_id);
    if (!action.ok()) {
        return action.result();
    }
    HostActionDescriptor box = action.getObject(source, "bounds"_sid);
    // The sides are gathered in a local record so that the caller never sees a half-read box: if
    // "Btom" fails after "Top " and "Left" were read, those two are dropped as well. All four
    // reads write the same unit field.
    PEGetImgLangeStr read{};
    action.getUnitFloat(box, "Top "_id, &read.unit, &read.top);
    action.getUnitFloat(box, "Left"_id, &read.unit, &read.left);
    action.getUnitFloat(box, "Btom"_id, &read.unit, &read.bottom);
    action.getUnitFloat(box, "Rght"_id, &read.unit, &read.right);
    *bounds = action.ok() ? read : PEGetImgLangeStr{};
    return action.result();
}

int32_t PEGettingDocument(PEGettingDocumentInfoStr* info) {
    // Set before the first host call, so the field already holds a defined value if the current
    // document cannot be fetched.
    info->ColorSpace = kNoValue;
    HostAction action;
    HostActionDescriptor document = action.currentObject("Dcmn"_id);
    HostTypeID modeType = 0;
    action.getEnumerated(document, "Md  "_id, &modeType, &info->ColorSpace);
    // The value only means a colour mode when its type is "ClrS"; a value of another type is
    // replaced rather than passed on.
    if (action.ok() && modeType != "ClrS"_id) {
        info->ColorSpace = kNoValue;
    }
    action.getUnitFloat(document, "Wdth"_id, &info->sizeUnit, &info->Width);
    action.getUnitFloat(document, "Hght"_id, &info->sizeUnit, &info->Height);
    HostTypeID resolutionUnit = 0;
    action.getUnitFloat(document, "Rslt"_id, &resolutionUnit, &info->Resolution);
    // The unit is compared only after successful reads. After an error resolutionUnit may still be
    // 0, and the comparison would then hide the host's error behind the unit result. The early
    // return leaves the title, the counts, the depth, the identifier and the profile unwritten.
    if (action.ok() && resolutionUnit != kUnitResolution) {
        return kLayoutResolutionUnitNotRsl;
    }
    action.getString(document, "Ttl "_id, info->Title, sizeof info->Title);
    action.getInteger(document, "NmbO"_id, &info->NumberOfChannels);
    action.getInteger(document, "NmbL"_id, &info->NumberOfLayers);
    action.getInteger(document, "Dpth"_id, &info->Depth);
    action.getInteger(document, "DocI"_id, &info->DocumentID);
    // Comes after the "Md  " read, since readProfile picks the working space from
    // info->ColorSpace.
    readProfile(action, document, info);
    return action.result();
}

int32_t PEGetLayerInfo(PEGetLayerInfoInfoStr* info) {
    HostAction action;
    HostActionDescriptor layer = action.currentObject("Lyr "_id);
    action.getString(layer, "Nm  "_id, info->name, sizeof info->name);
    bool flag = false;
    action.getBoolean(layer, "Vsbl"_id, &flag);
    // flag is reused for several reads, so it is copied only while the action is ok; otherwise the
    // field keeps what the caller had in it instead of a leftover from an earlier read.
    info->visible = action.ok() ? flag : info->visible;
    HostTypeID blendType = 0;
    action.getEnumerated(layer, "Md  "_id, &blendType, &info->blendMode);
    if (action.ok() && blendType != "BlnM"_id) {
        info->blendMode = kNoValue;
    }
    action.getInteger(layer, "Opct"_id, &info->opacity);
    action.getInteger(layer, "LyrI"_id, &info->layerID);
    action.getBoolean(layer, "Bckg"_id, &flag);
    info->background = action.ok() ? flag : info->background;
    // "PrsT" is asked for only when the layer is not the background; for a background layer
    // preserveTransparency keeps the caller's value.
    if (action.ok() && info->background == 0) {
        action.getBoolean(layer, "PrsT"_id, &flag);
        info->preserveTransparency = action.ok() ? flag : info->preserveTransparency;
    }
    action.getBoolean(layer, "lfxv"_id, &flag);
    info->layerEffectsVisible = action.ok() ? flag : info->layerEffectsVisible;
    action.getInteger(layer, "gblA"_id, &info->globalAngle);
    action.getInteger(layer, "fillOpacity"_sid, &info->fillOpacity);
    if (!action.ok()) {
        return action.result();
    }
    info->boundsUnit = kUnitPixels;
    // PEGetImgLange runs an action of its own but borrows this layer descriptor, which stays valid
    // because the outer action frees it only on return.
    PEGetImgLange(layer, &info->bounds, kUnitPixels);
    return 0;
}

int32_t PEGetHostVersion(char* text, double* number) {
    HostAction action;
    HostActionDescriptor application = action.currentObject("capp"_id);
    HostActionDescriptor version = action.getObject(application, "HstV"_id);
    int32_t major = 0;
    int32_t minor = 0;
    action.getInteger(version, "VrsM"_id, &major);
    action.getInteger(version, "VrsN"_id, &minor);
    // Checked before either output is touched, so text and number keep their old contents after an
    // error.
    if (!action.ok()) {
        return action.result();
    }
    if (text != nullptr) {
        // The size fits the longest case: two integers of up to 11 characters each with their
        // sign, the point and the terminator make 24.
        std::snprintf(text, kHostVersionTextSize, "%d.%d", major, minor);
    }
    // Both outputs are optional and independent. Major 11 with minor 25 gives the text "11.25" and
    // the number 11.25.
    if (number != nullptr) {
        *number = major + minorFraction(minor);
    }
    return 0;
}

int32_t PEGetAdditionalPluginPath(char* path, uint32_t size) {
    HostAction action;
    HostActionDescriptor application = action.currentObject("capp"_id);
    HostActionDescriptor plugins = action.getObject(application, "PlgP"_id);
    bool additional = false;
    action.getBoolean(plugins, "AdPl"_id, &additional);
    // Must come before the test of additional, which is still false after a failed read and would
    // report a switched-off folder instead of the host's error.
    if (!action.ok()) {
        return action.result();
    }
    if (!additional) {
        return kLayoutNoAdditionalPlugins;
    }
    // The buffer is tested last, so a null path still learns that the folder is switched off;
    // 'Parm' is answered only when there is a path to write.
    if (path == nullptr) {
        return static_cast<int32_t>(kLayoutParm);
    }
    return readApplicationPath(action, plugins, "PlgF"_id, path, size);
}

int32_t PEGetPreferencesFolderPath(char* path, uint32_t size) {
    HostAction action;
    HostActionDescriptor application = action.currentObject("capp"_id);
    // application may be null after an error; the alias read is then skipped and the first error
    // comes back through action.result().
    return readApplicationPath(action, application, "preferencesFolder"_sid, path, size);
}

int32_t PEGetPhotoshopPath(char* path, uint32_t size) {
    HostAction action;
    HostActionDescriptor application = action.currentObject("capp"_id);
    return readApplicationPath(action, application, "Path"_id, path, size);
}

}  // namespace layout
