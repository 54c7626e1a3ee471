/*
 * Keeps the deployment settings as one set of strings in the current engine context, starting from
 * built-in defaults and the content root that is found; setters replace single strings, and
 * getters return references into the same set, so a reference kept across an override reads the
 * new text.
 */
#include "Settings.h"

#include "Content.h"
#include "ContentEngine.h"
#include "EngineContext.h"
#include "SettingsEngine.h"

namespace {
struct Values {
    std::string scoreServer = ZELTO_SCORE_SERVER;
    std::string caBundle = ZELTO_CA_BUNDLE;
    std::string reviewPage = ZELTO_REVIEW_PAGE;
    std::string privacyPage = ZELTO_PRIVACY_PAGE;
    std::string contentDir = Content::FindRoot();
};

Values& values() {
    return EngineContext::Current().Get<Values>();
}
}  // namespace

namespace Settings {
const std::string& scoreServer() { return values().scoreServer; }
const std::string& caBundle() { return values().caBundle; }
const std::string& reviewPageUrl() { return values().reviewPage; }
const std::string& privacyPageUrl() { return values().privacyPage; }
const std::string& contentDir() { return values().contentDir; }

// "host//" is stored as "host". The default in Values does not pass through here and is used
// exactly as written.
void SetScoreServer(std::string url) {
    // Request paths are appended with their own leading slash.
    while (!url.empty() && url.back() == '/') url.pop_back();
    values().scoreServer = std::move(url);
}

void SetCaBundle(std::string path) { values().caBundle = std::move(path); }

void SetContentDir(std::string dir) { values().contentDir = std::move(dir); }
}  // namespace Settings
