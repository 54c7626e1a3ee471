#pragma once
// Engine side: reading a whole file (scene files, scripts) into memory.

#include <string>

// The file's bytes into `out`; false when it cannot be opened or read, is a folder, or holds more
// than 16 MiB.
bool ReadTextFile(const std::string& path, std::string& out);
