// Colour-format converters: sample values, plane layout, row rounding and fill bits, checked
// with the stream decoder's independent sample reader.
#include "command/color_format.h"

#include <gtest/gtest.h>

#include <array>

#include <random>
#include <string>
#include <vector>

#include "bytes/byte_order.h"
#include "command/color_format_internal.h"
#include "rastercore/result_codes.h"
#include "stream_decoder/stream_decoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Converter = std::int32_t (*)(const TARNColorSpace*, const std::uint8_t*, std::uint8_t*,
                                   std::uint32_t, std::uint32_t);

// Fills the depth slots that belong to the plane count: 0-2 for three planes, 3-6 for four, slot 6
// for any other count. The count of 2 in the refusal test therefore has slot 6 set too, and is
// there for its plane count.
TARNColorSpace input(int planes, std::uint8_t bits) {
    TARNColorSpace s{18, planes, {}};
    const int first = planes == 3 ? 0 : (planes == 4 ? 3 : 6);
    const int last = planes == 3 ? 2 : 6;
    for (int slot = first; slot <= last; ++slot) {
        s.depth[slot] = bits;
    }
    return s;
}

// Lays 16-bit samples out low byte first, whatever the byte order of the machine that runs the
// test.
Bytes wideBand(const std::vector<std::uint16_t>& samples) {
    Bytes band(samples.size() * 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        bytes::storeLE16(&band[2 * i], samples[i]);
    }
    return band;
}

// An 8-bit sample s counts as the 16-bit value s × 257, and the output keeps its top bits without
// rounding. For s = 128 that is 32896, giving 128 at 8 bits, 514 at 10 and 2056 at 12.
TEST(ColorFormat, SampleValuesOfEveryDepth) {
    const struct {
        Converter convert;
        int bits;
        int shift;
    } depths[] = {{ChangeColorFormat_8BITSOUT, 8, 8},
                  {ChangeColorFormat_10BITSOUT, 10, 6},
                  {ChangeColorFormat_12BITSOUT, 12, 4}};
    std::vector<std::uint16_t> wide(256 * 3);
    Bytes narrow(256 * 3);
    for (int s = 0; s < 256; ++s) {
        for (int k = 0; k < 3; ++k) {
            narrow[3 * s + k] = static_cast<std::uint8_t>(s);
            // The channel number flips bits 0 and 1. Each output depth drops at least 4 low bits,
            // so these must not change the result.
            wide[3 * s + k] = static_cast<std::uint16_t>((s * 257) ^ k);  // low bits vary
        }
    }
    for (const auto& d : depths) {
        const TARNColorSpace in8 = input(3, 8);
        const TARNColorSpace in16 = input(3, 16);
        Bytes fromNarrow(4096), fromWide(4096);
        ASSERT_EQ(d.convert(&in8, narrow.data(), fromNarrow.data(), 256, 1), 0);
        ASSERT_EQ(d.convert(&in16, wideBand(wide).data(), fromWide.data(), 256, 1), 0);
        // A row is 256, 320 or 384 bytes: 320 is 64 groups of 5 and 384 is 128 groups of 3, so no
        // rounding or fill enters this test.
        const std::uint32_t stride = 256 * d.bits / 8;  // 256 samples fill whole groups
        // With a single row, plane k starts k strides into the output.
        for (int plane = 0; plane < 3; ++plane) {
            const auto a = streamdecoder::unpackSamples(
                std::span(fromNarrow).subspan(plane * stride), d.bits, 256);
            const auto b = streamdecoder::unpackSamples(std::span(fromWide).subspan(plane * stride),
                                                        d.bits, 256);
            ASSERT_EQ(a.size(), 256u);
            for (int s = 0; s < 256; ++s) {
                ASSERT_EQ(a[s], (s * 257) >> d.shift) << d.bits << " bits, s " << s;
                // The operand is the sample as `wide` stored it, so the expected value needs no
                // separate table for 16-bit input.
                ASSERT_EQ(b[s], ((s * 257) ^ plane) >> d.shift) << d.bits << " bits, s " << s;
            }
        }
    }
}

