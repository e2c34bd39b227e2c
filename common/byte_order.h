// Fixed-size integers in a stated byte order, read and written the same way
// on every machine: little-endian in Windows bitmaps, PE files and the art
// pack; big-endian in bank and program files, MIDI files and PNG chunks.
#pragma once

#include <cstdint>
#include <vector>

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

inline uint16_t readBigEndian16(const unsigned char *bytes)
{
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

inline uint32_t readBigEndian32(const unsigned char *bytes)
{
    return uint32_t{readBigEndian16(bytes)} << 16 | uint32_t{readBigEndian16(bytes + 2)};
}

inline void appendBigEndian16(std::vector<unsigned char> &out, uint16_t value)
{
    out.push_back(static_cast<unsigned char>(value >> 8));
    out.push_back(static_cast<unsigned char>(value));
}

inline void appendBigEndian32(std::vector<unsigned char> &out, uint32_t value)
{
    appendBigEndian16(out, static_cast<uint16_t>(value >> 16));
    appendBigEndian16(out, static_cast<uint16_t>(value));
}
