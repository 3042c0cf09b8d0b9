// Documents, menus and export plug-ins of the stand-in application.
#include "application.h"

#include <algorithm>

#include "document_codes.h"

namespace layouthost {

namespace {

// Keeps the open documents in a vector whose order is the state: the last one is current, so
// opening and duplicating append, selecting rotates and closing pops. Identifiers come from one
// rising counter and are not reused after a close. Export plug-ins live in a list beside the menu
// tree, which holds titles only; the title alone links a command to its plug-in.
constexpr const char* kCopySuffix = " copy";
constexpr const char* kDuplicateState = "Duplicate Image";

// Matches by title alone and appends a missing item. That append may move the siblings, so
// references to them must not be kept across a call.
MenuItem& submenuOf(MenuItem& menu, const std::string& title) {
    const auto found = std::find_if(menu.submenu.begin(), menu.submenu.end(),
                                    [&](const MenuItem& item) { return item.title == title; });
    if (found != menu.submenu.end()) {
        return *found;
    }
    menu.submenu.push_back({title, {}});
    return menu.submenu.back();
}

}  // namespace

Application::Application() {
    menuBar_.submenu = {{"layout-host", {{"About layout-host", {}}, {"Quit layout-host", {}}}},
                        {"File", {{"Open...", {}}, {"Close", {}}}},
                        {"Edit", {{"Undo", {}}}}};
}

// The document sits behind a unique_ptr, so the returned reference survives later opens and
// selects, until this document is closed.
Document& Application::open(std::string title, int width, int height, std::vector<Rgba> pixels) {
    documents_.push_back(std::make_unique<Document>(nextDocumentId_++, std::move(title), width,
                                                    height, std::move(pixels)));
    return *documents_.back();
}

Document* Application::current() {
    return documents_.empty() ? nullptr : documents_.back().get();
}

Document* Application::find(int id) {
    const auto found = std::find_if(documents_.begin(), documents_.end(),
                                    [id](const auto& document) { return document->id == id; });
    return found == documents_.end() ? nullptr : found->get();
}

HostError Application::duplicateCurrent(const std::optional<std::string>& name) {
    const Document* source = current();
    if (source == nullptr) {
        return kHostErrorUnavailable;
    }
    auto copy = std::make_unique<Document>(*source);
    // The copy constructor took over the source's identifier, selection and history, so each is
    // replaced here; the history comes after the title because it is built from it.
    copy->id = nextDocumentId_++;
    copy->title = name.value_or(source->title + kCopySuffix);
    copy->selection.clear();
    copy->history = History(kDuplicateState, copy->title);
    documents_.push_back(std::move(copy));
    return kHostOk;
}

HostError Application::closeCurrent() {
    if (documents_.empty()) {
        return kHostErrorUnavailable;
    }
    documents_.pop_back();
    return kHostOk;
}

HostError Application::select(int id) {
    const auto found = std::find_if(documents_.begin(), documents_.end(),
                                    [id](const auto& document) { return document->id == id; });
    if (found == documents_.end()) {
        return kHostErrorNoSuchObject;
    }
    // Moves the found document to the end and keeps the others in order: with 1, 2, 3 open,
    // selecting 1 gives 2, 3, 1, and closing it then makes 3 current.
    std::rotate(found, found + 1, documents_.end());
    return kHostOk;
}

void Application::registerExportPlugIn(const std::vector<std::string>& menuPath,
                                       const std::string& title, ExportPlugIn plugIn) {
    MenuItem* menu = &menuBar_;
    for (const std::string& step : menuPath) {
        menu = &submenuOf(*menu, step);
    }
    menu->submenu.push_back({title, {}});
    exportPlugIns_.push_back({title, std::move(plugIn)});
}

// The title is looked up first, so an unknown one answers kHostErrorNoSuchObject even with no
// document open. Of equal titles, the first registered runs.
HostError Application::runExportPlugIn(const std::string& title) {
    const auto found = std::find_if(exportPlugIns_.begin(), exportPlugIns_.end(),
                                    [&](const Registered& entry) { return entry.title == title; });
    if (found == exportPlugIns_.end()) {
        return kHostErrorNoSuchObject;
    }
    const Document* document = current();
    if (document == nullptr) {
        return kHostErrorUnavailable;
    }
    return found->plugIn(*document);
}

}  // namespace layouthost
