// Making a point-text layer with one run of text in one font, size and colour; every other
// character and paragraph setting is given explicitly.
#include "actions/text_layer_action.h"

#include <cstring>

#include "actions/host_action.h"
#include "actions/unit_conversion.h"

namespace layout {

namespace {

// The stroke of the text's outline, in points.
constexpr double kLineWidthPoints = 0.713259;
// Four times the line width: 4 * 0.713259 = 2.853036, kept to five decimals.
constexpr double kMiterLimitPoints = 2.85303;
// Scales are in percent, so 100.0 leaves the glyphs at their natural width and height.
constexpr double kFullScalePercent = 100.0;
constexpr int32_t kScriptRoman = 1;
constexpr int32_t kFontTypeOpenType = 2;
constexpr int32_t kWariChuLines = 2;
constexpr double kWariChuScale = 0.5;
constexpr int32_t kWariChuWidowOrphan = 2;
constexpr double kAkiAuto = -1.0;
constexpr int32_t kDropCapLines = 1;
// A fraction of the type size, not a percent figure: 1.75 gives 20-point text a leading of 35
// points.
constexpr double kAutoLeadingPercentage = 1.75;
constexpr int32_t kHyphenateWordSize = 6;
constexpr int32_t kHyphenatePrePostLength = 2;
constexpr double kHyphenationZone = 36.0;
constexpr double kHyphenationPreference = 0.5;
// Word spacing limits as fractions of the normal space: a space of 5 points may shrink to 4 points
// or grow to 6.65.
constexpr double kJustificationWordMinimum = 0.8;
constexpr double kJustificationWordMaximum = 1.33;
constexpr int32_t kAutoTcy = 1;
constexpr double kDefaultTabWidth = 36.0;
// The name of "no character composition set" in the host's Japanese settings ("nashi").
constexpr const char* kMojiKumiNone = "\xE3\x81\xAA\xE3\x81\x97";

// The descriptor comes by value, yet callers go on using their own one afterwards, so it has to
// behave as a handle to the same host object. The same holds for the other put helpers below.
void putFalse(HostAction& action, HostActionDescriptor target, std::initializer_list<HostID> keys) {
    for (const HostID& key : keys) {
        action.putBoolean(target, key, false);
    }
}

// For keys that hold a length: each zero carries the points unit. Keys that hold a bare number go
// through putFloats instead, and the two are not interchangeable, because the host stores a unit
// float and a float as different value types.
void putZeroPoints(HostAction& action, HostActionDescriptor target,
                   std::initializer_list<HostID> keys) {
    for (const HostID& key : keys) {
        action.putUnitFloat(target, key, kUnitPoints, 0.0);
    }
}

void putFloats(HostAction& action, HostActionDescriptor target, double value,
               std::initializer_list<HostID> keys) {
    for (const HostID& key : keys) {
        action.putFloat(target, key, value);
    }
}

// The text's origin at 0 % of the layer in both directions.
HostActionDescriptor percentPoint(HostAction& action) {
    HostActionDescriptor point = action.descriptor();
    action.putUnitFloat(point, "Hrzn"_id, kUnitPercent, 0.0);
    action.putUnitFloat(point, "Vrtc"_id, kUnitPercent, 0.0);
    return point;
}

// Describes the absence of a warp in full: the style is none and the three amounts are 0, with a
// horizontal axis.
HostActionDescriptor warp(HostAction& action) {
    HostActionDescriptor object = action.descriptor();
    action.putEnumerated(object, "warpStyle"_sid, "warpStyle"_sid, "warpNone"_sid);
    putFloats(action, object, 0.0,
              {"warpValue"_sid, "warpPerspective"_sid, "warpPerspectiveOther"_sid});
    action.putEnumerated(object, "warpRotate"_sid, "Ornt"_id, "Hrzn"_id);
    return object;
}

// The list of the one text shape: a point text at the base point.
HostActionList textShape(HostAction& action, const PEMakeTextLayerInfoStr& info) {
    HostActionDescriptor shape = action.descriptor();
    action.putEnumerated(shape, "TEXT"_id, "TEXT"_id, "Pnt "_id);
    action.putEnumerated(shape, "Ornt"_id, "Ornt"_id, "Hrzn"_id);
    HostActionDescriptor transform = action.descriptor();
    // The six values form the identity matrix, xx and yy 1 and the rest 0, so the text is neither
    // scaled, turned, skewed nor shifted. The calls are split so that the keys go in the order xx,
    // xy, yx, yy, tx, ty.
    action.putFloat(transform, "xx"_sid, 1.0);
    putFloats(action, transform, 0.0, {"xy"_sid, "yx"_sid});
    action.putFloat(transform, "yy"_sid, 1.0);
    putFloats(action, transform, 0.0, {"tx"_sid, "ty"_sid});
    action.putObject(shape, "Trnf"_id, "Trnf"_id, transform);
    action.putInteger(shape, "rowCount"_sid, 1);
    action.putInteger(shape, "columnCount"_sid, 1);
    action.putBoolean(shape, "rowMajorOrder"_sid, true);
    putZeroPoints(action, shape, {"rowGutter"_sid, "columnGutter"_sid, "Spcn"_id});
    action.putEnumerated(shape, "frameBaselineAlignment"_sid, "frameBaselineAlignment"_sid,
                         "alignByAscent"_sid);
    action.putUnitFloat(shape, "firstBaselineMinimum"_sid, kUnitPoints, 0.0);
    HostActionDescriptor base = action.descriptor();
    // The position from the record enters the event only here, as bare numbers without a unit. The
    // layer's own text point stays at 0 %.
    action.putFloat(base, "Hrzn"_id, info.x);
    action.putFloat(base, "Vrtc"_id, info.y);
    action.putObject(shape, "base"_sid, "Pnt "_id, base);
    HostActionList shapes = action.list();
    action.listObject(shapes, "textShape"_sid, shape);
    return shapes;
}

// Sets the font, its size and its scale. The size is always sent in points, so a caller with a
// pixel height must convert it first.
void putCharacterFont(HostAction& action, HostActionDescriptor style,
                      const PEMakeTextLayerInfoStr& info) {
    // The key takes the font's PostScript name, which can differ from the family name shown in a
    // menu.
    action.putString(style, "fontPostScriptName"_sid, info.font);
    action.putInteger(style, "Scrp"_id, kScriptRoman);
    action.putInteger(style, "FntT"_id, kFontTypeOpenType);
    action.putUnitFloat(style, "Sz  "_id, kUnitPoints, info.size);
    action.putFloat(style, "HrzS"_id, kFullScalePercent);
    action.putFloat(style, "VrtS"_id, kFullScalePercent);
    putFalse(action, style, {"syntheticBold"_sid, "syntheticItalic"_sid});
    // Automatic leading means that no leading value is sent with the character style. The line
    // distance comes from the paragraph style's autoLeadingPercentage, so a change of spacing
    // belongs there.
    action.putBoolean(style, "autoLeading"_sid, true);
    action.putInteger(style, "Trck"_id, 0);
    action.putUnitFloat(style, "Bsln"_id, kUnitPoints, 0.0);
    action.putFloat(style, "characterRotation"_sid, 0.0);
}

// Puts letter case, baseline, underline, strikethrough and figures at their plain values and kerns
// by the font's own metrics. The standard ligature is the one feature switched on here.
void putCharacterVariants(HostAction& action, HostActionDescriptor style) {
    action.putEnumerated(style, "AtKr"_id, "AtKr"_id, "metricsKern"_sid);
    action.putEnumerated(style, "fontCaps"_sid, "fontCaps"_sid, "Nrml"_id);
    action.putEnumerated(style, "baseline"_sid, "baseline"_sid, "Nrml"_id);
    action.putEnumerated(style, "otbaseline"_sid, "otbaseline"_sid, "Nrml"_id);
    action.putEnumerated(style, "strikethrough"_sid, "strikethrough"_sid, "strikethroughOff"_sid);
    action.putEnumerated(style, "Undl"_id, "Undl"_id, "underlineOff"_sid);
    action.putUnitFloat(style, "underlineOffset"_sid, kUnitPoints, 0.0);
    action.putBoolean(style, "ligature"_sid, true);
    putFalse(action, style,
             {"altligature"_sid, "contextualLigatures"_sid, "alternateLigatures"_sid,
              "oldStyle"_sid, "fractions"_sid, "ordinals"_sid, "swash"_sid, "titling"_sid,
              "connectionForms"_sid, "stylisticAlternates"_sid, "ornaments"_sid});
    action.putEnumerated(style, "figureStyle"_sid, "figureStyle"_sid, "Nrml"_id);
    putFalse(action, style, {"proportionalMetrics"_sid, "kana"_sid, "italics"_sid, "ruby"_sid});
}

// Gives neutral values for the East Asian settings while the text language is set to English.
void putCharacterEastAsian(HostAction& action, HostActionDescriptor style) {
    action.putEnumerated(style, "baselineDirection"_sid, "baselineDirection"_sid, "rotated"_sid);
    action.putEnumerated(style, "textLanguage"_sid, "textLanguage"_sid, "englishLanguage"_sid);
    action.putEnumerated(style, "japaneseAlternate"_sid, "japaneseAlternate"_sid,
                         "defaultForm"_sid);
    action.putFloat(style, "mojiZume"_sid, 0.0);
    action.putEnumerated(style, "gridAlignment"_sid, "gridAlignment"_sid, "roman"_sid);
    // The inset notes are off; their line count, gap, scale, widow and orphan values are sent all
    // the same, so that the style is complete.
    action.putBoolean(style, "enableWariChu"_sid, false);
    action.putInteger(style, "wariChuCount"_sid, kWariChuLines);
    action.putInteger(style, "wariChuLineGap"_sid, 0);
    action.putFloat(style, "wariChuScale"_sid, kWariChuScale);
    action.putInteger(style, "wariChuWidow"_sid, kWariChuWidowOrphan);
    action.putInteger(style, "wariChuOrphan"_sid, kWariChuWidowOrphan);
    action.putEnumerated(style, "wariChuJustification"_sid, "wariChuJustification"_sid,
                         "wariChuAutoJustify"_sid);
    action.putInteger(style, "tcyUpDown"_sid, 0);
    action.putInteger(style, "tcyLeftRight"_sid, 0);
    putFloats(action, style, kAkiAuto, {"leftAki"_sid, "rightAki"_sid});
    action.putInteger(style, "jiDori"_sid, 0);
    action.putBoolean(style, "noBreak"_sid, false);
}

// Paints the text with a solid fill in the record's colour and no outline.
void putCharacterPaint(HostAction& action, HostActionDescriptor style,
                       const PEMakeTextLayerInfoStr& info) {
    action.putRgbColour(style, "Clr "_id, info.red, info.green, info.blue);
    action.putBoolean(style, "Fl  "_id, true);
    // With the stroke off, the cap, join, width and miter limit below only complete the
    // description; turning it on would bring them into use.
    action.putBoolean(style, "Strk"_id, false);
    action.putBoolean(style, "fillFirst"_sid, true);
    putFalse(action, style, {"fillOverPrint"_sid, "strokeOverPrint"_sid});
    action.putEnumerated(style, "lineCap"_sid, "lineCap"_sid, "buttCap"_sid);
    action.putEnumerated(style, "lineJoin"_sid, "lineJoin"_sid, "miterJoin"_sid);
    action.putUnitFloat(style, "lineWidth"_sid, kUnitPoints, kLineWidthPoints);
    action.putUnitFloat(style, "miterLimit"_sid, kUnitPoints, kMiterLimitPoints);
    action.putFloat(style, "lineDashoffset"_sid, 0.0);
}

// The four helpers add to one descriptor. No key is written by two of them, so their order does
// not decide any value; a key added to one should not already be set in another.
HostActionDescriptor characterStyle(HostAction& action, const PEMakeTextLayerInfoStr& info) {
    HostActionDescriptor style = action.descriptor();
    putCharacterFont(action, style, info);
    putCharacterVariants(action, style);
    putCharacterEastAsian(action, style);
    putCharacterPaint(action, style, info);
    return style;
}

// Allows hyphenation for words of at least 6 letters, with at least 2 letters kept on each side of
// the break. A six-letter word such as "layout" can thus break no earlier than after "la" and no
// later than before "ut".
void putParagraphHyphenation(HostAction& action, HostActionDescriptor style) {
    action.putBoolean(style, "hyphenate"_sid, true);
    action.putInteger(style, "hyphenateWordSize"_sid, kHyphenateWordSize);
    action.putInteger(style, "hyphenatePreLength"_sid, kHyphenatePrePostLength);
    action.putInteger(style, "hyphenatePostLength"_sid, kHyphenatePrePostLength);
    action.putInteger(style, "hyphenateLimit"_sid, 0);
    action.putFloat(style, "hyphenationZone"_sid, kHyphenationZone);
    action.putBoolean(style, "hyphenateCapitalized"_sid, true);
    action.putFloat(style, "hyphenationPreference"_sid, kHyphenationPreference);
}

// Only word spaces have room to vary, from 0.8 to 1.33. Letter spacing has 0 as minimum, desired
// and maximum, and glyph scaling has 1.0 for all three, so justified lines never stretch the
// letters themselves.
void putParagraphJustification(HostAction& action, HostActionDescriptor style) {
    action.putFloat(style, "justificationWordMinimum"_sid, kJustificationWordMinimum);
    action.putFloat(style, "justificationWordDesired"_sid, 1.0);
    action.putFloat(style, "justificationWordMaximum"_sid, kJustificationWordMaximum);
    putFloats(action, style, 0.0,
              {"justificationLetterMinimum"_sid, "justificationLetterDesired"_sid,
               "justificationLetterMaximum"_sid});
    putFloats(action, style, 1.0,
              {"justificationGlyphMinimum"_sid, "justificationGlyphDesired"_sid,
               "justificationGlyphMaximum"_sid});
    action.putEnumerated(style, "singleWordJustification"_sid, "Alg "_id, "JstA"_id);
}

// Turns off the Japanese line-breaking and spacing rules.
void putParagraphComposition(HostAction& action, HostActionDescriptor style) {
    action.putBoolean(style, "hangingRoman"_sid, false);
    action.putInteger(style, "autoTCY"_sid, kAutoTcy);
    action.putBoolean(style, "keepTogether"_sid, true);
    action.putEnumerated(style, "burasagari"_sid, "burasagari"_sid, "burasagariNone"_sid);
    action.putEnumerated(style, "preferredKinsokuOrder"_sid, "preferredKinsokuOrder"_sid,
                         "pushIn"_sid);
    action.putBoolean(style, "kurikaeshiMojiShori"_sid, false);
    // The two sets are chosen by name, and the names differ in form: this one is the English word,
    // the next the Japanese one in UTF-8.
    action.putString(style, "kinsokuSetName"_sid, "None");
    action.putString(style, "mojiKumiName"_sid, kMojiKumiNone);
    // False selects the composer that breaks line by line instead of weighing the whole paragraph.
    action.putBoolean(style, "textEveryLineComposer"_sid, false);
    action.putFloat(style, "defaultTabWidth"_sid, kDefaultTabWidth);
}

HostActionDescriptor paragraphStyle(HostAction& action, const PEMakeTextLayerInfoStr& info) {
    HostActionDescriptor style = action.descriptor();
    // The record supplies the alignment value itself, so it must be an identifier that the host
    // knows for the enumeration "Alg ". The key "Algn" and that type differ by design.
    action.putEnumerated(style, "Algn"_id, "Alg "_id, info.alignment);
    putZeroPoints(action, style,
                  {"firstLineIndent"_sid, "startIndent"_sid, "endIndent"_sid, "spaceBefore"_sid,
                   "spaceAfter"_sid});
    // A drop cap one line high is the same as none.
    action.putInteger(style, "dropCapMultiplier"_sid, kDropCapLines);
    action.putFloat(style, "autoLeadingPercentage"_sid, kAutoLeadingPercentage);
    action.putEnumerated(style, "leadingType"_sid, "leadingType"_sid, "leadingAbove"_sid);
    putParagraphHyphenation(action, style);
    putParagraphJustification(action, style);
    putParagraphComposition(action, style);
    return style;
}

// A list of one range over the whole text (bytes 0 to length) holding style under styleKey.
HostActionList wholeTextRange(HostAction& action, HostID rangeClass, HostID styleKey,
                              HostID styleClass, HostActionDescriptor style, int32_t length) {
    // For the text "Hello" the range runs from 0 to 5, so the end is the position after the last
    // byte. Giving both the character and the paragraph style one such range leaves no part of the
    // text without a style.
    HostActionDescriptor range = action.descriptor();
    action.putInteger(range, "From"_id, 0);
    action.putInteger(range, "T   "_id, length);
    action.putObject(range, styleKey, styleClass, style);
    HostActionList ranges = action.list();
    action.listObject(ranges, rangeClass, range);
    return ranges;
}

}  // namespace

// Builds the whole layer description, then plays one make event with it. Each helper returns a
// finished descriptor or list before it is put into its parent, so nothing depends on changing a
// part after it was added.
int32_t PEMakeTextLayer(const PEMakeTextLayerInfoStr* info) {
    // Both info and its text must be non-null and the text must end in a zero byte, because they
    // are read before the first host call.
    const auto length = static_cast<int32_t>(std::strlen(info->text));
    HostAction action;
    HostActionDescriptor event = action.descriptor();
    HostActionReference layerClass = action.reference();
    // The reference names the class of text layers and not an existing layer, since the event
    // makes a new one.
    action.refClass(layerClass, "TxLr"_id);
    action.putReference(event, "null"_id, layerClass);

    HostActionDescriptor layer = action.descriptor();
    action.putString(layer, "Txt "_id, info->text);
    action.putObject(layer, "warp"_sid, "warp"_sid, warp(action));
    action.putObject(layer, "TxtC"_id, "Pnt "_id, percentPoint(action));
    action.putEnumerated(layer, "textGridding"_sid, "textGridding"_sid, "None"_id);
    action.putEnumerated(layer, "Ornt"_id, "Ornt"_id, "Hrzn"_id);
    // Key and enumeration type have different codes here, unlike the two settings above.
    action.putEnumerated(layer, "AntA"_id, "Annt"_id, "AnCr"_id);
    action.putList(layer, "textShape"_sid, textShape(action, *info));
    // The character style is sent as a list of ranges; one range suffices because all the text
    // looks the same. Text in mixed styles would need several ranges here.
    action.putList(layer, "Txtt"_id,
                   wholeTextRange(action, "Txtt"_id, "TxtS"_id, "TxtS"_id,
                                  characterStyle(action, *info), length));
    action.putList(layer, "paragraphStyleRange"_sid,
                   wholeTextRange(action, "paragraphStyleRange"_sid, "paragraphStyle"_sid,
                                  "paragraphStyle"_sid, paragraphStyle(action, *info), length));
    // An empty list means no pairs kerned by hand, which leaves kerning to the metrics setting in
    // the character style.
    action.putList(layer, "kerningRange"_sid, action.list());
    // The layer goes in last, when it is complete, under the class that the reference above names.
    action.putObject(event, "Usng"_id, "TxLr"_id, layer);
    return action.play("Mk  "_id, event);
}

}  // namespace layout
