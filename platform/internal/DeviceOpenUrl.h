#pragma once
// Engine side of Device::OpenURL: what opens an address once the trace has recorded the request.
// Chosen once at start. Engine-internal.

#include <string>

namespace Device {
using UrlOpener = void (*)(const std::string& url);
void SetUrlOpener(UrlOpener opener);

// Hands the address to the system's browser or store application.
void OpenUrlWithSystem(const std::string& url);
// Opens nothing: runs that must replay exactly only record the request.
void OpenNoUrl(const std::string& url);
}  // namespace Device
