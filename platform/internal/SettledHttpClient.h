#pragma once
// Headless runs must replay exactly, but a transfer takes as long as the network makes it. This
// client wraps another and, at each poll, waits until every request started so far has finished,
// so a request made in one frame always completes in the next. Engine-internal.

#include <memory>

#include "Http.h"
#include "HttpEngine.h"

std::unique_ptr<HttpClient> MakeSettledHttpClient(std::unique_ptr<HttpClient> inner, const HttpLimits& limits);
