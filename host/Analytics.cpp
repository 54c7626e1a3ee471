/*
 * Takes the object name the host addresses and keeps the text of its first remote configuration
 * message for OrvoManager to read.
 */
#include "Analytics.h"

void Analytics::OnCreate() {
    if (!ClaimInstance()) return;
    gameObject().SetName("OrvoManager");
    gameObject().RegisterMessageHandler("RemoteConfigCallback", [this](const std::string& d) { RemoteConfigCallback(d); });
}

void Analytics::RemoteConfigCallback(const std::string& data) {
    if (remoteConfigFetched) return;
    remoteConfigFetched = true;
    remoteConfigJSON = data;
}
