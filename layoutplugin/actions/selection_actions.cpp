// Host actions on the selection.
#include "actions/selection_actions.h"

#include "actions/host_action.h"
#include "actions/unit_conversion.h"

namespace layout {

namespace {

// The selection of the current document.
HostActionReference selectionProperty(HostAction& action) {
    HostActionReference selection = action.reference();
    action.refProperty(selection, "Chnl"_id, "fsel"_id);
    return selection;
}

}  // namespace

// All four edges share the record's one unit and go to the host as given; nothing here orders top
// and bottom or left and right.
int32_t PERectangleSelection(PEGetImgLangeStr rectangle) {
    HostAction action;
    HostActionDescriptor event = action.descriptor();
    action.putReference(event, "null"_id, selectionProperty(action));
    HostActionDescriptor area = action.descriptor();
    action.putUnitFloat(area, "Top "_id, rectangle.unit, rectangle.top);
    action.putUnitFloat(area, "Left"_id, rectangle.unit, rectangle.left);
    action.putUnitFloat(area, "Btom"_id, rectangle.unit, rectangle.bottom);
    action.putUnitFloat(area, "Rght"_id, rectangle.unit, rectangle.right);
    action.putObject(event, "T   "_id, "Rctn"_id, area);
    return action.play("setd"_id, event);
}

// The same set event as for a rectangle, but its new value is the enumerated none instead of an
// area.
int32_t PERectangleOff() {
    HostAction action;
    HostActionDescriptor event = action.descriptor();
    action.putReference(event, "null"_id, selectionProperty(action));
    action.putEnumerated(event, "T   "_id, "Ordn"_id, "None"_id);
    return action.play("setd"_id, event);
}

int32_t PESelectAreaInverse() {
    HostAction action;
    return action.play("Invs"_id, nullptr);
}

int32_t PESelectAreaCrop(const PEGetImgLangeStr* rectangle) {
    if (rectangle != nullptr) {
        // A failed selection ends the call here; otherwise the crop would act on whatever was
        // selected before.
        if (const int32_t error = PERectangleSelection(*rectangle)) {
            return error;
        }
    }
    int32_t result = 0;
    {
        // The inner scope destroys this action before PERectangleOff opens one of its own.
        HostAction action;
        HostActionDescriptor event = action.descriptor();
        // The event carries no rectangle, so the current selection decides the crop.
        result = action.play("Crop"_id, event);
    }
    if (result == 0 && rectangle != nullptr) {
        // The result is dropped on purpose of the contract: the answer stays that of the crop, 0,
        // even if removing the selection fails.
        PERectangleOff();
    }
    return result;
}

int32_t PEAreaDelete() {
    HostAction action;
    return action.play("Dlt "_id, nullptr);
}

int32_t PEGaussianBlur(double radius) {
    HostAction action;
    HostActionDescriptor event = action.descriptor();
    action.putUnitFloat(event, "Rds "_id, kUnitPixels, radius);
    return action.play("GsnB"_id, event);
}

}  // namespace layout
