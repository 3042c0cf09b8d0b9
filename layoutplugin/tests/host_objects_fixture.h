// The recording host with the objects the host actions read: the application (foreground colour,
// version, folders, interface and colour settings), the current document, its current layer and
// history state.
#pragma once

#include <string>

#include "layouthost/descriptor.h"
#include "recording_host_fixture.h"
#include "suites/four_char_code.h"

namespace layout {

using namespace layout::literals;

// The user's foreground colour before an action.
inline constexpr int32_t kUserRed = 12;
// The three channel values differ, so a swapped channel shows in a comparison.
inline constexpr int32_t kUserGreen = 34;
inline constexpr int32_t kUserBlue = 56;

// Each builder returns a fresh descriptor, and the constructor registers one of each under its
// class code. A derived test can call a builder with other arguments and set the object again to
// change what an action reads.
class HostObjectsTest : public RecordingHostTest {
  protected:
    // The builders use the host through id(). That works here because the base class, which holds
    // the host, is complete before this body runs.
    HostObjectsTest() {
        host.setObject("capp"_id, application());
        host.setObject("Dcmn"_id, document());
        host.setObject("Lyr "_id, layer());
        host.setObject("HstS"_id, historyState(3));
    }

    // For keys written as names instead of four-character codes. The number comes from this
    // fixture's host, so ask for it here and do not carry it over from another host.
    HostTypeID id(const char* stringID) { return host.typeID(stringID); }

    layouthost::Descriptor application() {
        // The nested objects are filled first and put into the application's descriptor at the
        // end.
        layouthost::Descriptor colour;
        colour.putInteger("Rd  "_id, kUserRed)
            .putInteger("Grn "_id, kUserGreen)
            .putInteger("Bl  "_id, kUserBlue);
        layouthost::Descriptor version;
        version.putInteger("VrsM"_id, 12).putInteger("VrsN"_id, 1);
        layouthost::Descriptor plugins;
        plugins.putBoolean("AdPl"_id, true).putAlias("PlgF"_id, "/usr/lib");
        layouthost::Descriptor interface;
        interface.putBoolean(id("openNewDocsAsTabs"), true);
        layouthost::Descriptor colourSettings;
        colourSettings.putString(id("workingRGB"), "sRGB IEC61966-2.1")
            .putString(id("workingCMYK"), "Coated FOGRA39")
            .putString(id("workingGray"), "Dot Gain 20%");
        layouthost::Descriptor app;
        app.putObject("FrgC"_id, "RGBC"_id, colour)
            .putObject("HstV"_id, "HstV"_id, version)
            .putObject("PlgP"_id, "PlgP"_id, plugins)
            .putAlias(id("preferencesFolder"), "/etc")
            .putAlias("Path"_id, "/usr/bin")
            .putObject(id("interfacePrefs"), id("interfacePrefs"), interface)
            .putObject(id("colorSettings"), id("colorSettings"), colourSettings);
        return app;
    }

    // Width and height carry the unit #Rlt, whereas the layer's bounds are in #Pxl, so the two
    // cannot be compared as bare numbers.
    layouthost::Descriptor document() {
        layouthost::Descriptor doc;
        doc.putEnumerated("Md  "_id, "ClrS"_id, "RGBC"_id)
            .putUnitFloat("Wdth"_id, "#Rlt"_id, 288.0)
            .putUnitFloat("Hght"_id, "#Rlt"_id, 216.0)
            .putUnitFloat("Rslt"_id, "#Rsl"_id, 300.0)
            .putString("Ttl "_id, "Beach.tif")
            .putInteger("NmbO"_id, 3)
            .putInteger("NmbL"_id, 2)
            .putInteger("Dpth"_id, 8)
            .putInteger("DocI"_id, 1234)
            .putEnumerated(id("manage"), id("manage"), "None"_id)
            .putString(id("profile"), "Adobe RGB (1998)");
        return doc;
    }

    // Arguments run top, left, bottom, right, with the vertical one first. The layer's bounds(10,
    // 20, 410, 620) is therefore 600 wide and 400 high.
    layouthost::Descriptor bounds(double top, double left, double bottom, double right) {
        layouthost::Descriptor box;
        box.putUnitFloat("Top "_id, "#Pxl"_id, top)
            .putUnitFloat("Left"_id, "#Pxl"_id, left)
            .putUnitFloat("Btom"_id, "#Pxl"_id, bottom)
            .putUnitFloat("Rght"_id, "#Pxl"_id, right);
        return box;
    }

    // An ordinary layer by default; pass true for one flagged as background. Opacity and fill
    // opacity differ, 255 and 204, so reading one for the other shows.
    layouthost::Descriptor layer(bool background = false) {
        layouthost::Descriptor lyr;
        lyr.putString("Nm  "_id, "Front")
            .putBoolean("Vsbl"_id, true)
            .putEnumerated("Md  "_id, "BlnM"_id, "Nrml"_id)
            .putInteger("Opct"_id, 255)
            .putInteger("LyrI"_id, 7)
            .putBoolean("Bckg"_id, background)
            .putBoolean("PrsT"_id, true)
            .putBoolean("lfxv"_id, true)
            .putInteger("gblA"_id, 120)
            .putInteger(id("fillOpacity"), 204)
            .putObject(id("bounds"), id("bounds"), bounds(10, 20, 410, 620));
        return lyr;
    }

    // Holds nothing but the count, 3 in the constructor's default set.
    layouthost::Descriptor historyState(int32_t count) {
        layouthost::Descriptor state;
        state.putInteger("Cnt "_id, count);
        return state;
    }
};

}  // namespace layout
