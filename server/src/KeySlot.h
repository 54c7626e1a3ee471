#pragma once
// The cluster's hash slot of a key: CRC16 of its hash tag (the text between the first '{' and
// the next '}', when not empty) or of the whole key, modulo 16384.

#include <cstdint>
#include <string_view>

constexpr int kClusterSlots = 16384;

int KeySlot(std::string_view key);
