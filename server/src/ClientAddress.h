#pragma once
// Which address a request counts against for the rate limits.

#include <string>
#include <string_view>
#include <vector>

// The peer's address, unless the peer is one of `trustedProxies`: then the address its
// X-Forwarded-For header names last that is not itself a trusted proxy (a client can write
// anything at the front of that header, only the proxies' own appends can be believed).
std::string ClientAddress(const std::string& peer, std::string_view forwardedFor,
                          const std::vector<std::string>& trustedProxies);
