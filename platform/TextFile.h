#pragma once
// Engine side: reading a whole file (scene files, scripts) into memory.

#include <string>

// The file's bytes into `out`; false when it cannot be opened or read.
bool ReadTextFile(const std::string& path, std::string& out);
