/*
 * Joins a relative path to the content root, or returns it unchanged when the root is empty.
 */
#include "Content.h"

#include "Settings.h"

namespace Content {
std::string Where(const std::string& relPath) {
    const std::string& root = Settings::contentDir();
    return root.empty() ? relPath : root + "/" + relPath;
}
}  // namespace Content
