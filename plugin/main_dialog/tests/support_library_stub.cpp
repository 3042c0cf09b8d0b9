// A stand-in for the support page library of the plug-in bundle: it writes each call's
// arguments as a line "kind|printer|language" to the file that SUPPORT_STUB_LOG names and
// answers the number in SUPPORT_STUB_RESULT (0 without it). Built without
// SUPPORT_STUB_WITH_PAGE it lacks its function, as a damaged library would.
#include <cstdint>
#include <cstdlib>
#include <fstream>

#ifdef SUPPORT_STUB_WITH_PAGE
extern "C" __attribute__((visibility("default"))) std::int32_t ShowZelSupportPage(
    std::int32_t kind, const char* printerName, std::int32_t language) {
    if (const char* log = std::getenv("SUPPORT_STUB_LOG")) {
        std::ofstream(log, std::ios::app) << kind << '|' << printerName << '|' << language << '\n';
    }
    const char* result = std::getenv("SUPPORT_STUB_RESULT");
    return result != nullptr ? std::atoi(result) : 0;
}
#else
extern "C" __attribute__((visibility("default"))) std::int32_t ShowSomethingElse() {
    return 0;
}
#endif
