#pragma once
// The game's content (scenes, pictures, fonts, clips), named by paths relative to the content
// root: `content/` beside the executable on desktop, the package's assets on Android.
// Files named by the player or a driver script are not content: they go through TextFile.h.

#include <string>

namespace Content {
// The content file's bytes into `out`; false when it cannot be opened or read.
bool ReadAll(const std::string& relPath, std::string& out);

// Where `relPath` is looked for, as shown in log lines.
std::string Where(const std::string& relPath);
}  // namespace Content
