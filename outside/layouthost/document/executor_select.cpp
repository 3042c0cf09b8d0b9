// 'slct' of a document, layer, snapshot or the last history state, and 'Dlt ' of the current
// history state.
#include "document_codes.h"
#include "executor_events.h"

namespace layouthost::executor {

namespace {

// Handles selecting documents, layers, snapshots and the last history state, and deleting the
// current history state. selectObject deals with documents itself and passes the rest to this
// function along with the current document. Selecting a layer only changes the document's target,
// which later layer events work on, and adds no history state.
HostError selectInDocument(Document& document, const ReferenceElement& element) {
    using Form = ReferenceElement::Form;
    if (element.classID == kClassLayer) {
        const std::optional<std::size_t> layer = layerIndex(document, element);
        if (!layer) {
            return kHostErrorNoSuchObject;
        }
        document.target = *layer;
        return kHostOk;
    }
    if (element.classID == kClassSnapshot && element.form == Form::Name) {
        return document.history.selectSnapshot(element.name) ? kHostOk : kHostErrorNoSuchObject;
    }
    if (element.classID == kClassHistoryState && element.form == Form::Enumerated &&
        element.enumerated.value == kOrdinalLast) {
        document.history.selectLast();
        return kHostOk;
    }
    return kHostErrorNotSupported;
}

}  // namespace

HostError selectObject(Context& context, const Descriptor& descriptor) {
    const Reference* target = descriptor.reference(kKeyNull);
    const ReferenceElement* element = target != nullptr ? target->object() : nullptr;
    if (element == nullptr) {
        return kHostErrorNotSupported;
    }
    // Documents come before the check for a current one, since the application does this selection
    // itself. Only an identifier is accepted here, though reads also take an index or the target.
    if (element->classID == kClassDocument) {
        if (element->form != ReferenceElement::Form::Identifier) {
            return kHostErrorNotSupported;
        }
        return context.application.select(static_cast<int>(element->number));
    }
    Document* document = context.application.current();
    if (document == nullptr) {
        return kHostErrorUnavailable;
    }
    return selectInDocument(*document, *element);
}

HostError deleteObject(Context& context, const Descriptor& descriptor) {
    const Reference* target = descriptor.reference(kKeyNull);
    // Deletion is recognised by the property alone, so a reference to a layer or document is
    // refused.
    if (target == nullptr || target->property() != fourCC("CrnH")) {
        return kHostErrorNotSupported;
    }
    Document* document = context.application.current();
    if (document == nullptr) {
        return kHostErrorUnavailable;
    }
    // A refusal by the history is reported as unavailable, not as a missing object.
    return document->history.deleteCurrent() ? kHostOk : kHostErrorUnavailable;
}

}  // namespace layouthost::executor
