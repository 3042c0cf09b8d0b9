// Host actions on documents.
#include "actions/document_actions.h"

#include "actions/host_action.h"
#include "actions/unit_conversion.h"

namespace layout {

// Builds one descriptor for each document event and plays it, answering what play gives. Every
// function has a HostAction of its own, so nothing is shared between calls, and the descriptors
// and references are freed on return. Optional values are expressed by leaving their key out of
// the descriptor, not by putting an empty or zero value. Running the print plug-in is the one
// event here played with an explicit dialog option; the others use the default of play.
int32_t PERunPrintPlugIn(const char* menuName) {
    HostAction action;
    HostActionDescriptor event = action.descriptor();
    action.putString(event, "Usng"_id, menuName);
    return action.play("Expr"_id, event, kPlayWithDialog);
}

int32_t PENotify() {
    HostAction action;
    HostActionDescriptor event = action.descriptor();
    action.putEnumerated(event, "What"_id, "Ntfy"_id, "FrId"_id);
    return action.play("Ntfy"_id, event);
}

// The document's properties go into a descriptor of their own, which the event carries under 'Nw
// '. info is read at once and must not be null.
int32_t PENewDocMake(const PENewDocMakeInfoStr* info) {
    HostAction action;
    HostActionDescriptor event = action.descriptor();
    HostActionDescriptor document = action.descriptor();
    if (info->newDocName[0] != '\0') {
        action.putString(document, "Nm  "_id, info->newDocName);
    }
    action.putClass(document, "Md  "_id, info->ColorSpace);
    // Width and height share one unit code, while the resolution below has a fixed unit.
    action.putUnitFloat(document, "Wdth"_id, info->SizeUnit, info->WidthSize);
    action.putUnitFloat(document, "Hght"_id, info->SizeUnit, info->HeightSize);
    action.putUnitFloat(document, "Rslt"_id, kUnitResolution, info->dpi);
    action.putFloat(document, "pixelScaleFactor"_sid, 1.0);
    // The same code serves twice here, first as the key and then as the enumeration type.
    action.putEnumerated(document, "Fl  "_id, "Fl  "_id, info->BGenum);
    action.putInteger(document, "Dpth"_id, info->Depth);
    action.putString(document, "profile"_sid, info->setICC);
    action.putObject(event, "Nw  "_id, "Dcmn"_id, document);
    return action.play("Mk  "_id, event);
}

// Unsaved changes are lost, as the answer to the saving question is put into the event.
int32_t PEDocClose() {
    HostAction action;
    HostActionDescriptor event = action.descriptor();
    action.putEnumerated(event, "Svng"_id, "YsN "_id, "N   "_id);
    return action.play("Cls "_id, event);
}

int32_t PEFlattenImage() {
    HostAction action;
    // This event has no parameters, so play passes a null descriptor on to the host.
    return action.play("FltI"_id, nullptr);
}

// Wants the document's identifier, as in the DocumentID of PEGettingDocumentInfoStr, not its
// position among the open documents.
int32_t PEDocSelectID(uint32_t documentID) {
    HostAction action;
    HostActionDescriptor event = action.descriptor();
    HostActionReference document = action.reference();
    action.refIdentifier(document, "Dcmn"_id, documentID);
    action.putReference(event, "null"_id, document);
    return action.play("slct"_id, event);
}

int32_t PEDuplicateDocToOtherDoc(const char* name) {
    HostAction action;
    HostActionDescriptor event = action.descriptor();
    HostActionReference document = action.reference();
    action.refEnumerated(document, "Dcmn"_id, "Ordn"_id, "Frst"_id);
    action.putReference(event, "null"_id, document);
    // Only null leaves the name out; an empty string is still put.
    if (name != nullptr) {
        action.putString(event, "Nm  "_id, name);
    }
    return action.play("Dplc"_id, event);
}

int32_t PEChangeDocSize(const PEChangeDocSizeInfoStr* info) {
    HostAction action;
    HostActionDescriptor event = action.descriptor();
    // Width 0, height 600 and resolution 0 put only the height into the event.
    if (info->resolution != 0.0) {
        action.putUnitFloat(event, "Rslt"_id, info->resolutionUnit, info->resolution);
    }
    if (info->width != 0.0) {
        action.putUnitFloat(event, "Wdth"_id, info->sizeUnit, info->width);
    }
    if (info->height != 0.0) {
        action.putUnitFloat(event, "Hght"_id, info->sizeUnit, info->height);
    }
    if (info->interpolation != 0) {
        // Only bit 0 counts, so a value of 2 reads as clear.
        const bool constrain = (info->constrainProportions & 1) != 0;
        action.putBoolean(event, "CnsP"_id, constrain);
        // Style scaling is put only together with constrained proportions; otherwise the record's
        // scaleStyles is ignored.
        if (constrain) {
            action.putBoolean(event, "scaleStyles"_sid, (info->scaleStyles & 1) != 0);
        }
        action.putEnumerated(event, "Intr"_id, "Intp"_id, info->interpolation);
    }
    return action.play("ImgS"_id, event);
}

// Takes a class code, so the enumeration value that PEGettingDocumentInfoStr holds in ColorSpace
// does not fit here.
int32_t PEColorConvert(uint32_t mode) {
    HostAction action;
    HostActionDescriptor event = action.descriptor();
    action.putClass(event, "T   "_id, mode);
    return action.play("CnvM"_id, event);
}

int32_t PEChanbeCanvasSize(double width, double height, uint32_t unit, uint32_t horizontalAnchor,
                           uint32_t verticalAnchor) {
    HostAction action;
    HostActionDescriptor event = action.descriptor();
    action.putUnitFloat(event, "Wdth"_id, unit, width);
    action.putUnitFloat(event, "Hght"_id, unit, height);
    action.putEnumerated(event, "Hrzn"_id, "HrzL"_id, horizontalAnchor);
    action.putEnumerated(event, "Vrtc"_id, "VrtL"_id, verticalAnchor);
    return action.play("CnvS"_id, event);
}

}  // namespace layout
