// The favourite name and comment dialogs through the scripted port: the fields they start with,
// the names they refuse (blank, holding characters that show as none, too long or unconvertible in
// the region's encoding, the default favourite's, an existing one the user does not replace), the
// comments' 255-byte budget, and Cancel, which leaves the caller's entry as it was. The names'
// lengths in the region's encoding come from Python's codecs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "custom_paper_names.h"
#include "scripted_port.h"
#include "subdialogs/add_favorite.h"
#include "subdialogs/comment_edit.h"
#include "support/scoped_variable.h"
#include "window_names.h"

namespace {

using dialogs_test::ScriptedPort;
using dialogs_test::TableStrings;
using subdialogs::kAddFavorite;
using subdialogs::kCommentEdit;
using Strings = std::vector<std::string>;
using subdialogs_test::kMainWindow;
using subdialogs_test::kNameDialog;

constexpr char kCommentDialog[] = "PLICommentEdit";
constexpr char kDefaultName[] = "Standard settings";
constexpr char kIdeographicSpace[] = "\xE3\x80\x80";
constexpr char kKanji[] = "\xE5\x86\x99";  // 写: two bytes in Shift JIS, none in Mac Roman

class SmallDialogs : public testing::Test {
  protected:
    SmallDialogs() {
        for (const char* layout : {kMainWindow, kNameDialog, kCommentDialog}) {
            port.layouts.insert(layout);
        }
        port.loadWindow(kMainWindow);
        port.key = kMainWindow;
        favorites.entries.resize(3);
        favorites.entries[0].NameString = "Matte 24";
        favorites.entries[2].NameString = "Gallery A3";  // the entry between has no name
        print.NameString = "17";
        print.FileNameString = "harbour.tif";
        print.DateString = "2024/03/05 14:07";
        print.CommentString = "first proof";
        print.listNumber = 4;
        print.settings.emplace();
        print.settings->Copies = 2;
    }

    /// Runs the favourite name dialog over `print`; the user types `name` (and `comment`) and
    /// presses OK, then Cancel when the dialog is still open. Its answer.
    std::int32_t nameRun(const std::string& name, const std::string& comment = "first proof",
                         bool withFavorites = true) {
        port.userDuringModalRun = [=, this] {
            port.runPosted();
            port.key = kNameDialog;
            control(kAddFavorite::kNameField).text = name;
            control(kAddFavorite::kCommentField).text = comment;
            port.click(kNameDialog, subdialogs::kOkButton);
            if (!stopped(kNameDialog)) {
                port.click(kNameDialog, subdialogs::kCancelButton);
            }
        };
        port.log.clear();
        port.alerts.clear();
        kAddFavorite dialog(port);
        return dialog.show(strings, withFavorites ? &favorites : nullptr, &print);
    }
    ScriptedPort::Control& control(const char* name) { return port.control(kNameDialog, name); }
    bool stopped(const char* window) const {
        return std::count(port.log.begin(), port.log.end(), "stopModal " + std::string(window)) > 0;
    }
    Strings alertMessages() const {
        Strings messages;
        for (const ui::Alert& alert : port.alerts) {
            messages.push_back(alert.message);
        }
        return messages;
    }

