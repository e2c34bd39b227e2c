// Every built library carries the nineteen bitmaps with the ids, sizes,
// depths and image counts the editor's controls depend on, stored as a
// Windows bitmap resource stores them, and all carry the same pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

#include "resources/film_strips.h"
#include "tests/art_bitmap_files.h"

namespace {

#ifdef K77S_ART_SO_FILE
constexpr const char *kBuiltLibrary = K77S_ART_SO_FILE;
#else
constexpr const char *kBuiltLibrary = nullptr; // a Windows build checks what it links in
#endif

struct Source {
    const char *name;
    const char *pathVariable; // environment variable naming the file; null for the linked-in library
    const char *builtPath;    // the file when the variable is not set
    bool windows;
};

// A Windows build has the native tests read its DLL, naming it in
// K77S_ART_DLL.
const Source kSources[] = {
    {"linked", nullptr, nullptr, false},
    {"linux_so", "K77S_ART_SO", kBuiltLibrary, false},
    {"windows_dll", "K77S_ART_DLL", nullptr, true},
};

void PrintTo(const Source &source, std::ostream *out)
{
    *out << source.name;
}

class ArtInLibrary : public ::testing::TestWithParam<Source> {
protected:
    void SetUp() override
    {
        const Source &source = GetParam();
        if (!source.pathVariable) {
            set_ = bitmapsLinkedIn();
            return;
        }
        const char *fromEnvironment = std::getenv(source.pathVariable);
        const char *path = fromEnvironment ? fromEnvironment : source.builtPath;
        if (!path) GTEST_SKIP() << source.pathVariable << " names no file";
        Bytes file = readWholeFile(path);
        ASSERT_FALSE(file.empty()) << path;
        set_ = source.windows ? bitmapsOfWindowsDll(file) : bitmapsOfLinuxLibrary(file);
        ASSERT_EQ(set_.problem, "") << path;
    }

    BitmapSet set_;
};

TEST_P(ArtInLibrary, HoldsExactlyTheNineteenBitmaps)
{
    std::vector<int> ids;
    for (const auto &[id, bytes] : set_.bitmaps)
        ids.push_back(id);
    std::vector<int> expected;
    for (const FilmStrip &e : kFilmStrips)
        expected.push_back(e.id);
    EXPECT_EQ(ids, expected);
}

TEST_P(ArtInLibrary, EachBitmapIsAnUncompressedDibOfItsCatalogueSize)
{
    for (const FilmStrip &e : kFilmStrips) {
        SCOPED_TRACE("bitmap " + std::to_string(e.id));
        auto found = set_.bitmaps.find(e.id);
        ASSERT_NE(found, set_.bitmaps.end());
        Dib dib = parseDib(found->second);
        EXPECT_EQ(dib.headerSize, 40);
        EXPECT_EQ(dib.width, e.width);
        EXPECT_EQ(dib.height, e.height()); // positive: rows bottom-up
        EXPECT_EQ(dib.planes, 1);
        EXPECT_EQ(dib.bitsPerPixel, e.bitsPerPixel);
        EXPECT_EQ(dib.compression, 0);
        EXPECT_EQ(dib.coloursUsed, 0);
        EXPECT_TRUE(dib.complete);
        // The controls take their image count from the height.
        EXPECT_EQ(dib.height % e.imageHeight, 0);
        EXPECT_EQ(dib.height / e.imageHeight, e.images);
    }
}

TEST_P(ArtInLibrary, EveryPixelIsOpaque)
{
    for (const FilmStrip &e : kFilmStrips) {
        if (e.bitsPerPixel != 32) continue;
        Dib dib = parseDib(set_.bitmaps[e.id]);
        ASSERT_TRUE(dib.complete) << e.id;
        int transparent = 0;
        for (int y = 0; y < dib.height; ++y)
            for (int x = 0; x < dib.width; ++x)
                transparent += dib.fourthByte(x, y) != 0xff;
        EXPECT_EQ(transparent, 0) << "bitmap " << e.id;
    }
}

TEST_P(ArtInLibrary, CarriesTheSamePixelsAsEveryOtherBuild)
{
    BitmapSet reference = bitmapsLinkedIn();
    for (const FilmStrip &e : kFilmStrips) {
        const Bytes &mine = set_.bitmaps[e.id];
        const Bytes &theirs = reference.bitmaps[e.id];
        // Resources may be padded to a multiple of 4 or 8 bytes.
        ASSERT_GE(mine.size(), theirs.size()) << e.id;
        EXPECT_TRUE(std::equal(theirs.begin(), theirs.end(), mine.begin())) << "bitmap " << e.id;
    }
}

INSTANTIATE_TEST_SUITE_P(Builds, ArtInLibrary, ::testing::ValuesIn(kSources),
                         [](const ::testing::TestParamInfo<Source> &info) { return std::string(info.param.name); });

} // namespace
