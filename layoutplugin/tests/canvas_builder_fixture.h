// The canvas builder against the recording host: a canvas layout record for each of the dialog's
// seven edge types, the host objects the builder reads (the tabs preference, the foreground colour,
// the image layer's bounds, the history), a wait window that cancels at a chosen turn, and an
// executor that keeps every played event for the tests that look at values.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "actions/unit_conversion.h"
#include "builder/canvas_builder.h"
#include "builder/layout_tools.h"
#include "host_objects_fixture.h"
#include "layouthost/descriptor.h"
#include "layouthost/event_executor.h"
#include "scripted_session.h"

namespace layout::testing_builder {

using layouthost::Descriptor;
using layouthost::fourCC;

// The dialog's edge types, in the order of its menu.
enum class EdgeType {
    ImageWrap,
    ImageWrapBlurred,
    MirrorWrap,
    MirrorWrapBlurred,
    White,
    Black,
    SolidColour
};

inline const char* edgeTypeName(EdgeType type) {
    switch (type) {
        case EdgeType::ImageWrap:
            return "image_wrap";
        case EdgeType::ImageWrapBlurred:
            return "image_wrap_blurred";
        case EdgeType::MirrorWrap:
            return "mirror_wrap";
        case EdgeType::MirrorWrapBlurred:
            return "mirror_wrap_blurred";
        case EdgeType::White:
            return "white";
        case EdgeType::Black:
            return "black";
        case EdgeType::SolidColour:
            return "solid_colour";
    }
    return "unknown";
}

inline constexpr EdgeType kEdgeTypes[] = {EdgeType::ImageWrap,  EdgeType::ImageWrapBlurred,
                                          EdgeType::MirrorWrap, EdgeType::MirrorWrapBlurred,
                                          EdgeType::White,      EdgeType::Black,
                                          EdgeType::SolidColour};

// The chosen colour of the solid-colour edge.
inline constexpr int32_t kChosenRed = 30;
inline constexpr int32_t kChosenGreen = 120;
inline constexpr int32_t kChosenBlue = 200;

// A canvas in pixels at a resolution, as the dialog fills the record.
struct CanvasChoice {
    double resolution = 300;
    double frontWidth = 600;  // pixels
    double frontHeight = 400;
    double thickness = 225;  // 19.05 mm at 300 ppi
    double bleed = 59;       // 5 mm at 300 ppi
    double sourceWidth = 1200;
    double sourceHeight = 900;
    double offsetH = 0;
    double offsetV = -25;
    bool fit = true;
    bool marks = false;
    uint32_t unit = kUnitPixels;
};

// The record as the dialog makes it for an edge type.
inline CRE_CanvasLayoutStr canvasLayout(EdgeType type, const CanvasChoice& choice) {
    CRE_CanvasLayoutStr layout{};
    std::strncpy(layout.newDocInfo.newDocName, "Harbour_GalleryWrap",
                 sizeof layout.newDocInfo.newDocName - 1);
    layout.newDocInfo.ColorSpace = fourCC("null");
    layout.newDocInfo.SizeUnit = choice.unit;
    layout.newDocInfo.WidthSize = choice.frontWidth;
    layout.newDocInfo.HeightSize = choice.frontHeight;
    layout.newDocInfo.dpi = choice.resolution;
    layout.newDocInfo.BGenum = fourCC("BckC");
    layout.newDocInfo.BG_R = kChosenRed;
    layout.newDocInfo.BG_G = kChosenGreen;
    layout.newDocInfo.BG_B = kChosenBlue;
    layout.srcDocInfo.Width = choice.sourceWidth;
    layout.srcDocInfo.Height = choice.sourceHeight;
    layout.srcDocInfo.sizeUnit = kUnitPixels;
    layout.srcDocInfo.Resolution = choice.resolution;
    layout.FitCanvasSize = choice.fit;
    layout.RegisterMark = choice.marks;
    layout.cvBleed = choice.bleed;
    layout.cvThickness = choice.thickness;
    layout.ImgLyaoutCosH = choice.offsetH;
    layout.ImgLyaoutCosV = choice.offsetV;
    layout.sizeUnit = choice.unit;
    const double blur = MathGaussianBlur(choice.resolution);
    switch (type) {
        case EdgeType::ImageWrap:
        case EdgeType::ImageWrapBlurred:
            layout.LayoutSelect = kLayoutImageWrap;
            layout.GaussianPix = type == EdgeType::ImageWrapBlurred ? blur : 0;
            break;
        case EdgeType::MirrorWrap:
        case EdgeType::MirrorWrapBlurred:
            layout.LayoutSelect = kLayoutMirrorWrap;
            layout.GaussianPix = type == EdgeType::MirrorWrapBlurred ? blur : 0;
            break;
        case EdgeType::White:
            layout.LayoutSelect = kLayoutColorEdge;
            layout.newDocInfo.BG_R = layout.newDocInfo.BG_G = layout.newDocInfo.BG_B = 255;
            break;
        case EdgeType::Black:
            layout.LayoutSelect = kLayoutColorEdge;
            layout.FillColor = true;
            layout.newDocInfo.BG_R = layout.newDocInfo.BG_G = layout.newDocInfo.BG_B = 0;
            break;
        case EdgeType::SolidColour:
            layout.LayoutSelect = kLayoutColorEdge;
            layout.FillColor = true;
            break;
    }
    return layout;
}

inline double sideDepth(const CanvasChoice& choice) {
    return choice.thickness + choice.bleed;
}

// Layer bounds in pixels.
struct Bounds {
    double top, left, bottom, right;
};

// The bounds the image layer has once the canvas grew by the sides: the whole canvas for the
// image wrap (the image was scaled to cover the sides too), the front face otherwise.
inline Bounds imageLayerBounds(EdgeType type, const CanvasChoice& choice) {
    const double d = sideDepth(choice);
    if (type == EdgeType::ImageWrap || type == EdgeType::ImageWrapBlurred) {
        return {0, 0, choice.frontHeight + 2 * d, choice.frontWidth + 2 * d};
    }
    return {d, d, d + choice.frontHeight, d + choice.frontWidth};
}

// Keeps every played event with its descriptor and answers reads from whole objects by class.
class KeepingExecutor : public layouthost::EventExecutor {
  public:
    struct Played {
        HostTypeID event;
        std::optional<Descriptor> descriptor;
    };

