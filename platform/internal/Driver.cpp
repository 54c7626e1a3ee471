#include "Driver.h"

namespace {
DriverProbe* current = nullptr;
}

namespace Driver {
void SetProbe(DriverProbe* probe) { current = probe; }

// Only the probe that is registered may clear itself: a controller of a newer scene may already
// have taken its place when an older one goes away.
void ClearProbe(DriverProbe* probe) {
    if (current == probe) current = nullptr;
}

DriverProbe* probe() { return current; }
}  // namespace Driver
