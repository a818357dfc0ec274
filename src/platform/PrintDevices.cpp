/*
 * Loads the print module once, on first use, and hands out its function table; a flag set after
 * loading lets callers ask whether the module was ever loaded.
 */
#include "platform/PrintDevices.h"

#include <QtGlobal>
#include <atomic>

#include "platform/LoadableModule.h"

namespace bw {

namespace {
std::atomic<bool> loaded{false};
}  // namespace

const PrintDevices& Devices() {
    // Runs once; a missing entry symbol or a null table ends the program here, so callers never
    // get a null reference.
    static const PrintDevices* devices = [] {
        const auto entry =
            reinterpret_cast<PrintDevicesEntry>(ModuleSymbol("print", kPrintDevicesSymbol));
        const PrintDevices* d = entry ? entry() : nullptr;
        if (!d) qFatal("the print module libbw_print.so is missing: nothing can be printed");
        loaded = true;
        return d;
    }();
    return *devices;
}

bool DevicesLoaded() {
    return loaded;
}

}  // namespace bw
