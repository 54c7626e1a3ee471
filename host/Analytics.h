#pragma once
// Hears the host's remote configuration. One per process, on the object named "OrvoManager" (the
// name the host sends remote configurations to); it survives scene changes and a later duplicate
// destroys itself. Created by OrvoManager::Initialize.

#include <string>

#include "SingleInstance.h"

class Analytics : public SingleInstance<Analytics> {
public:
    bool remoteConfigFetched = false;
    // The first configuration received, as the host sent it.
    std::string remoteConfigJSON;

    void OnCreate() override;

    // Keeps the first configuration; later ones are ignored.
    void RemoteConfigCallback(const std::string& data);
};
