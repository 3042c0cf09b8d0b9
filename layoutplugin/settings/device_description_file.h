// A device description of the canvas-size list's family: a printer's names, margins and limits.
#pragma once

#include <libxml/tree.h>

#include <cstdint>
#include <filesystem>

#include "settings/canvas_list_records.h"

namespace layout {

/// Reads the description at `path`: root "OrvaneLayoutPlugIn" with one each of "PrinterName",
/// "PrintPlugin", "PrintPlginFile", "Margin" and "Limit"; "Margin" and "Limit" hold "Roll" and
/// "Cut" and may hold "Casette". kCanvasListOk, kCanvasListBadForm or kCanvasListNotXml; `device`
/// is left as it was on a failure.
int32_t loadDeviceDataFromXML(const std::filesystem::path& path, XMLDATADeviceStr& device);

/// A margin from the children "Left", "Top", "Right" and "Bottom" of `element`; false, with all
/// zeros, when one is missing.
bool getXMLElementToDoublerect(const xmlNode* element, DoubleRect& rect);

/// A limit from the children "MaxW", "MaxH" and "MinH" of `element` (the minimum width is read
/// from "MinH" too); false, with all zeros, when one is missing.
bool getXMLElementToDoublerect2(const xmlNode* element, DoubleRect& rect);

}  // namespace layout
