// Host actions with the palette colours: read and set a colour, draw a line, fill.
#include "actions/colour_actions.h"

#include "actions/host_action.h"
#include "actions/selection_actions.h"
#include "actions/unit_conversion.h"

namespace layout {

namespace {

// Plays host events that read and set a palette colour, draw a line as a shape layer and fill with
// the paint bucket. The line and fill events carry no colour values of their own, so both
// functions build the whole event first and hand it to playInColour, which borrows the foreground
// colour for that one play. The colour reads and writes in there run in HostActions of their own
// while the caller's action is still alive.
constexpr HostTypeID kForegroundColour = "FrgC"_id;

// Integers, as PEPaletteColorGet and PEPaletteColorSet take them, so a saved colour goes back
// without rounding here.
struct Colour {
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
};

// Plays event with the foreground colour set to colour, and puts the user's colour back whatever
// the play gave. When the user's colour cannot be read, nothing is changed and nothing played:
// the read's error is the answer.
int32_t playInColour(HostAction& action, HostID event, HostActionDescriptor descriptor,
                     Colour colour) {
    // An error met while the event was being built ends the call here, before the user's colour is
    // touched.
    if (!action.ok()) {
        return action.result();
    }
    Colour saved;
    if (const int32_t error =
            PEPaletteColorGet(&saved.red, &saved.green, &saved.blue, kForegroundColour)) {
        return error;
    }
    PEPaletteColorSet(colour.red, colour.green, colour.blue, kForegroundColour);
    // Kept before the restore, so the caller gets the outcome of the play and not that of the
    // colour change after it.
    const int32_t result = action.play(event, descriptor);
    PEPaletteColorSet(saved.red, saved.green, saved.blue, kForegroundColour);
    return result;
}

// The point of a fill's start; the horizontal value first.
void putStartPoint(HostAction& action, HostActionDescriptor point, const PEFillToolInfoStr& fill) {
    constexpr double kOnePixelIn = 1.0;
    switch (fill.mode) {
        case kFillAtOrigin:
            action.putUnitFloat(point, "Hrzn"_id, kUnitPixels, kOnePixelIn);
            action.putUnitFloat(point, "Vrtc"_id, kUnitPixels, kOnePixelIn);
            break;
        case kFillInRectangle:
            // The step inwards keeps the start off the selection's edge: a rectangle in pixels
            // with left 10 and top 20 starts the fill at 11 across and 21 down.
            action.putUnitFloat(point, "Hrzn"_id, fill.rectangle.unit,
                                fill.rectangle.left + kOnePixelIn);
            action.putUnitFloat(point, "Vrtc"_id, fill.rectangle.unit,
                                fill.rectangle.top + kOnePixelIn);
            break;
        case kFillAtPoint:
            // Unlike the rectangle, the point holds its horizontal value in top: top 30 and left
            // 40 start the fill at 30 across and 40 down.
            action.putUnitFloat(point, "Hrzn"_id, fill.point.unit, fill.point.top);
            action.putUnitFloat(point, "Vrtc"_id, fill.point.unit, fill.point.left);
            break;
        default:
            break;
    }
}

}  // namespace

// The reference under 'null' says which palette colour is set, and the RGBC object under 'T   '
// holds its new value.
int32_t PEPaletteColorSet(int32_t red, int32_t green, int32_t blue, uint32_t which) {
    HostAction action;
    HostActionDescriptor event = action.descriptor();
    HostActionReference colour = action.reference();
    action.refProperty(colour, "Clr "_id, which);
    action.putReference(event, "null"_id, colour);
    HostActionDescriptor rgb = action.descriptor();
    action.putInteger(rgb, "Rd  "_id, red);
    action.putInteger(rgb, "Grn "_id, green);
    action.putInteger(rgb, "Bl  "_id, blue);
    action.putObject(event, "T   "_id, "RGBC"_id, rgb);
    return action.play("setd"_id, event);
}

// Both descriptors belong to the action and are freed with it; only the three integers leave the
// function.
int32_t PEPaletteColorGet(int32_t* red, int32_t* green, int32_t* blue, uint32_t which) {
    HostAction action;
    HostActionDescriptor application = action.currentObject("capp"_id);
    HostActionDescriptor colour = action.getObject(application, which);
    action.getInteger(colour, "Rd  "_id, red);
    action.getInteger(colour, "Grn "_id, green);
    action.getInteger(colour, "Bl  "_id, blue);
    return action.result();
}

// Builds the event from the inside out: the two points go into the line, the line into the layer
// and the layer into the event.
int32_t PELineTool(PELineToolStr line) {
    HostAction action;
    HostActionDescriptor event = action.descriptor();
    HostActionReference layerClass = action.reference();
    action.refClass(layerClass, "contentLayer"_sid);
    action.putReference(event, "null"_id, layerClass);
    HostActionDescriptor layer = action.descriptor();
    action.putClass(layer, "Type"_id, "solidColorLayer"_sid);
    HostActionDescriptor shape = action.descriptor();
    HostActionDescriptor start = action.descriptor();
    action.putUnitFloat(start, "Hrzn"_id, kUnitRulerPoints, line.startX);
    action.putUnitFloat(start, "Vrtc"_id, kUnitRulerPoints, line.startY);
    action.putObject(shape, "Strt"_id, "Pnt "_id, start);
    HostActionDescriptor end = action.descriptor();
    action.putUnitFloat(end, "Hrzn"_id, kUnitRulerPoints, line.endX);
    action.putUnitFloat(end, "Vrtc"_id, kUnitRulerPoints, line.endY);
    action.putObject(shape, "End "_id, "Pnt "_id, end);
    // The width is in pixels while the end points are in ruler points, so the two do not scale
    // alike.
    action.putUnitFloat(shape, "Wdth"_id, kUnitPixels, line.width);
    action.putObject(layer, "Shp "_id, "Ln  "_id, shape);
    action.putObject(event, "Usng"_id, "contentLayer"_sid, layer);
    return playInColour(action, "Mk  "_id, event, {line.red, line.green, line.blue});
}

int32_t PEFillTool(PEFillToolInfoStr fill) {
    // The selection must exist before the fill starts inside it; when it cannot be made, nothing
    // is filled and its error is the answer.
    if (fill.mode == kFillInRectangle) {
        if (const int32_t error = PERectangleSelection(fill.rectangle)) {
            return error;
        }
    }
    int32_t result = 0;
    {
        // The block ends the action, and frees its descriptors, before PERectangleOff is called
        // below.
        HostAction action;
        HostActionDescriptor event = action.descriptor();
        HostActionDescriptor point = action.descriptor();
        putStartPoint(action, point, fill);
        action.putObject(event, "From"_id, "Pnt "_id, point);
        action.putInteger(event, "Tlrn"_id, fill.tolerance);
        action.putBoolean(event, "Mrgd"_id, fill.sampleMerged != 0);
        // The fill takes its contents from the foreground colour, which is why it is played
        // through playInColour.
        action.putEnumerated(event, "Usng"_id, "FlCn"_id, "FrgC"_id);
        action.putBoolean(event, "AntA"_id, fill.antiAliasing != 0);
        action.putUnitFloat(event, "Opct"_id, kUnitPercent, fill.opacity);
        action.putBoolean(event, "Cntg"_id, fill.contiguous != 0);
        result = playInColour(action, "Fl  "_id, event, {fill.red, fill.green, fill.blue});
    }
    // Reached with a selection of this function's own making only in rectangle mode; in the other
    // modes a selection the user made is left alone. The answer stays that of the fill.
    if (result == 0 && fill.mode == kFillInRectangle) {
        PERectangleOff();
    }
    return result;
}

}  // namespace layout
