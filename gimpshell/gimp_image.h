// What the shell prints of a GIMP image: the image as it is shown (the one layer that shows it as
// it stands, or a flattened copy of the image, made when the print asks for its rows), described as
// the image-editing host describes its image, with its rows read through GEGL when the print asks
// for them (and reduced by GIMP itself for the preview), and the selection's bounds.
#pragma once

#include <libgimp/gimp.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "image_file.h"
#include "image_rows.h"

namespace gimpshell {

/// The image's name as the image-editing host names its document: the base name of the file it
/// was opened from or imported from, as GLib shows file names (a name that is not UTF-8 in the
/// desktop's file-name encoding, else with U+FFFD for its bytes); GIMP's own name of the image,
/// such as "[photo] (imported)", only for an image that has no file.
std::string documentName(gint32 image);

class PrintedImage {
  public:
    /// The image `image` of GIMP; null with the user's message in `*message` for an image the
    /// print cannot take (an indexed-colour image). The image itself is never changed.
    static std::unique_ptr<PrintedImage> read(gint32 image, std::string* message);
    PrintedImage(const PrintedImage&) = delete;
    PrintedImage& operator=(const PrintedImage&) = delete;

    /// Everything of the image but its samples.
    const host::Image& description() const { return description_; }
    /// The rows, handed over once to the host's shell.
    std::unique_ptr<host::ImageRows> takeRows() { return std::move(rows_); }
    const std::string& name() const { return name_; }
    /// The selection's bounds when something is selected, as the host hands them out: x, y,
    /// width and height, with y counted from the bottom of the image up.
    const std::optional<std::array<double, 4>>& selection() const { return selection_; }
    /// Whether the samples are converted into 16 bits as they are read.
    bool converted() const { return converted_; }

  private:
    PrintedImage() = default;

    host::Image description_;
    std::unique_ptr<host::ImageRows> rows_;
    std::string name_;
    std::optional<std::array<double, 4>> selection_;
    bool converted_ = false;
};

}  // namespace gimpshell
