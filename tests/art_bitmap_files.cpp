/*
 * Extracts the bitmaps a built library carries so that tests can check them. A Windows DLL is read
 * through its PE resource tree, a Linux library through its .k77s_art section, and the linked
 * build through findBitmapResource. Every field read goes through u16, u32 or u64, which return 0
 * past the end, so a truncated file reads as zeros that later checks reject. Results are
 * BitmapSets keyed by id, with a problem text on failure. parseDib then reads a bitmap's header
 * fields and decodes its pixels.
 */
#include "tests/art_bitmap_files.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "common/byte_order.h"
#include "resources/art_pack.h"
#include "resources/bitmap_resources.h"
#include "toolkit/dib_decoder.h"

namespace {

// Little-endian fields of a file that may be cut short: 0 past its end.
uint32_t u16(const Bytes &b, size_t at)
{
    return at + 2 <= b.size() ? readLittleEndian16(&b[at]) : 0;
}
uint32_t u32(const Bytes &b, size_t at)
{
    return at + 4 <= b.size() ? readLittleEndian32(&b[at]) : 0;
}
uint64_t u64(const Bytes &b, size_t at)
{
    return at + 8 <= b.size() ? readLittleEndian64(&b[at]) : 0;
}

constexpr uint32_t kRtBitmap = 2;
constexpr uint32_t kLanguageEnUs = 1033;
constexpr uint32_t kSubdirectory = 0x80000000u;

struct Section {
    uint32_t virtualAddress, virtualSize, rawSize, rawOffset;
};

// File offset of a relative virtual address, or 0 when no section holds it.
size_t fileOffset(const std::vector<Section> &sections, uint32_t rva)
{
    for (const Section &s : sections) {
        uint32_t extent = std::max(s.virtualSize, s.rawSize);
        // A section holds an address when the address falls within both its virtual extent and its
        // raw data. For example, a section at 0x3000 whose 0x400 bytes of raw data start at 0x1200
        // maps 0x3010 to 0x1210.
        if (rva >= s.virtualAddress && rva < s.virtualAddress + extent && rva - s.virtualAddress < s.rawSize)
            return s.rawOffset + (rva - s.virtualAddress);
    }
    return 0;
}

struct DirectoryEntry {
    uint32_t id;
    uint32_t offset; // with kSubdirectory set for a subdirectory
};

std::vector<DirectoryEntry> directoryEntries(const Bytes &file, size_t directory)
{
    std::vector<DirectoryEntry> entries;
    // A resource directory counts its named and numbered entries in the two 16-bit fields at 12
    // and 14. Its 8-byte entries start at offset 16.
    size_t count = u16(file, directory + 12) + u16(file, directory + 14);
    for (size_t i = 0; i < count; ++i) {
        size_t at = directory + 16 + 8 * i;
        entries.push_back({u32(file, at), u32(file, at + 4)});
    }
    return entries;
}

} // namespace

Bytes readWholeFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

BitmapSet bitmapsOfWindowsDll(const Bytes &file)
{
    BitmapSet set;
    if (file.size() < 64 || file[0] != 'M' || file[1] != 'Z') return {{}, "not a PE file"};
    // The word at 0x3c locates the PE header, whose signature is checked next.
    size_t pe = u32(file, 0x3c);
    if (u32(file, pe) != 0x00004550) return {{}, "no PE signature"};
    size_t sectionCount = u16(file, pe + 6), optionalSize = u16(file, pe + 20);
    size_t optional = pe + 24;
    uint32_t magic = u16(file, optional);
    // The optional header's magic value picks where the data directories start: 112 bytes in for
    // 0x20b and 96 otherwise. The resource directory is entry 2, and each entry is 8 bytes.
    size_t directories = magic == 0x20b ? optional + 112 : optional + 96;
    uint32_t resourceRva = u32(file, directories + 2 * 8);
    std::vector<Section> sections;
    for (size_t i = 0; i < sectionCount; ++i) {
        // Section headers are 40 bytes each and follow the optional header. The fields read are
        // address, virtual size, raw size and raw offset.
        size_t at = optional + optionalSize + 40 * i;
        sections.push_back({u32(file, at + 12), u32(file, at + 8), u32(file, at + 16), u32(file, at + 20)});
    }
    size_t root = fileOffset(sections, resourceRva);
    if (!resourceRva || !root) return {{}, "no resource directory"};

    // Walks three levels: type, then id, then language. Subdirectory offsets are relative to the
    // root, with the top bit cleared.
    for (const DirectoryEntry &type : directoryEntries(file, root)) {
        if (type.id != kRtBitmap) continue;
        if (!(type.offset & kSubdirectory)) return {{}, "bitmap type entry is not a directory"};
        for (const DirectoryEntry &name : directoryEntries(file, root + (type.offset & ~kSubdirectory))) {
            if (name.id & kSubdirectory) return {{}, "a bitmap is named, not numbered"};
            for (const DirectoryEntry &language : directoryEntries(file, root + (name.offset & ~kSubdirectory))) {
                // Other languages are noted in problem but do not stop the walk. The last such
                // note is kept, and the set is still returned with its bitmaps.
                if (language.id != kLanguageEnUs) {
                    set.problem = "bitmap " + std::to_string(name.id) + " has language " + std::to_string(language.id);
                    continue;
                }
                // A language entry points at a data entry that holds the data's address and its
                // size.
                size_t entry = root + language.offset;
                size_t data = fileOffset(sections, u32(file, entry));
                size_t size = u32(file, entry + 4);
                if (!data || data + size > file.size()) return {{}, "bitmap data outside the file"};
                // A repeated id replaces the earlier bytes.
                set.bitmaps[int(name.id)] = Bytes(file.begin() + data, file.begin() + data + size);
            }
        }
    }
    return set;
}