    HostError play(HostTypeID event, const Descriptor* descriptor, int32_t, Descriptor&) override {
        played.push_back({event, descriptor ? std::optional<Descriptor>(*descriptor)
                                            : std::optional<Descriptor>()});
        return 0;
    }
    HostError get(const layouthost::Reference& reference, Descriptor& out) override {
        const layouthost::ReferenceElement* target = reference.object();
        auto found = target ? objects.find(target->classID) : objects.end();
        if (found == objects.end()) {
            return -1728;
        }
        out = found->second;
        return 0;
    }

    // The descriptors played with event, in order.
    std::vector<Descriptor> playsOf(HostTypeID event) const {
        std::vector<Descriptor> found;
        for (const Played& p : played) {
            if (p.event == event && p.descriptor) {
                found.push_back(*p.descriptor);
            }
        }
        return found;
    }

    std::vector<Played> played;
    std::map<HostTypeID, Descriptor> objects;
};

// The recording host with the objects the builder reads: the application (the tabs preference
// on, the user's foreground colour), the image layer with the given bounds, three history states.
class CanvasBuilderTest : public HostObjectsTest {
  protected:
    std::map<HostTypeID, Descriptor> hostObjects(const Bounds& b) {
        Descriptor imageLayer = layer();
        imageLayer.putObject(id("bounds"), id("bounds"), bounds(b.top, b.left, b.bottom, b.right));
        return {{fourCC("capp"), application()},
                {fourCC("Lyr "), imageLayer},
                {fourCC("HstS"), historyState(3)}};
    }

    // Builds the canvas of an edge type with `executor` keeping the played events, on a host
    // whose image layer has the given bounds (by default where the builder leaves it); answers
    // the builder's result.
    int32_t buildKeepingEvents(KeepingExecutor& executor, EdgeType type, const CanvasChoice& choice,
                               const std::optional<Bounds>& imageLayer = std::nullopt) {
        executor.objects = hostObjects(imageLayer.value_or(imageLayerBounds(type, choice)));
        host.setExecutor(&executor);
        return CreateCanvasImage(canvasLayout(type, choice), nullptr, nullptr);
    }

    void answerReads(const Bounds& b) {
        for (auto& [classID, object] : hostObjects(b)) {
            host.setObject(classID, object);
        }
    }

    // The events played, in order, as their four-character codes.
    static std::vector<std::string> playedEvents(const std::string& dump) {
        std::vector<std::string> events;
        std::size_t at = 0;
        while ((at = dump.find("play '", at)) != std::string::npos) {
            if (at == 0 || dump[at - 1] == '\n') {
                events.push_back(dump.substr(at + 6, 4));
            }
            at += 6;
        }
        return events;
    }
};

}  // namespace layout::testing_builder
