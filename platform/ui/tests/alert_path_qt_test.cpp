// A path in an alert's text, laid out by Qt's own line breaking as an alert's label lays it out,
// at every width from narrow to wide: its lines break only at folder boundaries, never after the
// leading "/" nor inside a folder's name, and it reads as the path it is.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <string>
#include <vector>

#include "support/alert_text.h"
#include "ui/alert_path.h"

namespace {

constexpr char kPath[] = "/root/.config/Stratoline Print Plug-In/SL-2400";
constexpr char kBefore[] = "The print history could not be saved in the folder “";
constexpr char kAfter[] = "”: Read-only file system.";
constexpr int kNarrowest = 60;  // pixels
constexpr int kWidest = 700;

struct LineStart {
    int width;       ///< of the layout, in pixels
    QString before;  ///< the path's text before the line's start
};

// Every start of a line inside `path`, in the sentence laid out at each width.
std::vector<LineStart> lineStartsInPath(const std::string& path) {
    const QString before = QString::fromUtf8(kBefore);
    const QString inPath = QString::fromStdString(path);
    const QString text = before + inPath + QString::fromUtf8(kAfter);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    std::vector<LineStart> starts;
    for (int width = kNarrowest; width <= kWidest; ++width) {
        QTextLayout layout(text, QApplication::font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            const int inside = line.textStart() - static_cast<int>(before.size());
            if (inside > 0 && inside < inPath.size()) {
                starts.push_back({width, inPath.left(inside)});
            }
        }
        layout.endLayout();
    }
    return starts;
}

TEST(AlertPath, APathBreaksOnlyAtAFolderBoundaryAtEveryWidth) {
    const std::vector<LineStart> starts = lineStartsInPath(ui::alertPathText(kPath));
    EXPECT_FALSE(starts.empty()) << "the path is broken at narrow widths";
    for (const LineStart& start : starts) {
        SCOPED_TRACE(start.width);
        const std::string read = testsupport::alertTextAsRead(start.before.toStdString());
        EXPECT_TRUE(read.size() > 1 && read.ends_with('/')) << read;
        EXPECT_TRUE(start.before.endsWith(QChar(0x200B))) << read;
    }
}

// Without the marks, Qt breaks the same path right after its leading "/" at some width: the fault
// the marks mend.
TEST(AlertPath, APlainPathBreaksAfterItsLeadingSlashAtSomeWidth) {
    const std::vector<LineStart> starts = lineStartsInPath(kPath);
    EXPECT_TRUE(std::any_of(starts.begin(), starts.end(),
                            [](const LineStart& start) { return start.before == "/"; }));
}

TEST(AlertPath, AMarkedPathReadsAsThePath) {
    for (const char* path : {"/a b/\xc3\xa9-c/", "relative/name", "/", "", "bad\xff/byte"}) {
        EXPECT_EQ(testsupport::alertTextAsRead(ui::alertPathText(path)), path);
    }
}

}  // namespace
