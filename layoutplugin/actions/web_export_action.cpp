// Writing the current document to a JPEG file through the host's web export.
#include "actions/web_export_action.h"

#include "actions/host_action.h"
#include "suites/alias_path.h"
#include "suites/suite_holders.h"

namespace layout {

namespace {

// Plays one export event that writes a JPEG, with only the quality and the target path taken from
// the caller. The path is first turned into an alias handle, which this code owns and must dispose
// of. The action lives in an inner scope, so it is gone before the handle is freed.
constexpr int32_t kMatteWhite = 255;

// Every export option but the quality and the file, as the export always sends them.
void putFixedOptions(HostAction& action, HostActionDescriptor options, int32_t quality) {
    action.putEnumerated(options, "Op  "_id, "SWOp"_id, "OpSa"_id);
    action.putEnumerated(options, "Fmt "_id, "IRFm"_id, "JPEG"_id);
    action.putBoolean(options, "Intr"_id, false);
    action.putInteger(options, "Qlty"_id, quality);
    action.putInteger(options, "QChS"_id, 0);
    action.putInteger(options, "QCUI"_id, 0);
    action.putBoolean(options, "QChT"_id, false);
    action.putBoolean(options, "QChV"_id, false);
    action.putBoolean(options, "Optm"_id, true);
    action.putInteger(options, "Pass"_id, 1);
    action.putFloat(options, "blur"_id, 0.0);
    action.putBoolean(options, "EICC"_id, false);
    action.putBoolean(options, "Mtt "_id, true);
    // JPEG has no transparency, so transparent pixels are blended against this white matte.
    action.putInteger(options, "MttR"_id, kMatteWhite);
    action.putInteger(options, "MttG"_id, kMatteWhite);
    action.putInteger(options, "MttB"_id, kMatteWhite);
    action.putBoolean(options, "SHTM"_id, false);
    action.putBoolean(options, "SImg"_id, true);
    action.putBoolean(options, "SSSO"_id, false);
    action.putList(options, "SSLt"_id, action.list());
    action.putBoolean(options, "DIDr"_id, false);
}

}  // namespace

int32_t PESaveForWeb(const PESaveForWebInfoStr* info) {
    HostHandle alias = nullptr;
    int32_t result = 0;
    {
        HostAction action;
        HostActionDescriptor event = action.descriptor();
        HostActionDescriptor options = action.descriptor();
        putFixedOptions(action, options, info->quality);
        // After an earlier error no alias is made, and the handle stays null.
        if (action.ok()) {
            // Passes the conversion's result to the action, so that a bad path counts as an error
            // of the export.
            action.fail(FullPathToAlias(info->path, &alias));
        }
        action.putAlias(options, "In  "_id, alias);
        action.putObject(event, "Usng"_id, "SaveForWeb"_sid, options);
        result = action.play("Expr"_id, event);
    }
    // Runs after success and failure alike; null means there is nothing to free.
    if (alias != nullptr) {
        sPSHandle->Dispose(alias);
    }
    return result;
}

}  // namespace layout
