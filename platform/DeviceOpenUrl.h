#pragma once
// Engine side of Device::OpenURL. Engine-internal.

namespace Device {
// Headless runs trace the request but open nothing.
void SetUrlOpening(bool enabled);
}