    ScriptedPort port;
    TableStrings strings{{"STEXT_PRESET_DEFAULT", kDefaultName}};
    PrintJobs favorites;
    SetDataList print;
};

TEST_F(SmallDialogs, TheNameDialogShowsThePrintAndTakesTheNameAndComment) {
    std::string shownName, shownFile, shownDate, shownComment;
    port.userDuringModalRun = [&] {
        port.runPosted();
        shownName = control(kAddFavorite::kNameField).text;
        shownFile = control(kAddFavorite::kFileNameField).text;
        shownDate = control(kAddFavorite::kDateTimeField).text;
        shownComment = control(kAddFavorite::kCommentField).text;
        control(kAddFavorite::kNameField).text = "Harbour";
        control(kAddFavorite::kFileNameField).text = "ignored.tif";  // shown, never read back
        control(kAddFavorite::kCommentField).text = "";
        port.click(kNameDialog, subdialogs::kOkButton);
    };
    kAddFavorite dialog(port);
    ASSERT_EQ(dialog.show(strings, &favorites, &print), kAddFavorite::kEndAdd);
    EXPECT_EQ(shownName, "17");
    EXPECT_EQ(shownFile, "harbour.tif");
    EXPECT_EQ(shownDate, "2024/03/05 14:07");
    EXPECT_EQ(shownComment, "first proof");
    EXPECT_EQ(port.windows[kNameDialog].title, "STEXT_ADDFAVORITE_CAP");
    EXPECT_EQ(control(kAddFavorite::kDateTimeTitle).text, "STEXT_DATETIME_TITLE");
    EXPECT_EQ(print.NameString, "Harbour");
    EXPECT_EQ(print.CommentString, "");  // an emptied comment is stored empty
    EXPECT_EQ(print.FileNameString, "harbour.tif");
    EXPECT_EQ(print.listNumber, 4);
    EXPECT_EQ(print.settings->Copies, 2);
    EXPECT_TRUE(port.alerts.empty());
}

TEST_F(SmallDialogs, NamesTheDialogRefuses) {
    struct Case {
        std::string name;
        const char* message;
    };
    const Case cases[] = {
        {"", "MESS_MSG_INPUT_NAME"},
        {"   ", "MESS_MSG_INPUT_NAME"},
        {std::string(kIdeographicSpace) + kIdeographicSpace, "MESS_MSG_INPUT_NAME"},
        {std::string(" ") + kIdeographicSpace + " ", "MESS_MSG_INPUT_NAME"},
        {kDefaultName, "MESS_MSG_EXIST_SAME_NAME_FAV_DEFAULT"},
        {kKanji, "MESS_MSG_INPUT_NAME"},  // Mac Roman cannot hold it
        {std::string(64, 'a'), "MESS_INPUTTEXT_LONG_ERR"},
        // Characters that show as none: a pasted control character, a tab, a line break.
        {"Matte\x01 24", "MESS_MSG_INPUT_NAME"},
        {"Matte\t24", "MESS_MSG_INPUT_NAME"},
        {"Matte 24\n", "MESS_MSG_INPUT_NAME"},
        {"Matte\x7F", "MESS_MSG_INPUT_NAME"},
        // A right-to-left override turns the names after it around.
        {"\xE2\x80\xAE"
         "42 etaM",
         "MESS_MSG_INPUT_NAME"},
    };
    const testsupport::ScopedVariable language("LANGUAGE", nullptr);
    const testsupport::ScopedVariable locale("LC_ALL", "en_US.UTF-8");
    const SetDataList before = print;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int selections = control(kAddFavorite::kNameField).selections;
        EXPECT_EQ(nameRun(c.name), kAddFavorite::kEndCancelled);
        EXPECT_EQ(alertMessages(), Strings{c.message});
        EXPECT_EQ(port.alerts[0].style, ui::AlertStyle::critical);
        // Selected as the dialog opens, and again with the refusal.
        EXPECT_EQ(control(kAddFavorite::kNameField).selections, selections + 2);
        EXPECT_EQ(print, before);
    }
    // One visible character among blanks is a name, also among ideographic spaces where the
    // region's encoding holds them.
    EXPECT_EQ(nameRun(" a "), kAddFavorite::kEndAdd);
    EXPECT_EQ(print.NameString, " a ");
    const testsupport::ScopedVariable japanese("LC_ALL", "ja_JP.UTF-8");
    const std::string spaced = std::string(kIdeographicSpace) + "a" + kIdeographicSpace;
    EXPECT_EQ(nameRun(spaced), kAddFavorite::kEndAdd);
    EXPECT_EQ(print.NameString, spaced);
}

TEST_F(SmallDialogs, NamesAreMeasuredInTheRegionsEncoding) {
    ASSERT_EQ(kCountedNames[2].regionBytes, 62);  // 31 double-byte characters
    ASSERT_EQ(kCountedNames[3].regionBytes, 64);  // 32
    for (const CountedName& c : kCountedNames) {
        SCOPED_TRACE(testing::Message() << c.language << " " << c.regionBytes.value_or(-1));
        const testsupport::ScopedVariable language("LANGUAGE", nullptr);
        const testsupport::ScopedVariable locale("LC_ALL", c.language);
        const std::int32_t end = nameRun(c.utf8);
        if (!c.regionBytes) {
            EXPECT_EQ(alertMessages(), Strings{"MESS_MSG_INPUT_NAME"});
            EXPECT_EQ(end, kAddFavorite::kEndCancelled);
        } else if (*c.regionBytes > subdialogs::kFavoriteNameBytes) {
            EXPECT_EQ(alertMessages(), Strings{"MESS_INPUTTEXT_LONG_ERR"});
            EXPECT_EQ(end, kAddFavorite::kEndCancelled);
        } else {
            EXPECT_TRUE(port.alerts.empty());
            EXPECT_EQ(end, kAddFavorite::kEndAdd);
            EXPECT_EQ(print.NameString, c.utf8);
        }
    }
}