TEST(ColorFormat, RowsAreRoundedAndFilledWithOnes) {
    // Three-plane 10-bit rows of width 3 are 5 bytes, the fill after the third sample all ones;
    // a three-plane 12-bit row of width 1 is 3 bytes.
    const Bytes band = {0, 0, 0, 255, 255, 255, 128, 128, 128};
    const TARNColorSpace in = input(3, 8);
    Bytes planes(32, 0x11);
    // Three 10-bit samples are 30 bits, or 4 bytes, which the three-plane layout rounds up to 5.
    // That leaves 10 fill bits in each row.
    ASSERT_EQ(ChangeColorFormat_10BITSOUT(&in, band.data(), planes.data(), 3, 1), 0);
    for (int p = 0; p < 3; ++p) {
        bool ones = false;
        const auto samples =
            streamdecoder::unpackSamples(std::span(planes).subspan(5 * p, 5), 10, 3, &ones);
        // Full scale 255 must reach 1023, the largest 10-bit value, and 128 becomes 514.
        EXPECT_EQ(samples, (std::vector<std::uint16_t>{0, 1023, (128 * 257) >> 6}));
        EXPECT_TRUE(ones);
    }
    EXPECT_EQ(planes[15], 0x11);  // nothing past the three planes

    // The pattern is restored so that bytes left from the 10-bit run can't pass for output of the
    // next one.
    std::fill(planes.begin(), planes.end(), 0x11);
    ASSERT_EQ(ChangeColorFormat_12BITSOUT(&in, band.data(), planes.data(), 1, 1), 0);
    // The first pixel is 0, so each plane row is 12 zero bits followed by 12 fill bits of one: 00
    // 0F FF.
    EXPECT_EQ(Bytes(planes.begin(), planes.begin() + 9),
              (Bytes{0x00, 0x0F, 0xFF, 0x00, 0x0F, 0xFF, 0x00, 0x0F, 0xFF}));
    EXPECT_EQ(planes[9], 0x11);
}

TEST(ColorFormat, PlaneLayoutsOfOneThreeAndFourComponents) {
    // One 10-bit plane of width 5 and 2 rows: stride rounded to 10 bytes. Four 12-bit planes of
    // width 3: unrounded 5-byte rows (4.5 rounded up), plane k at k × rows × 5.
    std::mt19937 random(3);
    // The strides are written out by hand. Five 10-bit samples take 7 bytes, rounded to 10 for a
    // single plane, while four-plane rows stay at the packed size: 36 bits in 5 bytes and 30 bits
    // in 4.
    const struct {
        int planes;
        Converter convert;
        int bits;
        std::uint32_t width;
        std::uint32_t stride;
    } cases[] = {{1, ChangeColorFormat_10BITSOUT, 10, 5, 10},
                 {4, ChangeColorFormat_12BITSOUT, 12, 3, 5},
                 {4, ChangeColorFormat_10BITSOUT, 10, 3, 4},
                 {1, ChangeColorFormat_8BITSOUT, 8, 5, 5}};
    for (const auto& c : cases) {
        const std::uint32_t rows = 2;
        // The input is interleaved, so a pixel's components lie side by side, whereas the output
        // puts the rows of a plane together.
        Bytes band(c.width * rows * c.planes);
        for (auto& b : band) {
            b = static_cast<std::uint8_t>(random());
        }
        const TARNColorSpace in = input(c.planes, 8);
        Bytes out(256, 0x11);
        ASSERT_EQ(c.convert(&in, band.data(), out.data(), c.width, rows), 0);
        for (int p = 0; p < c.planes; ++p) {
            for (std::uint32_t r = 0; r < rows; ++r) {
                bool ones = false;
                const auto samples = streamdecoder::unpackSamples(
                    std::span(out).subspan((p * rows + r) * c.stride, c.stride), c.bits, c.width,
                    &ones);
                ASSERT_EQ(samples.size(), c.width);
                EXPECT_TRUE(ones);
                for (std::uint32_t x = 0; x < c.width; ++x) {
                    // Component p of pixel x in row r; after widening by 257, the shift by 16
                    // minus the depth keeps the top bits.
                    const int s = band[(r * c.width + x) * c.planes + p];
                    EXPECT_EQ(samples[x], (s * 257) >> (16 - c.bits));
                }
            }
        }
        // The first byte after the last row of the last plane must still hold the pattern.
        EXPECT_EQ(out[c.planes * rows * c.stride], 0x11);
    }
}

