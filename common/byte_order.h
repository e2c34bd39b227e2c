// Fixed-size integers in little-endian byte order, the order of Windows
// bitmaps, PE files and the art pack, read and written the same way on
// every machine.
#pragma once

#include <cstdint>

inline uint16_t readLittleEndian16(const unsigned char *bytes)
{
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

inline uint32_t readLittleEndian32(const unsigned char *bytes)
{
    return uint32_t{readLittleEndian16(bytes)} | uint32_t{readLittleEndian16(bytes + 2)} << 16;
}

inline uint64_t readLittleEndian64(const unsigned char *bytes)
{
    return uint64_t{readLittleEndian32(bytes)} | uint64_t{readLittleEndian32(bytes + 4)} << 32;
}

inline void writeLittleEndian16(unsigned char *bytes, uint16_t value)
{
    bytes[0] = static_cast<unsigned char>(value);
    bytes[1] = static_cast<unsigned char>(value >> 8);
}

inline void writeLittleEndian32(unsigned char *bytes, uint32_t value)
{
    writeLittleEndian16(bytes, static_cast<uint16_t>(value));
    writeLittleEndian16(bytes + 2, static_cast<uint16_t>(value >> 16));
}
