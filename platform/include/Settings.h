#pragma once
// Deployment settings: values that differ between builds of the game, not between players.
// Each has a default, fixed by the build (see CMakeLists.txt) or, for the content root, found where
// the game runs, and may be overridden at start.

#include <string>

namespace Settings {
// Base address of the score server, e.g. "https://scores.example.com" (no trailing slash).
const std::string& scoreServer();
// Certificate bundle for HTTPS; empty: the system's store.
const std::string& caBundle();
// The store's review page of the app and the privacy-policy page.
const std::string& reviewPageUrl();
const std::string& privacyPageUrl();
// Root of the game's content (scenes, pictures, audio, fonts); empty on Android: the package's assets.
const std::string& contentDir();
}  // namespace Settings
