// The media detail values that a printer's settings record (`UISave`) holds.
#pragma once

#include "setting_groups.h"
#include "settings/ui_save.h"

/// Every media detail field of `record`: margins, drying times, cutting, calibration, head and
/// medium settings, blur prevention and mirror printing.
MediaDetailValues mediaDetailsFromUISave(const UISave& record);
