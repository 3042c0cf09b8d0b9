// Users' journeys through the print dialog's history, on the offscreen platform. The user
// prints, opens the history and favourites dialog, adds the print to the favourites as
// "Gallery A3", exports it to a file, deletes it and imports the file: the favourite is back with
// every setting of the print. On another machine, the user changes the copies and the place on
// the roll, imports the file, applies "Gallery A3" in the history tab and prints: the settings are
// the favourite's again and the page is the first machine's page, dot for dot. Another user prints
// a photo whose file name is not UTF-8: the print is in the history all the same.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "history/print_jobs.h"
#include "image_file.h"
#include "journey_support.h"
#include "settings/settings_folders.h"
#include "settings/ui_setting.h"
#include "stream_decoder/page_image.h"
#include "stream_decoder/stream_decoder.h"
#include "support/temporary_folder.h"

namespace {

using journey::kBasicTab;
using journey::kImageEditorFlag;
using journey::kMainWindow;
using journey::kModel;
using journey::kPageTab;

constexpr std::int32_t kPrinterID = 7440;
constexpr char kHistoryDialog[] = "PLPrintHistory";
constexpr char kAddFavorite[] = "PLAddFavorite";

// The user's choices, as the string table names them.
constexpr char kFavoriteName[] = "Gallery A3";
constexpr char kHistoryTab[] = "STEXT_HISTORY_SETUP_TAB";
constexpr char kCentred[] = "MENU_ROLLLAYOUT_CENTER";
constexpr char kOtherCopies[] = "2";
constexpr char kDeleteQuestion[] = "MESS_MSG_DELETE_FAVORITE";
/// The favourite's row in the list, below the default entry.
constexpr int kFavoriteRow = 1;
/// A small photo, which prints in a moment.
constexpr std::uint32_t kSmallPhotoWidth = 300;
constexpr std::uint32_t kSmallPhotoHeight = 200;
constexpr double kPhotoPpi = 300;

/// Clicks row `row` of the table `table` of the shown window `window` once no modal window is
/// above it.
journey::ScriptedUser::Step clickRow(const char* window, const char* table, int row) {
    const auto view = [=]() -> QAbstractItemView* {
        QWidget* shown = journey::shownWindow(window);
        auto* list = shown != nullptr && journey::onTop(shown)
                         ? shown->findChild<QAbstractItemView*>(table)
                         : nullptr;
        return list != nullptr && list->isVisible() && list->model()->rowCount() > row ? list
                                                                                       : nullptr;
    };
    return {"row " + std::to_string(row) + " of " + table, [=] { return view() != nullptr; },
            [=] {
                QAbstractItemView* list = view();
                journey::clickLater(list->viewport(),
                                    list->visualRect(list->model()->index(row, 0)).center());
            }};
}

/// Chooses `path` in the file panel `panel` ("savePanel" or "openPanel") once it is shown,
/// noting the file name it proposed.
journey::ScriptedUser::Step chooseFile(const char* panel, std::string path, std::string* proposed) {
    const auto shown = [=]() -> QFileDialog* {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        return dialog != nullptr && dialog->objectName() == panel && dialog->isVisible() ? dialog
                                                                                         : nullptr;
    };
    // The panel's file name field. The whole path goes into it, as a person types it there:
    // selectFile() leaves the field as it is once the field has the keyboard focus, which the
    // panel gives it a moment after it shows, and the panel then stays open on its own folder.
    const auto nameField = [](QFileDialog* dialog) {
        return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    };
    return {std::string("the file panel ") + panel,
            [=] { return shown() != nullptr && nameField(shown()) != nullptr; },
            [=] {
                QFileDialog* dialog = shown();
                if (proposed != nullptr && !dialog->selectedFiles().isEmpty()) {
                    *proposed = std::filesystem::path(dialog->selectedFiles().front().toStdString())
                                    .filename()
                                    .string();
                }
                const QPointer<QDialog> target(dialog);
                const QPointer<QLineEdit> field(nameField(dialog));
                QMetaObject::invokeMethod(
                    qApp,
                    [target, field, path] {
                        if (target != nullptr && field != nullptr) {
                            field->setText(QString::fromStdString(path));
                            target->accept();  // as the Save or Open button does
                        }
                    },
                    Qt::QueuedConnection);
            }};
}

/// `step`, taken once the printer has received `jobs` jobs and the print has ended.
journey::ScriptedUser::Step afterJobs(testsupport::TestPrinter& printer, std::size_t jobs,
                                      journey::ScriptedUser::Step step) {
    auto ready = step.ready;
    step.ready = [&printer, jobs, ready] {
        return printer.jobCount() >= jobs && journey::shownWindow("PLProgress") == nullptr &&
               journey::shownAlert() == nullptr && ready();
    };
    return step;
}

/// The page of a received job with where its rasters start.
struct PrintedPage {
    streamdecoder::PageImage image;
    std::int64_t originX = 0;
    std::int64_t originY = 0;
    std::size_t rasters = 0;
};

PrintedPage printedPage(testsupport::TestPrinter& printer, std::size_t index) {
    std::string error;
    PrintedPage page;
    page.image = journey::receivedPage(printer, index, &error);
    EXPECT_EQ(error, "");
    const std::string data = printer.jobs().at(index).data;
    const streamdecoder::DecodedStream stream =
        streamdecoder::decodeStream(std::vector<std::uint8_t>(data.begin(), data.end()));
    if (stream.rasters.empty()) {
        return page;
    }
    page.rasters = stream.rasters.size();
    page.originX = stream.rasters.front().x;
    page.originY = stream.rasters.front().y;
    for (const streamdecoder::Raster& raster : stream.rasters) {
        page.originX = std::min(page.originX, raster.x);
        page.originY = std::min(page.originY, raster.y);
    }
    return page;
}

/// The printer's favourite named `name` as the dialog saved the list, or none.
std::optional<SetDataList> savedFavorite(const char* name) {
    const PrintJobsPtr favorites = LoadFavorite(kModel, kProductFolderStratoline);
    if (favorites == nullptr) {
        return std::nullopt;
    }
    for (const SetDataList& entry : favorites->entries) {
        if (entry.NameString == name) {
            return entry;
        }
    }
    return std::nullopt;
}

class JourneyHistory : public journey::JourneyTest {
  protected:
    testsupport::TemporaryFolder exports_;
};

TEST_F(JourneyHistory, AFavoriteComesBackFromItsFileAndPrintsTheSamePageOnAnotherMachine) {
    std::string error;
    const std::string exported = (exports_ / "exhibition.pjb2").string();

    // One opening of the dialog on `machine` in which the user takes `steps`; whether every step
    // was taken.
    const auto open = [&](journey::JourneyMachine& machine,
                          std::vector<journey::ScriptedUser::Step> steps) {
        const auto shell = machine.hostShell(host::HostType::ImageEditor, &error);
        EXPECT_NE(shell, nullptr) << error;
        if (shell == nullptr) {
            return false;
        }
        const journey::DialogRun run =
            journey::runDialog(machine, *shell, host::DialogKind::Print, std::move(steps));
        EXPECT_EQ(run.error, "");
        EXPECT_TRUE(run.userDone) << "the user waited in vain for " << run.waitingFor;
        EXPECT_TRUE(run.unexpectedAlerts.empty())
            << "first alert: " << run.unexpectedAlerts.front();
        return run.userDone;
    };

    // A print, which the dialog lists first among the past prints, becomes a favourite, which
    // the user exports, deletes and imports again.
    testsupport::TestPrinter& printer = machine_.printer();
    std::string proposedName;
    std::string deleteQuestion;
    ASSERT_TRUE(open(
        machine_,
        {journey::pressPrint(),
         afterJobs(printer, 1, journey::chooseTab(kMainWindow, text(kHistoryTab))),
         journey::press(kMainWindow, "presetDetailButton"),
         clickRow(kHistoryDialog, "printHistoryList", 0),
         journey::press(kHistoryDialog, "favoriteAddButton"),
         journey::typeInto(kAddFavorite, "nameField", kFavoriteName),
         journey::press(kAddFavorite, "okButton"),
         journey::press(kHistoryDialog, "favoriteSaveButton"),
         chooseFile("savePanel", exported, &proposedName),
         journey::press(kHistoryDialog, "favoriteDelButton"), journey::answerAlert(&deleteQuestion),
         journey::press(kHistoryDialog, "favoriteLoadButton"),
         chooseFile("openPanel", exported, nullptr), journey::press(kHistoryDialog, "okButton"),
         journey::closeAfter(printer, 1), journey::confirmClose()}));
    EXPECT_EQ(proposedName, std::string(kFavoriteName) + ".pjb2");
    EXPECT_EQ(deleteQuestion, text(kDeleteQuestion));

    // The file holds the favourite as the print made it, and the import brought back every
    // setting of it.
    const PrintJobsPtr history = LoadJobHistory(kModel, kProductFolderStratoline);
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(history->entries.size(), 1u);
    const SetDataList& print = history->entries.front();
    SetDataList fromFile;
    ASSERT_EQ(LoadFavoriteFile(exported.c_str(), nullptr, kPrinterID, &fromFile), 0);
    EXPECT_EQ(fromFile.NameString, kFavoriteName);
    ASSERT_TRUE(fromFile.settings.has_value());
    EXPECT_EQ(fromFile.settings, print.settings);
    EXPECT_EQ(fromFile.FileNameString, print.FileNameString);
    const std::optional<SetDataList> back = savedFavorite(kFavoriteName);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->settings, fromFile.settings);
    EXPECT_EQ(back->FileNameString, fromFile.FileNameString);
    EXPECT_EQ(back->DateString, fromFile.DateString);
    EXPECT_EQ(back->CommentString, fromFile.CommentString);
    EXPECT_EQ(back->listNumber, kFavoriteRow + 1);

