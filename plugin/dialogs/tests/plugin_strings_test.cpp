// The plug-in's interface texts: its bundle's table is read once, when the texts are made, and a
// key the table lacks shows as itself.
#include "dialogs/plugin_strings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "cf/property_list.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"

namespace {

class PlugInStringsTable : public ::testing::Test {
  protected:
    void SetUp() override {
        const cf::Value info(cf::Value::Dictionary{{"CFBundleIdentifier", "com.test.texts"}});
        ASSERT_EQ(cf::writePropertyListFile(folder_ / "Info.plist", info), cf::PlistStatus::Ok);
        std::filesystem::create_directories(folder_ / "Resources/en.lproj");
    }

    // Replaces the whole table by one with the single key K; a second call overwrites the first.
    void writeTable(const char* text) {
        const cf::Value table(cf::Value::Dictionary{{"K", text}});
        ASSERT_EQ(
            cf::writePropertyListFile(folder_ / "Resources/en.lproj/Localizable.strings", table),
            cf::PlistStatus::Ok);
    }

    std::shared_ptr<const cf::Bundle> bundle() const { return cf::Bundle::open(folder_.path()); }

    testsupport::TemporaryFolder folder_;
    testsupport::ScopedVariable language_{"LANGUAGE", "en"};
};

TEST_F(PlugInStringsTable, TheTableIsReadOnceWhenTheTextsAreMade) {
    writeTable("first");
    const dialogs::PlugInStrings texts(bundle());
    EXPECT_EQ(texts.text("K"), "first");
    // The older object must keep its text after the file changes. The new object made below reads
    // "second", which proves that the file did change and that no text is carried over between
    // objects.
    writeTable("second");
    EXPECT_EQ(texts.text("K"), "first");
    EXPECT_EQ(dialogs::PlugInStrings(bundle()).text("K"), "second");
}

TEST_F(PlugInStringsTable, AKeyWithoutATextShowsAsItself) {
    writeTable("first");
    EXPECT_EQ(dialogs::PlugInStrings(bundle()).text("Absent"), "Absent");
    // Neither a null bundle nor, below, a bundle without its table is an error; every key asked
    // for then shows as itself.
    EXPECT_EQ(dialogs::PlugInStrings(nullptr).text("K"), "K");
    std::filesystem::remove(folder_ / "Resources/en.lproj/Localizable.strings");
    EXPECT_EQ(dialogs::PlugInStrings(bundle()).text("K"), "K");
}

}  // namespace
