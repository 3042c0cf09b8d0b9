// Every host action of the layout plug-in.
#pragma once

#include "actions/colour_actions.h"
#include "actions/document_actions.h"
#include "actions/history_actions.h"
#include "actions/host_readers.h"
#include "actions/layer_actions.h"
#include "actions/preference_actions.h"
#include "actions/selection_actions.h"
#include "actions/text_layer_action.h"
#include "actions/unit_conversion.h"
#include "actions/web_export_action.h"