    // On another machine the user changes the copies and the place on the roll, imports the
    // file, applies the favourite and prints: the page is the first one, dot for dot.
    journey::JourneyMachine another;
    ASSERT_EQ(another.missing(), "");
    std::vector<journey::ScriptedUser::Step> steps{
        journey::chooseTab(kMainWindow, text(kBasicTab)),
        journey::typeInto(kMainWindow, "copyEditText", kOtherCopies),
        journey::chooseTab(kMainWindow, text(kPageTab)),
    };
    journey::append(steps, journey::chooseFromPopUp(kMainWindow, "rollLayoutPopup",
                                                    {journey::titled(text(kCentred))}));
    journey::append(steps, {journey::chooseTab(kMainWindow, text(kHistoryTab)),
                            journey::press(kMainWindow, "presetDetailButton"),
                            journey::press(kHistoryDialog, "favoriteLoadButton"),
                            chooseFile("openPanel", exported, nullptr),
                            journey::press(kHistoryDialog, "okButton"),
                            clickRow(kMainWindow, "historyPresetList", kFavoriteRow),
                            journey::press(kMainWindow, "presetAPPButton"), journey::pressPrint(),
                            journey::closeAfter(another.printer(), 1), journey::confirmClose()});
    ASSERT_TRUE(open(another, std::move(steps)));

