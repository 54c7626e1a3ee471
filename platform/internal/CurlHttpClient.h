#pragma once
// The HTTP client of desktop builds: libcurl's multi interface, moved on by Poll on the main
// thread, so no thread of our own is needed but the one that opens libcurl (CurlLibrary.h) when the
// first request that needs the network comes. Requests made before it is open wait for it. Engine-internal: App creates it and hands it to Http.

#include <memory>

#include "CurlLibrary.h"
#include "Http.h"
#include "HttpEngine.h"

enum class NetworkStart {
    AtOnce,           // libcurl is opened at the first request
    AfterFirstFrame,  // not before the game is on screen (HttpClient::FirstFramePresented)
};

std::unique_ptr<HttpClient> MakeCurlHttpClient(const HttpLimits& limits, NetworkStart start = NetworkStart::AtOnce,
                                               const char* library = kCurlLibraryName);
