// A shared library that loads but has no automation entry, for layout-host's tests.
extern "C" __attribute__((visibility("default"))) int NotAnEntry() {
    return 0;
}
