// An application with one pattern document behind the executor, and the descriptors of the
// events the layout plug-in plays, built as the plug-in builds them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "document_executor.h"
#include "document_fixtures.h"

namespace layouthost::testing {

// Gives tests an application, an identifier registry and an executor wired to both, with short
// calls that build a descriptor, play it and return the executor's code. Tests look at the model
// directly through `application` and reach it as a plug-in would through the played events.
// Nothing is open at the start, so a test that edits a document opens one first.
inline constexpr HostTypeID kNull = fourCC("null");
inline constexpr HostTypeID kTo = fourCC("T   ");
inline constexpr HostTypeID kLayer = fourCC("Lyr ");
inline constexpr HostTypeID kPixels = fourCC("#Pxl");

inline Reference targetOf(HostTypeID classID) {
    return Reference().putEnumerated(classID, fourCC("Ordn"), fourCC("Trgt"));
}

// The edges are passed on unchanged, so right and bottom stay one past the last pixel: {0, 0, 1,
// 1} is a single pixel.
inline Descriptor rectangleOf(const PixelRect& rect) {
    Descriptor edges;
    edges.putUnitFloat(fourCC("Top "), kPixels, rect.top)
        .putUnitFloat(fourCC("Left"), kPixels, rect.left)
        .putUnitFloat(fourCC("Btom"), kPixels, rect.bottom)
        .putUnitFloat(fourCC("Rght"), kPixels, rect.right);
    return edges;
}

inline Descriptor offsetOf(double dx, double dy) {
    Descriptor offset;
    offset.putUnitFloat(fourCC("Hrzn"), kPixels, dx).putUnitFloat(fourCC("Vrtc"), kPixels, dy);
    return offset;
}

// GoogleTest builds a new instance for each test, so documents, preferences and registered
// identifiers do not carry over.
class ExecutorTest : public ::testing::Test {
  protected:
    ExecutorTest() : executor(application, registry) {}

    // Tests hold on to the returned reference while further documents open, as the duplicate test
    // does with its source.
    Document& openPattern(int width, int height, const std::string& title = "pattern") {
        return application.open(title, width, height, patternPixels(width, height));
    }
    // Asks the same registry the executor was given, so that both sides use one number for a
    // string.
    HostTypeID id(const char* stringID) { return registry.typeID(stringID); }

    HostError play(const char* event, const Descriptor& descriptor) {
        Descriptor result;
        return executor.play(fourCC(event), &descriptor, HOST_DIALOG_SILENT, result);
    }
    // Passes a null descriptor, not an empty one, for events that take no parameters.
    HostError playBare(const char* event) {
        Descriptor result;
        return executor.play(fourCC(event), nullptr, HOST_DIALOG_SILENT, result);
    }
    // A wrong code fails the test without stopping it, and `out` is returned either way.
    Descriptor read(const Reference& reference, HostError expected = kHostOk) {
        Descriptor out;
        EXPECT_EQ(executor.get(reference, out), expected);
        return out;
    }

    // ---- the events as the plug-in plays them ----
    HostError selectRectangle(const PixelRect& rect) {
        Descriptor d;
        d.putReference(kNull, Reference().putProperty(fourCC("Chnl"), fourCC("fsel")))
            .putObject(kTo, fourCC("Rctn"), rectangleOf(rect));
        return play("setd", d);
    }
    HostError deselect() {
        // Names the same target as selectRectangle; the enumerated value in place of a rectangle
        // is what clears the selection.
        Descriptor d;
        d.putReference(kNull, Reference().putProperty(fourCC("Chnl"), fourCC("fsel")))
            .putEnumerated(kTo, fourCC("Ordn"), fourCC("None"));
        return play("setd", d);
    }
    HostError backgroundToLayer(const char* name) {
        Descriptor layer;
        layer.putString(fourCC("Nm  "), name)
            .putEnumerated(fourCC("Md  "), fourCC("BlnM"), fourCC("Nrml"));
        Descriptor d;
        d.putReference(kNull, Reference().putProperty(kLayer, fourCC("Bckg")))
            .putObject(kTo, kLayer, std::move(layer));
        return play("setd", d);
    }
    HostError moveBy(double dx, double dy) {
        Descriptor d;
        d.putReference(kNull, targetOf(kLayer)).putObject(kTo, fourCC("Ofst"), offsetOf(dx, dy));
        return play("move", d);
    }
    HostError flip(const char* axis) {
        Descriptor d;
        d.putReference(kNull, targetOf(kLayer))
            .putEnumerated(fourCC("Axis"), fourCC("Ornt"), fourCC(axis));
        return play("Flip", d);
    }
    HostError canvasSize(double width, double height) {
        Descriptor d;
        d.putUnitFloat(fourCC("Wdth"), kPixels, width)
            .putUnitFloat(fourCC("Hght"), kPixels, height)
            .putEnumerated(fourCC("Hrzn"), fourCC("HrzL"), fourCC("Cntr"))
            .putEnumerated(fourCC("Vrtc"), fourCC("VrtL"), fourCC("Cntr"));
        return play("CnvS", d);
    }
    HostError setForeground(int red, int green, int blue) {
        Descriptor colour;
        colour.putInteger(fourCC("Rd  "), red)
            .putInteger(fourCC("Grn "), green)
            .putInteger(fourCC("Bl  "), blue);
        Descriptor d;
        d.putReference(kNull, Reference().putProperty(fourCC("Clr "), fourCC("FrgC")))
            .putObject(kTo, fourCC("RGBC"), std::move(colour));
        return play("setd", d);
    }

    // The order matters: the executor is constructed from the two members above it, so it must be
    // built after them and destroyed before them.
    Application application;
    StringIDRegistry registry;
    DocumentExecutor executor;
};

}  // namespace layouthost::testing