TEST_F(SmallDialogs, AnExistingNameIsReplacedOnlyWhenTheUserAgrees) {
    port.alertResponses = {ui::kAlertSecondButtonReturn};
    const SetDataList before = print;
    EXPECT_EQ(nameRun("Gallery A3"), kAddFavorite::kEndCancelled);
    EXPECT_EQ(alertMessages(), Strings{"MESS_MSG_EXIST_SAME_NAME_FAV"});
    EXPECT_EQ(port.alerts[0].style, ui::AlertStyle::question);
    EXPECT_EQ(port.alerts[0].buttons, (Strings{"STEXT_REPLACE_BUTTON", "STEXT_CANCEL_BUTTON"}));
    EXPECT_EQ(print, before);

    EXPECT_EQ(nameRun("Gallery A3"), kAddFavorite::kEndReplace);
    EXPECT_EQ(print.NameString, "Gallery A3");
    // Names differ by case; the entry without a name matches nothing.
    EXPECT_EQ(nameRun("gallery a3"), kAddFavorite::kEndAdd);
    EXPECT_TRUE(port.alerts.empty());
}

TEST_F(SmallDialogs, CommentsHaveA255ByteBudgetInBothDialogs) {
    const testsupport::ScopedVariable language("LANGUAGE", nullptr);
    const testsupport::ScopedVariable locale("LC_ALL", "en_US.UTF-8");
    struct Case {
        std::string comment;
        bool taken;
        std::string kept;  ///< what the dialog reads of it
    };
    const Case cases[] = {
        {std::string(255, 'c'), true, std::string(255, 'c')},
        {std::string(256, 'c'), false, std::string(256, 'c')},
        {"", true, ""},
        {kKanji, true, kKanji},  // a comment Mac Roman cannot hold is taken as it is
        // Pasted control characters read as their pictures, as the history keeps them.
        {"Proof\x07run\tone\x1B", true, "Proof\u2407run\tone\u241B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comment.size());
        // The favourite name dialog.
        const int selections = control(kAddFavorite::kCommentField).selections;
        const std::int32_t end = nameRun("Harbour", c.comment);
        EXPECT_EQ(end, c.taken ? kAddFavorite::kEndAdd : kAddFavorite::kEndCancelled);
        EXPECT_EQ(alertMessages(), c.taken ? Strings{} : Strings{"MESS_INPUTTEXT_LONG_ERR"});
        EXPECT_EQ(control(kAddFavorite::kCommentField).selections, selections + (c.taken ? 0 : 1));
        if (c.taken) {
            EXPECT_EQ(print.CommentString, c.kept);
        }

        // The caption's comment dialog.
        port.alerts.clear();
        port.log.clear();
        port.userDuringModalRun = [&] {
            port.runPosted();
            port.control(kCommentDialog, kCommentEdit::kEditField).text = c.comment;
            port.click(kCommentDialog, subdialogs::kOkButton);
            if (!stopped(kCommentDialog)) {
                port.click(kCommentDialog, subdialogs::kCancelButton);
            }
        };
        kCommentEdit dialog(port);
        EXPECT_EQ(dialog.show(strings, "before"), c.taken ? 1 : 0);
        EXPECT_EQ(alertMessages(), c.taken ? Strings{} : Strings{"MESS_INPUTTEXT_LONG_ERR"});
        EXPECT_EQ(dialog.getComment(), c.kept);
    }
}

TEST_F(SmallDialogs, TheCommentDialogShowsTheCommentAndCancelAnswers0) {
    std::string shown;
    port.userDuringModalRun = [&] {
        port.runPosted();
        shown = port.control(kCommentDialog, kCommentEdit::kEditField).text;
        port.click(kCommentDialog, subdialogs::kCancelButton);
    };
    kCommentEdit dialog(port);
    EXPECT_EQ(dialog.show(strings, "Harbour at dawn"), 0);
    EXPECT_EQ(shown, "Harbour at dawn");
    EXPECT_EQ(port.windows[kCommentDialog].title, "STEXT_COMMENT_EDIT_CAP");
    EXPECT_EQ(port.control(kCommentDialog, kCommentEdit::kEditTitle).text,
              "STEXT_COMMENT_EDIT_TITLE");

    kCommentEdit empty(port);
    EXPECT_EQ(empty.show(strings, std::nullopt), 0);
    EXPECT_EQ(shown, "");
}

TEST_F(SmallDialogs, CancelLeavesTheEntryAsItWas) {
    const SetDataList before = print;
    port.userDuringModalRun = [&] {
        port.runPosted();
        control(kAddFavorite::kNameField).text = "Harbour";
        port.click(kNameDialog, subdialogs::kCancelButton);
    };
    kAddFavorite dialog(port);
    EXPECT_EQ(dialog.show(strings, &favorites, &print), kAddFavorite::kEndCancelled);
    EXPECT_EQ(print, before);
    // Without a list of favourites no name is taken as another's.
    EXPECT_EQ(nameRun("Gallery A3", "first proof", false), kAddFavorite::kEndAdd);
}

}  // namespace