    // The favourite's settings replaced the changed ones.
    const UISavePtr saved(LoadUISetting(kImageEditorFlag, kModel));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->Copies, print.settings->Copies);
    EXPECT_EQ(saved->RoolPaperLayout, print.settings->RoolPaperLayout);

    const PrintedPage first = printedPage(printer, 0);
    const PrintedPage again = printedPage(another.printer(), 0);
    ASSERT_FALSE(first.image.rgb.empty());
    EXPECT_EQ(again.rasters, first.rasters);
    EXPECT_EQ(again.originX, first.originX);
    EXPECT_EQ(again.originY, first.originY);
    EXPECT_EQ(again.image.width, first.image.width);
    EXPECT_EQ(again.image.height, first.image.height);
    EXPECT_TRUE(again.image.rgb == first.image.rgb);
}

// A photo named in Latin-1, as many old archives on Linux are, printed and the dialog closed: the
// print is in the history, under its file name as a person reads it (the byte that is not UTF-8
// as U+FFFD, as the desktop shows it), and nothing of the session is lost.
TEST_F(JourneyHistory, APhotoNamedInLatin1IsInTheHistoryAsAPersonReadsItsName) {
    std::string error;
    const std::filesystem::path photo = exports_ / "caf\xE9.tif";
    host::Image picture = journey::gradientImage(kSmallPhotoWidth, kSmallPhotoHeight, kPhotoPpi);
    picture.iccProfile = journey::desktopSrgbProfile();
    ASSERT_TRUE(host::writeTiff(picture, photo, &error)) << error;
    const auto shell =
        journey::JourneyMachine::hostShell(host::HostType::ImageEditor, photo, &error);
    ASSERT_NE(shell, nullptr) << error;

    testsupport::TestPrinter& printer = machine_.printer();
    const journey::DialogRun run = journey::runDialog(
        machine_, *shell, host::DialogKind::Print,
        {journey::pressPrint(), journey::closeAfter(printer, 1), journey::confirmClose()});
    EXPECT_EQ(run.error, "");
    ASSERT_TRUE(run.userDone) << "the user waited in vain for " << run.waitingFor;
    EXPECT_TRUE(run.unexpectedAlerts.empty()) << "first alert: " << run.unexpectedAlerts.front();

    const PrintJobsPtr history = LoadJobHistory(kModel, kProductFolderStratoline);
    ASSERT_NE(history, nullptr) << "the closing saved the history";
    ASSERT_EQ(history->entries.size(), 1u);
    EXPECT_EQ(history->entries.front().FileNameString, "caf\uFFFD.tif");
    EXPECT_EQ(history->entries.front().PrintFinish, journey::kFinished);
    EXPECT_NE(LoadFavorite(kModel, kProductFolderStratoline), nullptr);
}

}  // namespace
