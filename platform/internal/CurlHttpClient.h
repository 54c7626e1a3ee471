#pragma once
// The HTTP client of desktop builds: libcurl's multi interface, moved on by Poll on the main
// thread, so no thread of our own is needed. Engine-internal: App creates it and hands it to Http.

#include <memory>

#include "Http.h"
#include "HttpEngine.h"

std::unique_ptr<HttpClient> MakeCurlHttpClient(const HttpLimits& limits);
