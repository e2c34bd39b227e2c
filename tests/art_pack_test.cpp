// The Linux plug-in's bitmap pack is read defensively: a damaged pack
// yields no bitmap rather than a read outside it.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "resources/art_pack.h"

namespace {

// Builds the tag, then the record count and the given words, each as a little-endian 32-bit value,
// then dataBytes bytes of 0xab. Each record is id, offset and size, with the offset counted from
// the pack's start: the intact case expects its view at byte 24 with size 8.
std::vector<unsigned char> packOf(unsigned count, std::vector<unsigned> words, size_t dataBytes)
{
    std::vector<unsigned char> pack(kArtPackTag, kArtPackTag + sizeof kArtPackTag);
    words.insert(words.begin(), count);
    for (unsigned w : words)
        for (int i = 0; i < 4; ++i)
            pack.push_back((unsigned char)(w >> (8 * i)));
    pack.resize(pack.size() + dataBytes, 0xab);
    return pack;
}

TEST(ArtPack, FindsABitmapByIdAndRejectsDamage)
{
    struct Case {
        const char *what;
        std::vector<unsigned char> pack;
        int id;
        bool found;
    };
    // "data past the end" asks for 9 bytes where 8 exist. In "offset wrapping round", 0xfffffff0 +
    // 0x20 wraps in 32 bits to 0x10. With 100 records, their table needs more bytes than the pack
    // holds.
    const Case cases[] = {
        {"intact", packOf(1, {130, 24, 8}, 8), 130, true},
        {"other id", packOf(1, {130, 24, 8}, 8), 131, false},
        {"data past the end", packOf(1, {130, 24, 9}, 8), 130, false},
        {"offset past the end", packOf(1, {130, 4000, 1}, 8), 130, false},
        {"offset wrapping round", packOf(1, {130, 0xfffffff0u, 0x20}, 8), 130, false},
        {"more records than bytes", packOf(100, {130, 24, 8}, 8), 130, false},
        {"no tag", std::vector<unsigned char>(40, 0), 130, false},
        {"shorter than its header", std::vector<unsigned char>(kArtPackTag, kArtPackTag + 8), 130, false},
    };
    for (const Case &c : cases) {
        // The view is read only when the lookup reports success.
        BitmapResourceView view{nullptr, 0};
        EXPECT_EQ(findInArtPack(c.pack.data(), c.pack.size(), c.id, &view), c.found) << c.what;
        if (c.found) {
            EXPECT_EQ(view.dib, c.pack.data() + 24) << c.what;
            EXPECT_EQ(view.size, 8u) << c.what;
        }
    }
}

} // namespace
