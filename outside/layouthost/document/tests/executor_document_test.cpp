// The executor on whole documents and the application: duplicate, close, select, the reads of
// documents, layers, history and application, the preference and the exports.
#include <gtest/gtest.h>

#include "document_codes.h"
#include "executor_fixture.h"
#include "export_recorder.h"
#include "support/temporary_folder.h"

namespace layouthost {
namespace {

using testing::ExecutorTest;
using testing::kNull;
using testing::targetOf;

// Plays events at a DocumentExecutor and checks the returned code, the application and the
// documents behind it. Each test starts from a fresh fixture, opens a document where it needs one,
// and builds its descriptors by hand or through the fixture's helpers. Edits such as a canvas
// resize name no document and act on the current one, so the order of plays matters: a duplicate,
// close or select changes what the next event works on. Reads go through the fixture's read, which
// checks the result code itself.
constexpr HostTypeID kDocument = fourCC("Dcmn");
constexpr HostTypeID kApplication = fourCC("capp");

// A null `name` leaves the name key out altogether, so the executor has to make up the title
// itself, as when "first" becomes "first copy".
Descriptor duplicateNamed(const char* name) {
    Descriptor d;
    d.putReference(kNull, Reference().putEnumerated(kDocument, fourCC("Ordn"), fourCC("Frst")));
    if (name != nullptr) {
        d.putString(fourCC("Nm  "), name);
    }
    return d;
}

TEST_F(ExecutorTest, DuplicateMakesACurrentCopyAndCloseReturnsToTheSource) {
    Document& source = openPattern(3, 2, "photo");
    // The source gets a selection so that its absence from the copy, checked below, shows that
    // duplicating drops it.
    selectRectangle({0, 0, 1, 1});
    ASSERT_EQ(play("Dplc", duplicateNamed("photo_GalleryWrap")), kHostOk);
    Document* copy = application.current();
    ASSERT_NE(copy, &source);
    EXPECT_EQ(copy->title, "photo_GalleryWrap");
    EXPECT_NE(copy->id, source.id);
    EXPECT_FALSE(copy->hasSelection());
    EXPECT_EQ(copy->composite(kWhite), source.composite(kWhite));

    // Both edits reach the copy because it is current. Its canvas grows to 5 x 4 while the source
    // must keep its width of 3, which shows that the two share no state.
    ASSERT_EQ(playBare("FltI"), kHostOk);
    ASSERT_EQ(canvasSize(5, 4), kHostOk);
    EXPECT_EQ(source.width, 3) << "the source is untouched";

    Descriptor close;
    close.putEnumerated(fourCC("Svng"), fourCC("YsN "), fourCC("N   "));
    // Closing the copy makes the source current again, and the next close removes the source too.
    // After that there is no document left, so close and duplicate both answer
    // kHostErrorUnavailable.
    ASSERT_EQ(play("Cls ", close), kHostOk);
    EXPECT_EQ(application.current(), &source);
    ASSERT_EQ(play("Cls ", close), kHostOk);
    EXPECT_EQ(play("Cls ", close), kHostErrorUnavailable);
    EXPECT_EQ(play("Dplc", duplicateNamed(nullptr)), kHostErrorUnavailable);
}

TEST_F(ExecutorTest, DuplicateWithoutANameAddsCopyAndSelectByIdentifierBringsADocumentForward) {
    Document& first = openPattern(2, 2, "first");
    ASSERT_EQ(play("Dplc", duplicateNamed(nullptr)), kHostOk);
    EXPECT_EQ(application.current()->title, "first copy");

    Descriptor select;
    // The copy is current at this point, so selecting by identifier has to find a document that is
    // open but not in front.
    select.putReference(kNull, Reference().putIdentifier(kDocument, first.id));
    ASSERT_EQ(play("slct", select), kHostOk);
    EXPECT_EQ(application.current()->id, first.id);
    Descriptor missing;
    // No open document has the identifier 99. The answer is "no such object", unlike the
    // "unavailable" given when nothing is open.
    missing.putReference(kNull, Reference().putIdentifier(kDocument, 99));
    EXPECT_EQ(play("slct", missing), kHostErrorNoSuchObject);
}

TEST_F(ExecutorTest, ReadsTheCurrentDocument) {
    Document& document = openPattern(6, 4, "photo");
    // These values are written straight into the model, so the read has to fetch them from the
    // document as it stands now.
    document.resolution = 300.0;
    document.mode = kModeGrey;
    document.depth = 16;
    // The local variable hides the fixture's method of the same name, so the call needs `this->`.
    const Descriptor read = this->read(targetOf(kDocument));
    EXPECT_EQ(*read.string(fourCC("Ttl ")), "photo");
    EXPECT_EQ(*read.integer(fourCC("DocI")), document.id);
    EXPECT_EQ(*read.enumerated(fourCC("Md  ")), (Enumerated{fourCC("ClrS"), kModeGrey}));
    EXPECT_EQ(*read.unitFloat(fourCC("Wdth")), (UnitFloat{fourCC("#Pxl"), 6.0}));
    EXPECT_EQ(*read.unitFloat(fourCC("Hght")), (UnitFloat{fourCC("#Pxl"), 4.0}));
    EXPECT_EQ(*read.unitFloat(fourCC("Rslt")), (UnitFloat{fourCC("#Rsl"), 300.0}));
    EXPECT_EQ(*read.integer(fourCC("Dpth")), 16);
    EXPECT_EQ(*read.integer(fourCC("NmbO")), 1);
    EXPECT_EQ(*read.integer(fourCC("NmbL")), 1);
    EXPECT_EQ(read.enumerated(id("manage"))->value, fourCC("None"));
    // The profile key is left out of the read until the document has a profile; callers must test
    // for it first.
    EXPECT_FALSE(read.has(id("profile")));

    document.profile = "Gray Gamma 2.2";
    EXPECT_EQ(*this->read(targetOf(kDocument)).string(id("profile")), "Gray Gamma 2.2");
}

TEST_F(ExecutorTest, ALayerReadGivesTheBoundsOfItsVisiblePixels) {
    Document& document = openPattern(8, 8);
    Layer layer = Layer::filled("Front", document.newLayerId(), {1, 1, 7, 6}, kTransparent);
    // Two visible pixels lie in an otherwise transparent layer that spans (1, 1) to (7, 6), and an
    // alpha of 1 is enough to count. The edges come out as left 2, top 3, right 5 + 1 = 6 and
    // bottom 4 + 1 = 5, because right and bottom lie one past the last pixel.
    layer.at(2, 3) = {9, 9, 9, 1};
    layer.at(5, 4) = {9, 9, 9, 255};
    document.addAboveTarget(layer);

    const Descriptor read = this->read(targetOf(testing::kLayer));
    EXPECT_EQ(*read.string(fourCC("Nm  ")), "Front");
    EXPECT_FALSE(*read.boolean(fourCC("Bckg")));
    EXPECT_TRUE(read.has(fourCC("PrsT")));
    const Object* bounds = read.object(id("bounds"));
    ASSERT_NE(bounds, nullptr);
    EXPECT_EQ(*bounds->descriptor.unitFloat(fourCC("Top ")), (UnitFloat{fourCC("#Pxl"), 3}));
    EXPECT_EQ(*bounds->descriptor.unitFloat(fourCC("Left")), (UnitFloat{fourCC("#Pxl"), 2}));
    EXPECT_EQ(*bounds->descriptor.unitFloat(fourCC("Btom")), (UnitFloat{fourCC("#Pxl"), 5}));
    EXPECT_EQ(*bounds->descriptor.unitFloat(fourCC("Rght")), (UnitFloat{fourCC("#Pxl"), 6}));

    // Retargets the read to the background layer, whose answer must lack the PrsT key that the
    // layer above it has.
    document.target = 0;
    const Descriptor background = this->read(targetOf(testing::kLayer));
    EXPECT_TRUE(*background.boolean(fourCC("Bckg")));
    EXPECT_FALSE(background.has(fourCC("PrsT")));
}

TEST_F(ExecutorTest, ReadsWithoutADocumentFindNoObject) {
    // The expected code goes into the fixture's read, which checks it, so the returned descriptor
    // is ignored. With no document open a read answers "no such object", while a played event
    // answers "unavailable".
    read(targetOf(kDocument), kHostErrorNoSuchObject);
    read(targetOf(testing::kLayer), kHostErrorNoSuchObject);
    read(targetOf(fourCC("HstS")), kHostErrorNoSuchObject);
    EXPECT_EQ(playBare("FltI"), kHostErrorUnavailable);
}

TEST_F(ExecutorTest, ThePreferenceIsReadAsOnePropertyAndSet) {
    Reference property;
    // The property comes first and the object that holds it second. The same reference serves the
    // read here and the set further down.
    property.putProperty(fourCC("Prpr"), id("interfacePrefs"))
        .putEnumerated(kApplication, fourCC("Ordn"), fourCC("Trgt"));
    Descriptor read = this->read(property);
    ASSERT_EQ(read.entries().size(), 1u) << "only the property asked for";
    EXPECT_TRUE(*read.object(id("interfacePrefs"))->descriptor.boolean(id("openNewDocsAsTabs")));

    Descriptor off;
    off.putBoolean(id("openNewDocsAsTabs"), false);
    Descriptor set;
    // The new value travels as an object that holds just the flag to change, in the same shape in
    // which the read returned it.
    set.putReference(kNull, property).putObject(testing::kTo, id("interfacePrefs"), off);
    ASSERT_EQ(play("setd", set), kHostOk);
    EXPECT_FALSE(application.openNewDocsAsTabs);

    Reference missing;
    // The application exists but has no such property, so the code is "no such key" and not "no
    // such object".
    missing.putProperty(fourCC("Prpr"), fourCC("Xyzw"))
        .putEnumerated(kApplication, fourCC("Ordn"), fourCC("Trgt"));
    this->read(missing, kHostErrorNoSuchKey);
}

TEST_F(ExecutorTest, TheForegroundColourIsSetAndReadAsIntegers) {
    ASSERT_EQ(setForeground(12, 200, 255), kHostOk);
    EXPECT_EQ(application.foreground, (Rgba{12, 200, 255, kOpaque}));
    // The reference names no property, so one read returns the colour and the version together.
    const Descriptor read = this->read(targetOf(kApplication));
    const Object* colour = read.object(fourCC("FrgC"));
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(*colour->descriptor.integer(fourCC("Rd  ")), 12);
    EXPECT_EQ(*colour->descriptor.integer(fourCC("Grn ")), 200);
    EXPECT_EQ(*colour->descriptor.integer(fourCC("Bl  ")), 255);
    const Object* version = read.object(fourCC("HstV"));
    EXPECT_EQ(*version->descriptor.integer(fourCC("VrsM")), 12);
    EXPECT_EQ(*version->descriptor.integer(fourCC("VrsN")), 1);
}

TEST_F(ExecutorTest, HistoryStatesAndSnapshotsAsTheBuilderTrimsThem) {
    openPattern(4, 4);
    ASSERT_EQ(play("Dplc", duplicateNamed("canvas")), kHostOk);
    ASSERT_EQ(playBare("FltI"), kHostOk);
    ASSERT_EQ(canvasSize(6, 6), kHostOk);
    // Kept from before the trimming, to show at the end that deleting states and snapshots leaves
    // the pixels alone.
    const std::vector<Rgba> finished = application.current()->composite(kWhite);
    const Reference history = targetOf(fourCC("HstS"));
    // The copy starts with one state and the two events add one each: 1 + 2 = 3.
    EXPECT_EQ(*read(history).integer(fourCC("Cnt ")), 3);

    Descriptor snapshot;
    snapshot.putReference(kNull, Reference().putClass(fourCC("SnpS")))
        .putReference(fourCC("From"), Reference().putProperty(fourCC("HstS"), fourCC("CrnH")))
        .putString(fourCC("Nm  "), "canvas Data")
        .putEnumerated(fourCC("Usng"), fourCC("HstS"), fourCC("FllD"));
    ASSERT_EQ(play("Mk  ", snapshot), kHostOk);
    Descriptor select;
    // None of the plays above made this snapshot by name; the copy already has one under its own
    // title, "canvas".
    select.putReference(kNull, Reference().putName(fourCC("SnpS"), "canvas"));
    ASSERT_EQ(play("slct", select), kHostOk);
    Descriptor deleteCurrent;
    deleteCurrent.putReference(kNull, Reference().putProperty(fourCC("HstS"), fourCC("CrnH")));
    // With a snapshot selected, this delete removes the snapshot and no state. That is why three
    // deletes succeed although the count falls just from 3 to 1, and why "canvas Data" alone
    // remains.
    ASSERT_EQ(play("Dlt ", deleteCurrent), kHostOk);
    Descriptor last;
    last.putReference(kNull,
                      Reference().putEnumerated(fourCC("HstS"), fourCC("Ordn"), fourCC("Lst ")));
    // Makes a state current again, so the next two deletes take states, from 3 to 2 to 1. The last
    // state cannot be deleted.
    ASSERT_EQ(play("slct", last), kHostOk);
    ASSERT_EQ(play("Dlt ", deleteCurrent), kHostOk);
    ASSERT_EQ(play("Dlt ", deleteCurrent), kHostOk);
    EXPECT_EQ(play("Dlt ", deleteCurrent), kHostErrorUnavailable) << "one state is left";
    EXPECT_EQ(*read(history).integer(fourCC("Cnt ")), 1);
    EXPECT_EQ(application.current()->history.snapshots(),
              (std::vector<std::string>{"canvas Data"}));
    EXPECT_EQ(application.current()->composite(kWhite), finished)
        << "history actions never change the pixels";
    Descriptor unknown;
    unknown.putReference(kNull, Reference().putName(fourCC("SnpS"), "none such"));
    EXPECT_EQ(play("slct", unknown), kHostErrorNoSuchObject);
}

TEST_F(ExecutorTest, ExportByMenuTitleRunsTheRegisteredPlugInOnTheCurrentDocument) {
    testsupport::TemporaryFolder folder;
    ExportRecorder recorder(folder.path());
    application.registerExportPlugIn({"File", "Export"}, "Zel SL-7000 Print Plug-In...",
                                     recorder.plugIn());
    Document& document = openPattern(3, 2, "canvas");
    Layer half = Layer::filled("Side", document.newLayerId(), {0, 0, 3, 2}, {0, 0, 200, 0});
    // The one pixel with any cover, at index 1 * 3 + 1 = 4 of the export. Over white, red and
    // green become 255 - 255 * 128 / 255 = 127, and blue becomes 255 - 55 * 128 / 255, about 227.
    half.at(1, 1) = {0, 0, 200, 128};
    document.layers[0] = half;

    Descriptor run;
    run.putString(fourCC("Usng"), "Zel SL-7000 Print Plug-In...");
    Descriptor result;
    // Goes to the executor directly because the fixture's play passes HOST_DIALOG_SILENT, and this
    // run asks for the dialog.
    ASSERT_EQ(executor.play(fourCC("Expr"), &run, HOST_DIALOG_DISPLAY, result), kHostOk);
    ASSERT_EQ(recorder.files().size(), 1u);
    EXPECT_EQ(recorder.titles(), (std::vector<std::string>{"canvas"}));
    int width = 0;
    int height = 0;
    const std::vector<Rgba> written = testing::readRgb(recorder.files()[0], &width, &height);
    ASSERT_EQ(width, 3);
    ASSERT_EQ(height, 2);
    EXPECT_EQ(written[0], kWhite) << "transparent pixels show white";
    EXPECT_EQ(written[4], (Rgba{127, 127, 227, kOpaque})) << "half cover over white";

    // The path given at registration turns into nested menus: Export is the last entry of File,
    // and the plug-in's title is the last entry of Export.
    const MenuItem& file = application.menuBar().submenu[1];
    ASSERT_EQ(file.title, "File");
    EXPECT_EQ(file.submenu.back().title, "Export");
    EXPECT_EQ(file.submenu.back().submenu.back().title, "Zel SL-7000 Print Plug-In...");

    Descriptor unknown;
    unknown.putString(fourCC("Usng"), "Other Plug-In...");
    EXPECT_EQ(play("Expr", unknown), kHostErrorNoSuchObject);
}

// `optionsClass` comes from the caller because the fixture's registry hands out that identifier
// and a free function cannot reach it. `format` is a four-character code, padded with a space
// where needed, as in "PNG ".
Descriptor saveForWeb(HostTypeID optionsClass, const std::string& path, const char* format) {
    Descriptor options;
    options.putEnumerated(fourCC("Op  "), fourCC("SWOp"), fourCC("OpSa"))
        .putEnumerated(fourCC("Fmt "), fourCC("IRFm"), fourCC(format))
        .putInteger(fourCC("Qlty"), 55)
        .putBoolean(fourCC("Mtt "), true)
        .putInteger(fourCC("MttR"), 255)
        .putInteger(fourCC("MttG"), 255)
        .putInteger(fourCC("MttB"), 255)
        .putAlias(fourCC("In  "), path);
    Descriptor d;
    d.putObject(fourCC("Usng"), optionsClass, std::move(options));
    return d;
}

TEST_F(ExecutorTest, SaveForWebWritesAJpegOfTheCompositeOverTheMatte) {
    testsupport::TemporaryFolder folder;
    // The left half transparent (the matte shows), the right half one colour; the halves meet
    // at a block edge of the coder.
    constexpr Rgba kColour{200, 40, 90, kOpaque};
    std::vector<Rgba> pixels(32 * 16, kColour);
    for (int y = 0; y < 16; ++y) {
        std::fill_n(pixels.begin() + y * 32, 16, kTransparent);
    }
    application.open("halves", 32, 16, pixels);
    const std::string jpeg = (folder / "preview.jpg").string();
    ASSERT_EQ(play("Expr", saveForWeb(id("SaveForWeb"), jpeg, "JPEG")), kHostOk);
    // An independent decoder turns the JPEG into an 8-bit RGB PNG, the one form that readRgb
    // accepts.
    ASSERT_TRUE(testing::imageMagick(jpeg, "", folder / "decoded.png"));
    int width = 0;
    int height = 0;
    const std::vector<Rgba> decoded = testing::readRgb(folder / "decoded.png", &width, &height);
    ASSERT_EQ(width, 32);
    ASSERT_EQ(height, 16);
    constexpr int kJpegTolerance = 8;
    // The samples at (4, 4) and (28, 12) lie well inside their halves, away from the edge at x =
    // 16 where the coder may blur the two colours.
    EXPECT_LE(testing::largestDifference({decoded[4 * 32 + 4]}, {kWhite}), kJpegTolerance);
    EXPECT_LE(testing::largestDifference({decoded[12 * 32 + 28]}, {kColour}), kJpegTolerance);

    EXPECT_EQ(play("Expr", saveForWeb(id("SaveForWeb"), jpeg, "PNG ")), kHostErrorNotSupported);
    // The folder "none" was never made, so the format is accepted but the file cannot be written.
    EXPECT_EQ(play("Expr", saveForWeb(id("SaveForWeb"), (folder / "none/x.jpg").string(), "JPEG")),
              kHostErrorWriteFailed);
}

TEST_F(ExecutorTest, UnknownEventsAndFormsChangeNothing) {
    openPattern(2, 2);
    EXPECT_EQ(playBare("Xyzw"), kHostErrorNotSupported);
    Descriptor textLayer;
    // The event itself is known, since the history test makes a snapshot with it; it is the class
    // that is refused here.
    textLayer.putReference(kNull, Reference().putClass(fourCC("TxLr")));
    EXPECT_EQ(play("Mk  ", textLayer), kHostErrorNotSupported);
    Descriptor convert;
    convert.putClass(testing::kTo, fourCC("LbCM"));
    EXPECT_EQ(play("CnvM", convert), kHostErrorNotSupported);
    // The count is still that of a newly opened document, so a refused event must not record a
    // history state.
    EXPECT_EQ(application.current()->history.stateCount(), 1u);
}

}  // namespace
}  // namespace layouthost
