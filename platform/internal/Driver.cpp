#include "Driver.h"
#include "EngineContext.h"

namespace {
struct RegisteredProbe {
    DriverProbe* probe = nullptr;
};

DriverProbe*& registered() { return EngineContext::Current().Get<RegisteredProbe>().probe; }
}  // namespace

namespace Driver {
void SetProbe(DriverProbe* probe) { registered() = probe; }

// Only the probe that is registered may clear itself: a controller of a newer scene may already
// have taken its place when an older one goes away.
void ClearProbe(DriverProbe* probe) {
    if (registered() == probe) registered() = nullptr;
}

DriverProbe* probe() { return registered(); }
}  // namespace Driver