BitmapSet bitmapsOfLinuxLibrary(const Bytes &file)
{
    // Byte 4 of the identification must be 2, the 64-bit class.
    if (file.size() < 64 ||
        std::memcmp(file.data(),
                    "\x7f"
                    "ELF",
                    4) != 0 ||
        file[4] != 2)
        return {{}, "not a 64-bit ELF file"};
    size_t sectionTable = size_t(u64(file, 0x28));
    // Reads the section table's entry size, its entry count and the index of the section holding
    // the names. The next line reads that section's file offset.
    size_t entrySize = u16(file, 0x3a), count = u16(file, 0x3c), namesIndex = u16(file, 0x3e);
    size_t names = size_t(u64(file, sectionTable + namesIndex * entrySize + 24));
    for (size_t i = 0; i < count; ++i) {
        size_t header = sectionTable + i * entrySize;
        size_t nameAt = names + u32(file, header);
        // The first section named .k77s_art is used, and its pack is searched with findInArtPack.
        if (nameAt >= file.size() || std::strcmp(reinterpret_cast<const char *>(&file[nameAt]), ".k77s_art") != 0)
            continue;
        size_t offset = size_t(u64(file, header + 24)), size = size_t(u64(file, header + 32));
        if (offset + size > file.size()) return {{}, "art section outside the file"};
        BitmapSet set;
        // Tries ids 120 to 154, eight past either end of the list, so a stray bitmap just outside
        // the listed range also shows up.
        for (int id = kFirstBitmapId - 8; id <= kLastBitmapId + 8; ++id) {
            BitmapResourceView view{};
            if (findInArtPack(&file[offset], size, id, &view)) set.bitmaps[id] = Bytes(view.dib, view.dib + view.size);
        }
        return set;
    }
    return {{}, "no .k77s_art section"};
}

BitmapSet bitmapsLinkedIn()
{
    BitmapSet set;
    // Uses the same id range, looked up through whichever findBitmapResource is linked into the
    // test.
    for (int id = kFirstBitmapId - 8; id <= kLastBitmapId + 8; ++id) {
        BitmapResourceView view{};
        if (findBitmapResource(id, &view)) set.bitmaps[id] = Bytes(view.dib, view.dib + view.size);
    }
    return set;
}

Dib parseDib(const Bytes &b)
{
    Dib dib;
    if (b.size() < 40) return dib;
    dib.headerSize = int(u32(b, 0));
    dib.width = int(u32(b, 4));
    dib.height = int(u32(b, 8));
    dib.planes = int(u16(b, 12));
    dib.bitsPerPixel = int(u16(b, 14));
    dib.compression = int(u32(b, 16));
    dib.coloursUsed = int(u32(b, 32));
    // A dib is complete only when it is bottom-up (positive height) and the decoder accepts it.
    // Otherwise stride and rows are not set.
    dib.complete = dib.height > 0 && decodeDib(b.data(), b.size(), dib.pixels);
    if (!dib.complete) return dib;
    // Rows are padded to a multiple of 4 bytes. Five pixels at 24 bits take 15 bytes and round up
    // to 16, while 16 pixels at 32 bits take exactly 64.
    dib.stride = (size_t(dib.width) * (dib.bitsPerPixel / 8) + 3) & ~size_t(3);
    // The pixel rows are taken to start right after the header.
    dib.rows = b.data() + dib.headerSize;
    return dib;
}

uint8_t Dib::fourthByte(int x, int y) const
{
    // Rows are stored bottom-up, so y = 0 reads the last stored row, which is row 31 when the
    // height is 32. This reads byte 3 of a 4-byte pixel, so it assumes a complete 32-bit dib.
    return rows[stride * size_t(height - 1 - y) + size_t(x) * 4 + 3];
}
