// The executor's documents, histories and menus.
#include "gimp_session.h"

#include <algorithm>

#include "gimp_copies.h"
#include "gimp_image.h"

namespace gimplayout {

namespace {

// Tracks the images the plug-in has open, the last of documents_ being the current one, and the
// history names kept for each. A copy given to openLater exists only as pending_ until current,
// documents or select needs it and makePendingCopy creates it, or until a caller that made it
// reports it to pendingCopyMade. Both ways clear pending_ and then register the image through
// opened.
constexpr char kOpenState[] = "Open";
constexpr char kFileMenu[] = "File";

}  // namespace

GimpSession::GimpSession(gint32 image, std::vector<PrintProcedure> printProcedures,
                         layouthost::StringIDRegistry& registry)
    : printProcedures_(std::move(printProcedures)), registry_(registry) {
    opened(image, kOpenState);
    layouthost::MenuItem file{kFileMenu, {}};
    // Reads the member, because the parameter of nearly the same name has already been moved from.
    for (const PrintProcedure& print : printProcedures_) {
        file.submenu.push_back({print.menuTitle, {}});
    }
    menuBar_.submenu.push_back(std::move(file));
}

gint32 GimpSession::current() {
    if (pending_ && !makePendingCopy()) {
        return -1;
    }
    return documents_.empty() ? -1 : documents_.back();
}

const std::vector<gint32>& GimpSession::documents() {
    if (pending_) {
        makePendingCopy();
    }
    return documents_;
}

void GimpSession::opened(gint32 image, const std::string& firstState) {
    documents_.push_back(image);
    // Replaces any history already kept under this ID, so a newly opened image starts afresh.
    histories_.insert_or_assign(image, layouthost::History(firstState, title(image)));
}

void GimpSession::openLater(PendingCopy copy) {
    pending_ = std::move(copy);
}

void GimpSession::pendingCopyMade(gint32 image) {
    // Read before the reset, which destroys the pending copy and its flag.
    const bool flattened = pending_->flattened;
    pending_.reset();
    opened(image, kDuplicateState);
    if (flattened) {
        history(image).record(kFlattenState);
    }
}

bool GimpSession::makePendingCopy() {
    const gint32 copy = duplicateImage(pending_->source, pending_->title);
    if (copy < 0) {
        return false;
    }
    const bool flattened = pending_->flattened;
    // Cleared before flattening, which is given this session: with the copy still pending, a call
    // back to current() would duplicate the source again.
    pending_.reset();
    opened(copy, kDuplicateState);
    return !flattened || flattenOverWhite(*this, copy) == layouthost::kHostOk;
}

bool GimpSession::select(gint32 image) {
    if (pending_ && !makePendingCopy()) {
        return false;
    }
    const auto found = std::find(documents_.begin(), documents_.end(), image);
    if (found == documents_.end() || !gimp_image_is_valid(image)) {
        return false;
    }
    // Moves the image to the end and keeps the others in order: selecting 5 among 5, 8, 9 gives 8,
    // 9, 5, and closing it then makes 9 current.
    std::rotate(found, found + 1, documents_.end());
    return true;
}

bool GimpSession::closeCurrent() {
    // A pending copy counts as the current document but has no GIMP image yet, so forgetting it is
    // enough.
    if (pending_) {
        pending_.reset();
        return true;
    }
    if (documents_.empty()) {
        return false;
    }
    const gint32 image = documents_.back();
    gimp_image_delete(image);
    histories_.erase(image);
    documents_.pop_back();
    return true;
}

layouthost::History& GimpSession::history(gint32 image) {
    const auto found = histories_.find(image);
    if (found != histories_.end()) {
        return found->second;
    }
    return histories_.emplace(image, layouthost::History(kOpenState, title(image))).first->second;
}

std::string GimpSession::title(gint32 image) {
    return gimpshell::documentName(image);
}

double GimpSession::resolution(gint32 image) {
    gdouble x = 0.0;
    gdouble y = 0.0;
    gimp_image_get_resolution(image, &x, &y);
    return x;
}

}  // namespace gimplayout
