/*
 * Copies a whole file into memory in binary mode, so line endings arrive unchanged.
 */
#include "TextFile.h"

#include <fstream>
#include <sstream>

bool ReadTextFile(const std::string& path, std::string& out) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream text;
    text << file.rdbuf();
    out = text.str();
    // An empty file counts as read: the copy that moved nothing marks text as failed, not file.
    return !file.bad();
}
