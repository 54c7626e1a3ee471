/*
 * Finds the address a request came from by walking the forwarded list from its right end while the
 * hops are in trustedProxies.
 */
#include "ClientAddress.h"

#include <algorithm>

namespace {
bool Trusted(std::string_view address, const std::vector<std::string>& trustedProxies) {
    return std::find(trustedProxies.begin(), trustedProxies.end(), address) != trustedProxies.end();
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}
}  // namespace

std::string ClientAddress(const std::string& peer, std::string_view forwardedFor,
                          const std::vector<std::string>& trustedProxies) {
    std::string_view client = peer;
    // A peer outside the list may have sent any header, so it is ignored.
    if (!Trusted(client, trustedProxies)) return peer;
    while (!forwardedFor.empty()) {
        std::size_t comma = forwardedFor.rfind(',');
        std::string_view hop = Trim(comma == std::string_view::npos ? forwardedFor : forwardedFor.substr(comma + 1));
        forwardedFor = comma == std::string_view::npos ? std::string_view{} : forwardedFor.substr(0, comma);
        if (hop.empty()) continue;
        client = hop;
        // With P and Q listed, peer P and "X, C, Q" give C, and X is never read.
        if (!Trusted(hop, trustedProxies)) break;
    }
    return std::string(client);
}
