// Host actions on layers.
#include "actions/layer_actions.h"

#include "actions/host_action.h"
#include "actions/unit_conversion.h"

namespace layout {

namespace {

// The target layer of the current document.
HostActionReference targetLayer(HostAction& action) {
    HostActionReference layer = action.reference();
    action.refEnumerated(layer, "Lyr "_id, "Ordn"_id, "Trgt"_id);
    return layer;
}

// The layer a record chooses: by identifier, by name, or the target layer.
HostActionReference chosenLayer(HostAction& action, const PEChengeLayerIndexInfoStr& choice) {
    // Only the lowest bit of byName counts: 0 or 2 chooses by layerID, 1 or 3 goes on to the name.
    if ((choice.byName & 1) == 0) {
        HostActionReference layer = action.reference();
        action.refIdentifier(layer, "Lyr "_id, choice.layerID);
        return layer;
    }
    if (choice.name != nullptr) {
        HostActionReference layer = action.reference();
        action.refName(layer, "Lyr "_id, choice.name);
        return layer;
    }
    // Reached when the name was asked for but is null, so the choice falls back to the target
    // layer and layerID is not used.
    return targetLayer(action);
}

}  // namespace

// The event names the class to make under "null" and the new layer's properties under "Usng". No
// step is checked by itself: after the first host error the remaining puts and the play are
// skipped, and play answers that error. The other actions below rely on the same rule.
int32_t PEMakeLayer(const char* name) {
    HostAction action;
    HostActionDescriptor event = action.descriptor();
    HostActionReference layerClass = action.reference();
    action.refClass(layerClass, "Lyr "_id);
    action.putReference(event, "null"_id, layerClass);
    HostActionDescriptor layer = action.descriptor();
    action.putString(layer, "Nm  "_id, name);
    action.putObject(event, "Usng"_id, "Lyr "_id, layer);
    return action.play("Mk  "_id, event);
}

int32_t PELayerSelect(const char* name, uint32_t index) {
    HostAction action;
    HostActionDescriptor event = action.descriptor();
    HostActionReference layer = action.reference();
    // A name takes precedence; index is used only when name is null.
    if (name != nullptr) {
        action.refName(layer, "Lyr "_id, name);
    } else {
        action.refIndex(layer, "Lyr "_id, index);
    }
    action.putReference(event, "null"_id, layer);
    action.putBoolean(event, "MkVs"_id, false);
    return action.play("slct"_id, event);
}

int32_t PELayMove(double dx, double dy, uint32_t unit) {
    HostAction action;
    HostActionDescriptor event = action.descriptor();
    // The reference made inside the call needs no variable, because the action keeps it and frees
    // it when it ends.
    action.putReference(event, "null"_id, targetLayer(action));
    HostActionDescriptor offset = action.descriptor();
    // Both distances share the caller's unit code, which converts implicitly to HostID. It goes to
    // the host unchecked, so it has to be one of the host's unit codes.
    action.putUnitFloat(offset, "Hrzn"_id, unit, dx);
    action.putUnitFloat(offset, "Vrtc"_id, unit, dy);
    action.putObject(event, "T   "_id, "Ofst"_id, offset);
    return action.play("move"_id, event);
}

int32_t PESetLayName(const char* name) {
    HostAction action;
    HostActionDescriptor event = action.descriptor();
    action.putReference(event, "null"_id, targetLayer(action));
    // The object holds just the name, so the "setd" event carries no other layer property.
    HostActionDescriptor layer = action.descriptor();
    action.putString(layer, "Nm  "_id, name);
    action.putObject(event, "T   "_id, "Lyr "_id, layer);
    return action.play("setd"_id, event);
}

// The record supplies only the style, the size and the colour; the enabled flag, fill type, blend
// mode and opacity are fixed here. The objects are built from the inside out, frameObject into
// effectsObject into event, each complete before it is put into its parent, so nothing relies on a
// later change reaching an object already put.
int32_t PELayerEffectsFrame(PELayerEffectsFrameStr frame) {
    constexpr double kFullOpacity = 100.0;
    HostAction action;
    HostActionDescriptor event = action.descriptor();
    HostActionReference effects = action.reference();
    // The order of the elements matters: the property comes first and the layer that holds it
    // second, which together address "Lefx" of the target layer.
    action.refProperty(effects, "Prpr"_id, "Lefx"_id);
    action.refEnumerated(effects, "Lyr "_id, "Ordn"_id, "Trgt"_id);
    action.putReference(event, "null"_id, effects);
    HostActionDescriptor effectsObject = action.descriptor();
    HostActionDescriptor frameObject = action.descriptor();
    action.putBoolean(frameObject, "enab"_id, true);
    action.putEnumerated(frameObject, "Styl"_id, "FStl"_id, frame.style);
    action.putEnumerated(frameObject, "PntT"_id, "FrFl"_id, "SClr"_id);
    action.putEnumerated(frameObject, "Md  "_id, "BlnM"_id, "Nrml"_id);
    action.putUnitFloat(frameObject, "Opct"_id, kUnitPercent, kFullOpacity);
    // The size is put in pixels whatever units the document uses, so callers must convert
    // beforehand.
    action.putUnitFloat(frameObject, "Sz  "_id, kUnitPixels, frame.size);
    action.putRgbColour(frameObject, "Clr "_id, frame.red, frame.green, frame.blue);
    action.putObject(effectsObject, "FrFX"_id, "FrFX"_id, frameObject);
    action.putObject(event, "T   "_id, "Lefx"_id, effectsObject);
    return action.play("setd"_id, event);
}

int32_t PEDuplicateLayerToOtherDoc(uint32_t documentID) {
    constexpr int32_t kDuplicateVersion = 2;
    HostAction action;
    HostActionDescriptor event = action.descriptor();
    action.putReference(event, "null"_id, targetLayer(action));
    // The event holds two references: "null" says what is duplicated, and "T   " names the
    // receiving document by its identifier, not by its name or position.
    HostActionReference document = action.reference();
    action.refIdentifier(document, "Dcmn"_id, documentID);
    action.putReference(event, "T   "_id, document);
    action.putInteger(event, "Vrsn"_id, kDuplicateVersion);
    return action.play("Dplc"_id, event);
}

int32_t PELayBGtoNormal(const char* name) {
    HostAction action;
    HostActionDescriptor event = action.descriptor();
    HostActionReference background = action.reference();
    // This addresses the background layer itself rather than the target layer, so the event does
    // not depend on which layer is current.
    action.refProperty(background, "Lyr "_id, "Bckg"_id);
    action.putReference(event, "null"_id, background);
    HostActionDescriptor layer = action.descriptor();
    // Without a name the "Nm  " key is left out altogether; the layer object still carries its
    // blend mode, so it is not empty.
    if (name != nullptr) {
        action.putString(layer, "Nm  "_id, name);
    }
    action.putEnumerated(layer, "Md  "_id, "BlnM"_id, "Nrml"_id);
    action.putObject(event, "T   "_id, "Lyr "_id, layer);
    return action.play("setd"_id, event);
}

// The layer to move and its destination are chosen separately: with byName 1, the name "Logo" and
// targetIndex 3, "null" refers to the layer named "Logo" and "T   " to layer index 3. layerID
// plays no part in that case.
int32_t PEChengeLayerIndex(PEChengeLayerIndexInfoStr choice) {
    HostAction action;
    HostActionDescriptor event = action.descriptor();
    action.putReference(event, "null"_id, chosenLayer(action, choice));
    HostActionReference place = action.reference();
    action.refIndex(place, "Lyr "_id, choice.targetIndex);
    action.putReference(event, "T   "_id, place);
    action.putBoolean(event, "Adjs"_id, false);
    return action.play("move"_id, event);
}

int32_t PEChengeLayerHideIndex(const PEChengeLayerIndexInfoStr* choice, uint8_t hide,
                               uint8_t background) {
    HostAction action;
    HostActionDescriptor event = action.descriptor();
    HostActionReference layer = nullptr;
    // A given choice wins over background, which is looked at only when choice is null; with
    // neither, the target layer is used.
    if (choice != nullptr) {
        layer = chosenLayer(action, *choice);
    } else if (background != 0) {
        layer = action.reference();
        action.refProperty(layer, "Lyr "_id, "Bckg"_id);
    } else {
        layer = targetLayer(action);
    }
    // This event takes its layer as a list under "null", even for a single one, unlike the other
    // actions here, which put the reference directly.
    HostActionList layers = action.list();
    action.listReference(layers, layer);
    action.putList(event, "null"_id, layers);
    // Only the value 1 hides; 0 and every other value, such as 2, show the layer.
    return action.play(hide == 1 ? "Hd  "_id : "Shw "_id, event);
}

int32_t PECopyToLayer(uint32_t event) {
    HostAction action;
    // The caller picks the event, and it is played with no descriptor, so it must be one that
    // needs no parameters.
    return action.play(event, nullptr);
}

int32_t PETransformFlip(uint32_t axis) {
    HostAction action;
    HostActionDescriptor event = action.descriptor();
    action.putReference(event, "null"_id, targetLayer(action));
    // axis is passed on as a value of the enumeration "Ornt", so it must be a host code of that
    // type and not a plain number such as 0 or 1.
    action.putEnumerated(event, "Axis"_id, "Ornt"_id, axis);
    return action.play("Flip"_id, event);
}

int32_t PEMergeVisibleLayer() {
    HostAction action;
    return action.play("MrgV"_id, nullptr);
}

int32_t PEMergeDownLayer() {
    HostAction action;
    // An empty descriptor is passed here, whereas PEMergeVisibleLayer passes none at all.
    HostActionDescriptor event = action.descriptor();
    return action.play("Mrg2"_id, event);
}

// Only the parts that the record switches on enter the event. With offsetUnit 0, no skew, angle 90
// and a sizeUnit of percent with width and height 50, the event holds the target layer, the "FTcs"
// value, "Angl" 90 and the two sizes. transform is read without a null check, so it must point to
// a record.
int32_t PELayerTransform(const PELayerTransformInfoStr* transform) {
    HostAction action;
    HostActionDescriptor event = action.descriptor();
    action.putReference(event, "null"_id, targetLayer(action));
    action.putEnumerated(event, "FTcs"_id, "QCSt"_id, "Qcsa"_id);
    // A unit of 0 means that there is no offset, and both distances are then ignored whatever they
    // hold.
    if (transform->offsetUnit != 0) {
        HostActionDescriptor offset = action.descriptor();
        action.putUnitFloat(offset, "Hrzn"_id, transform->offsetUnit, transform->horizontalOffset);
        action.putUnitFloat(offset, "Vrtc"_id, transform->offsetUnit, transform->verticalOffset);
        action.putObject(event, "Ofst"_id, "Ofst"_id, offset);
    }
    if (transform->horizontalSkew != 0.0) {
        HostActionDescriptor skew = action.descriptor();
        action.putUnitFloat(skew, "Hrzn"_id, kUnitAngle, transform->horizontalSkew);
        action.putUnitFloat(skew, "Vrtc"_id, kUnitAngle, transform->verticalSkew);
        action.putObject(event, "Skew"_id, "Pnt "_id, skew);
    }
    // A zero angle is left out instead of being put as 0; the comparison is exact, so even a tiny
    // angle is sent.
    if (transform->angle != 0.0) {
        action.putUnitFloat(event, "Angl"_id, kUnitAngle, transform->angle);
    }
    // The unit decides, not the sizes: with a nonzero unit both width and height are sent, even
    // when one of them is 0, so the caller must fill both.
    if (transform->sizeUnit != 0) {
        action.putUnitFloat(event, "Wdth"_id, transform->sizeUnit, transform->width);
        action.putUnitFloat(event, "Hght"_id, transform->sizeUnit, transform->height);
    }
    return action.play("Trnf"_id, event);
}

}  // namespace layout