TEST(ColorFormat, EveryWidthOfEveryLayoutAndDepth) {
    // Random samples through every converter, plane count and input depth, at every width up to
    // 40 and band heights of 1 and 3: each sample where its plane row puts it, the fill all
    // ones, and nothing written past the planes (nor over a neighbouring row or plane).
    std::mt19937 random(17);
    const struct {
        Converter convert;
        int bits;
        std::uint32_t groupBytes;  // three- and one-plane strides round to these
    } depths[] = {{ChangeColorFormat_8BITSOUT, 8, 1},
                  {ChangeColorFormat_10BITSOUT, 10, 5},
                  {ChangeColorFormat_12BITSOUT, 12, 3}};
    // A whole block after the output is watched, not one byte, to catch a store that reaches
    // several bytes too far.
    constexpr std::size_t kGuard = 16;
    for (const auto& d : depths) {
        for (const int planes : {1, 3, 4}) {
            for (const std::uint8_t inBits : {8, 16}) {
                for (const std::uint32_t rows : {1u, 3u}) {
                    for (std::uint32_t width = 1; width <= 40; ++width) {
                        // Three 10-bit samples give a packed size of 4 bytes. The stride is then 5
                        // with one or three planes and 4 with four planes, which skip the
                        // rounding.
                        const std::uint32_t packed = (width * d.bits + 7) / 8;
                        const std::uint32_t stride =
                            planes == 4 ? packed
                                        : (packed + d.groupBytes - 1) / d.groupBytes * d.groupBytes;
                        std::vector<std::uint16_t> samples(width * rows * planes);
                        for (auto& v : samples) {
                            v = static_cast<std::uint16_t>(random());
                            // For 8-bit input the random value is first reduced to a byte and
                            // repeated in both halves (0xAB becomes 0xABAB), so a single
                            // expected-value formula serves both input depths.
                            v = inBits == 8 ? static_cast<std::uint16_t>((v & 0xFF) * 257) : v;
                        }
                        Bytes band;
                        if (inBits == 8) {
                            for (const auto v : samples) {
                                // The low half is the original byte, so the cast undoes the
                                // widening.
                                band.push_back(static_cast<std::uint8_t>(v));
                            }
                        } else {
                            band = wideBand(samples);
                        }
                        const std::size_t size = std::size_t{stride} * rows * planes;
                        // The low bit of 0x5A is 0, so trailing fill bits that a converter failed
                        // to write would not read as ones.
                        Bytes out(size + kGuard, 0x5A);
                        const TARNColorSpace in = input(planes, inBits);
                        ASSERT_EQ(d.convert(&in, band.data(), out.data(), width, rows), 0);
                        // Names the combination in a failure message, as the five nested loops
                        // would otherwise not say which one broke.
                        const std::string what =
                            std::to_string(d.bits) + " bits from " + std::to_string(inBits) + ", " +
                            std::to_string(planes) + " planes, width " + std::to_string(width) +
                            ", rows " + std::to_string(rows);
                        for (int p = 0; p < planes; ++p) {
                            for (std::uint32_t r = 0; r < rows; ++r) {
                                bool ones = false;
                                // Each row is read from its own slice of one stride, so a sample
                                // written into a neighbouring row or plane shows up as a wrong
                                // value.
                                const auto got = streamdecoder::unpackSamples(
                                    std::span(out).subspan((p * rows + r) * stride, stride), d.bits,
                                    width, &ones);
                                ASSERT_EQ(got.size(), width) << what;
                                EXPECT_TRUE(ones) << what;
                                for (std::uint32_t x = 0; x < width; ++x) {
                                    ASSERT_EQ(got[x], samples[(r * width + x) * planes + p] >>
                                                          (16 - d.bits))
                                        << what << ", plane " << p << ", row " << r << ", x " << x;
                                }
                            }
                        }
                        // Checked after each conversion on a fresh buffer, so an overrun is
                        // reported with the width that caused it.
                        ASSERT_EQ(Bytes(out.begin() + static_cast<std::ptrdiff_t>(size), out.end()),
                                  Bytes(kGuard, 0x5A))
                            << what;
                    }
                }
            }
        }
    }
}

