// A stand-in document: identifier, title, resolution, colour mode and depth, the canvas size, its
// layers from the bottom up with the current (target) layer, the selection and the history.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "history.h"
#include "layer.h"
#include "layouthost/host_suites.h"

namespace layouthost {

/// Colour modes as the document's 'Md  ' enumeration ('ClrS') gives them.
inline constexpr HostTypeID kModeRgb = HOST_FOUR_CHAR('R', 'G', 'B', 'C');
inline constexpr HostTypeID kModeCmyk = HOST_FOUR_CHAR('E', 'C', 'M', 'Y');
inline constexpr HostTypeID kModeGrey = HOST_FOUR_CHAR('G', 'r', 'y', 'c');

/// Largest number of pixels in a layer or a canvas; beyond it an event answers out of memory.
inline constexpr std::int64_t kLargestPixelCount = std::int64_t{1} << 28;

/// The name the host gives the background layer.
inline constexpr const char* kBackgroundName = "Background";

class Document {
  public:
    /// A document of one background layer holding `pixels` (width x height, rows top first).
    Document(int id, std::string title, int width, int height, std::vector<Rgba> pixels);

    int id = 0;
    std::string title;
    double resolution = 72.0;  ///< pixels per inch
    HostTypeID mode = kModeRgb;
    int depth = 8;        ///< bits per channel
    std::string profile;  ///< the embedded profile's name; empty when not colour-managed
    int width = 0;
    int height = 0;
    std::vector<Layer> layers;  ///< from the bottom up
    std::size_t target = 0;     ///< index of the current layer
    /// One byte a canvas pixel (0 unselected ... 255 selected); empty when nothing is selected.
    std::vector<std::uint8_t> selection;
    History history;

    PixelRect canvas() const { return {0, 0, width, height}; }
    Layer& targetLayer() { return layers[target]; }
    const Layer& targetLayer() const { return layers[target]; }
    bool hasSelection() const { return !selection.empty(); }
    /// The selection's value at a canvas pixel (255 everywhere when nothing is selected).
    std::uint8_t selected(int x, int y) const;
    /// A new layer identifier of this document.
    int newLayerId() { return nextLayerId_++; }
    /// The next number of an automatically named layer ("Layer 1", "Shape 1", ...).
    int newLayerNumber() { return nextLayerNumber_++; }
    /// Puts `layer` above the current layer and makes it current.
    void addAboveTarget(Layer layer);
    /// The visible layers laid over `matte`, clipped to the canvas, as width x height pixels.
    std::vector<Rgba> composite(Rgba matte) const;
    /// The composite over `matte` as three bytes a pixel (red, green, blue), rows top first.
    std::vector<std::uint8_t> compositeRgb(Rgba matte) const;

  private:
    int nextLayerId_ = 1;
    int nextLayerNumber_ = 1;
};

/// Whether a layer or canvas of that size fits the host's limits.
bool fitsLimits(std::int64_t width, std::int64_t height);

}  // namespace layouthost
