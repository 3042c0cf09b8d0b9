// The Qt port's file panels, colour panel and workspace.
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

#include "ui/qt_port.h"
#include "ui/qt_port_internal.h"

namespace ui {
namespace {

// Runs Qt's file and colour dialogs and passes files and help pages to the desktop. Each dialog
// lives only for its call, has the key window as parent, and blocks in exec until the user is
// done; a cancelled one gives an empty optional. Help pages that are local files go through
// openFile and so share its existence check.
std::optional<std::string> chosenPath(QFileDialog& panel) {
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return stdText(panel.selectedFiles().front());
}

}  // namespace

std::optional<std::string> QtPort::runSavePanel(std::string_view folder,
                                                std::string_view proposedName) {
    requireGuiThread("runSavePanel");
    QFileDialog panel(windowWidget(keyWindow()));
    panel.setObjectName(QStringLiteral("savePanel"));
    panel.setAcceptMode(QFileDialog::AcceptSave);
    panel.setFileMode(QFileDialog::AnyFile);
    // The folder comes first, since a relative proposed name is resolved against the dialog's
    // current folder.
    panel.setDirectory(qText(folder));
    panel.selectFile(qText(proposedName));
    return chosenPath(panel);
}

std::optional<std::string> QtPort::runOpenPanel(std::string_view folder) {
    requireGuiThread("runOpenPanel");
    QFileDialog panel(windowWidget(keyWindow()));
    panel.setObjectName(QStringLiteral("openPanel"));
    panel.setAcceptMode(QFileDialog::AcceptOpen);
    panel.setFileMode(QFileDialog::ExistingFile);
    panel.setDirectory(qText(folder));
    return chosenPath(panel);
}

std::optional<Color> QtPort::chooseColor(Color initial) {
    requireGuiThread("chooseColor");
    QColorDialog panel(windowWidget(keyWindow()));
    panel.setObjectName(QStringLiteral("colorPanel"));
    panel.setOption(QColorDialog::ShowAlphaChannel, false);
    panel.setCurrentColor(QColor::fromRgbF(static_cast<float>(initial.red),
                                           static_cast<float>(initial.green),
                                           static_cast<float>(initial.blue)));
    if (panel.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QColor chosen = panel.selectedColor();
    // Alpha is fixed at 1, matching the hidden alpha channel; the initial colour's alpha is
    // ignored too. Components pass through QColor's precision, so compare them with a tolerance.
    return Color{chosen.redF(), chosen.greenF(), chosen.blueF(), 1.0};
}

bool QtPort::openFile(std::string_view path) {
    requireGuiThread("openFile");
    const QString file = qText(path);
    // A missing file returns false without asking the desktop. True means that the request was
    // taken, not that the file was opened successfully.
    return QFileInfo::exists(file) && QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

bool QtPort::openHelp(std::string_view page) {
    requireGuiThread("openHelp");
    // fromUserInput accepts a plain absolute path as well as a URL, and gives a bare host name a
    // web scheme.
    const QUrl url = QUrl::fromUserInput(qText(page));
    return url.isLocalFile() ? openFile(stdText(url.toLocalFile()))
                             : QDesktopServices::openUrl(url);
}

}  // namespace ui
