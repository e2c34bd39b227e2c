/*
 * Finds one bitmap in a pack held in memory. It checks the tag, bounds the record count by what
 * fits after the header, then scans the records for the id, and the first match decides. A 48-byte
 * pack accepts at most (48 − 12) / 12 = 3 records.
 */
#include "resources/art_pack.h"

#include <cstring>

#include "common/byte_order.h"

bool findInArtPack(const unsigned char *pack, size_t packSize, int id, BitmapResourceView *view)
{
    if (!pack || packSize < kArtPackHeaderSize || std::memcmp(pack, kArtPackTag, sizeof kArtPackTag) != 0) return false;
    size_t count = readLittleEndian32(pack + 8);
    if (count > (packSize - kArtPackHeaderSize) / kArtPackRecordSize) return false;
    for (size_t i = 0; i < count; ++i) {
        const unsigned char *record = pack + kArtPackHeaderSize + i * kArtPackRecordSize;
        if (readLittleEndian32(record) != unsigned(id)) continue;
        size_t offset = readLittleEndian32(record + 4), size = readLittleEndian32(record + 8);
        // Written as a subtraction so that offset plus size cannot wrap around.
        if (offset > packSize || size > packSize - offset) return false;
        if (view) *view = BitmapResourceView{pack + offset, size};
        return true;
    }
    return false;
}
