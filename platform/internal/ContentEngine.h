#pragma once
// The engine's half of content reading: where the content root is.

#include <string>

namespace Content {
// The content root of a desktop run when none is given. The first of `content/`
// beside the executable (a build folder, an unpacked game) and `../share/zelto/content` from it
// (an installed game) that exists; on Android empty, so that paths name the package's assets.
std::string FindRoot();
}  // namespace Content
