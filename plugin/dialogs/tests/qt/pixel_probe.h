// Reading back a drawing painted offscreen: a colour, the pixel at a point counted from the
// bottom-left corner as the drawing views count, and whether a pixel is a colour.
#pragma once

#include <QImage>
#include <cmath>
#include <cstdlib>

namespace dialogs_qt_test {

struct Rgb {
    int red, green, blue;
};

/// The pixel at (x, y) counted from the bottom-left corner, as the drawing views count.
inline QRgb pixelAt(const QImage& image, double x, double y) {
    return image.pixel(static_cast<int>(std::floor(x)),
                       image.height() - 1 - static_cast<int>(std::floor(y)));
}

/// Whether each channel of `pixel` lies within `tolerance` of `expected`'s.
inline bool near(QRgb pixel, Rgb expected, int tolerance = 2) {
    return std::abs(qRed(pixel) - expected.red) <= tolerance &&
           std::abs(qGreen(pixel) - expected.green) <= tolerance &&
           std::abs(qBlue(pixel) - expected.blue) <= tolerance;
}

}  // namespace dialogs_qt_test