TEST(ColorFormat, VbmiTwelveBitRowsMatchTheBaselineToTheBit) {
    // Widths around the 32-pixel step and its multiples (one step, a step and a pixel, a last
    // step of one pixel or of 31, odd and even), long rows, and rows of every layout: the same
    // bytes as the baseline packer, and the guard bytes after each row and between the rows
    // untouched.
    if (!twelveBitRowsVbmiAvailable()) {
        GTEST_SKIP() << "the processor runs no AVX-512 VBMI";
    }
    constexpr std::uint32_t kWidths[] = {1,   2,   3,   15,   16,   17,   31,   32,   33,    34,
                                         47,  63,  64,  65,   95,   96,   97,   127,  128,   129,
                                         255, 256, 257, 1000, 1001, 4095, 4096, 4097, 14400, 14401};
    constexpr std::size_t kGuard = 80;  // more than a vector store's reach past a row
    constexpr std::uint8_t kGuardByte = 0x5A;
    std::mt19937 random(29);
    // Sample size, plane count and width together choose the path through the packer, so they are
    // crossed rather than tested one at a time.
    for (const std::uint32_t sampleBytes : {1u, 2u}) {
        for (const std::uint32_t count : {1u, 3u, 4u}) {
            for (const std::uint32_t width : kWidths) {
                Bytes in(std::size_t{width} * count * sampleBytes);
                for (auto& b : in) {
                    b = static_cast<std::uint8_t>(random());
                }
                // Rows here are packed to whole bytes with no rounding to 3-byte groups: width 33
                // is 396 bits, hence 50 bytes. One 32-pixel step makes 48.
                const std::size_t rowBytes = (width * 12 + 7) / 8;
                const std::size_t rowRoom = rowBytes + kGuard;
                Bytes baseline(rowRoom * count, kGuardByte);
                Bytes vbmi(rowRoom * count, kGuardByte);
                // Sized for the largest plane count; with fewer planes the remaining pointers stay
                // null.
                std::array<std::uint8_t*, 4> baselineRows{};
                std::array<std::uint8_t*, 4> vbmiRows{};
                for (std::uint32_t c = 0; c < count; ++c) {
                    // Each plane row gets its own stretch with guard bytes behind it, so an
                    // overrun lands in a guard and not in the next plane, where a later store
                    // could hide it.
                    baselineRows[c] = baseline.data() + c * rowRoom;
                    vbmiRows[c] = vbmi.data() + c * rowRoom;
                }
                packTwelveBitRows(sampleBytes, count, in.data(), width, baselineRows.data());
                packTwelveBitRowsVbmi(sampleBytes, count, in.data(), width, vbmiRows.data());
                // Compares the whole buffers, so the partly used last byte of an odd width is
                // covered as well as the samples.
                ASSERT_EQ(vbmi, baseline)
                    << sampleBytes << "-byte samples, " << count << " planes, width " << width;
                // Checks the guards against the pattern itself, because the comparison above would
                // pass if both packers wrote the same bytes past a row.
                for (std::uint32_t c = 0; c < count; ++c) {
                    const auto guard = vbmi.begin() + static_cast<std::ptrdiff_t>(c * rowRoom);
                    EXPECT_EQ(Bytes(guard + static_cast<std::ptrdiff_t>(rowBytes),
                                    guard + static_cast<std::ptrdiff_t>(rowRoom)),
                              Bytes(kGuard, kGuardByte))
                        << "plane " << c << ", width " << width;
                }
            }
        }
    }
}

TEST(ColorFormat, UnsupportedLayoutsAreRefused) {
    const Bytes band(64, 0);
    Bytes out(64, 0x11);
    TARNColorSpace mixed = input(3, 8);
    // Slots 0 and 1 say 8 bits and slot 2 says 16: planes of one input must share a depth.
    mixed.depth[2] = 16;
    // In order: a plane count of 2, an input depth of 10, unequal depths, and a plane count of 5.
    const TARNColorSpace cases[] = {input(2, 8), input(3, 10), mixed, TARNColorSpace{18, 5, {}}};
    for (const auto& in : cases) {
        EXPECT_EQ(ChangeColorFormat_10BITSOUT(&in, band.data(), out.data(), 2, 1),
                  rastercore::kCommandBadArgument);
    }
    // A valid layout, so each refusal below comes from the one argument that is bad: a null colour
    // space, a null band, then a width of 0.
    const TARNColorSpace in = input(3, 8);
    EXPECT_EQ(ChangeColorFormat_8BITSOUT(nullptr, band.data(), out.data(), 2, 1),
              rastercore::kCommandBadArgument);
    EXPECT_EQ(ChangeColorFormat_8BITSOUT(&in, nullptr, out.data(), 2, 1),
              rastercore::kCommandBadArgument);
    EXPECT_EQ(ChangeColorFormat_12BITSOUT(&in, band.data(), out.data(), 0, 1),
              rastercore::kCommandBadArgument);
    // One output buffer serves the refused calls above, so this shows that none of them wrote to
    // it before returning the error.
    EXPECT_EQ(out, Bytes(64, 0x11));
}

}  // namespace
