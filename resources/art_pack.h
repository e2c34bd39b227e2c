// The Linux plug-in carries its bitmaps as one pack compiled into a section
// of its own (.k77s_art): an 8-byte tag "K77SART1", a little-endian 32-bit
// count, one {id, offset, size} record of three 32-bit words per bitmap
// (offsets from the start of the pack), then the bitmaps, each stored as a
// Windows bitmap resource stores it.
#pragma once

#include <cstddef>

#include "resources/bitmap_resources.h"

constexpr char kArtPackTag[8] = {'K', '7', '7', 'S', 'A', 'R', 'T', '1'};
constexpr size_t kArtPackHeaderSize = 12;
constexpr size_t kArtPackRecordSize = 12;

// False when the pack is malformed or holds no bitmap of that id; a record
// pointing outside the pack counts as malformed.
bool findInArtPack(const unsigned char *pack, size_t packSize, int id, BitmapResourceView *view);
