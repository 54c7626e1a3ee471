#include "TextFile.h"

#include <filesystem>
#include <fstream>

namespace {
// Far beyond any scene or script; a bound so that a device file such as /dev/zero cannot eat the
// memory.
constexpr std::size_t kMaxBytes = 16 * 1024 * 1024;
}  // namespace

bool ReadTextFile(const std::string& path, std::string& out) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return false;
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::string text;
    char chunk[64 * 1024];
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(file.gcount()));
        if (text.size() > kMaxBytes) return false;
    }
    if (file.bad()) return false;
    out = std::move(text);
    return true;
}
