/*
 * Maps a key to its cluster slot: the key is first narrowed to its hash tag, then a bit-by-bit
 * CRC16 is reduced to the slot range.
 */
#include "KeySlot.h"

namespace {
// CRC16-CCITT (XModem): polynomial 0x1021, initial value 0, as the cluster hashes keys.
std::uint16_t Crc16(std::string_view bytes) {
    std::uint16_t crc = 0;
    for (char c : bytes) {
        crc = static_cast<std::uint16_t>(crc ^ (static_cast<unsigned char>(c) << 8));
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}
}  // namespace

int KeySlot(std::string_view key) {
    const std::size_t open = key.find('{');
    if (open != std::string_view::npos) {
        const std::size_t close = key.find('}', open + 1);
        // "a{b}c" has open 1 and close 3, so only "b" is hashed; "a{}c" is hashed whole.
        if (close != std::string_view::npos && close > open + 1) key = key.substr(open + 1, close - open - 1);
    }
    return Crc16(key) % kClusterSlots;
}
