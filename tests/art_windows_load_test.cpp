// Windows itself finds and decodes the plug-in's bitmaps: each resource id
// loads as a bitmap of its catalogue size.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

#include "resources/film_strips.h"

namespace {

// Each test loads the plug-in named in K77S_ART_PLUGIN, or the build's own file when that variable
// is unset, and TearDown frees it.
class PluginModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char *fromEnvironment = std::getenv("K77S_ART_PLUGIN");
        const char *path = fromEnvironment ? fromEnvironment : K77S_ART_PLUGIN_FILE;
        module_ = LoadLibraryA(path);
        ASSERT_TRUE(module_) << "cannot load " << path;
    }
    void TearDown() override
    {
        if (module_) FreeLibrary(module_);
    }

    HMODULE module_ = nullptr;
};

TEST_F(PluginModule, EveryBitmapLoadsAtItsCatalogueSize)
{
    for (const FilmStrip &e : kFilmStrips) {
        SCOPED_TRACE("bitmap " + std::to_string(e.id));
        // Resource type 2 is RT_BITMAP; the language asked for is US English, 1033.
        HRSRC found = FindResourceExA(module_, MAKEINTRESOURCEA(2), MAKEINTRESOURCEA(e.id),
                                      MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
        ASSERT_TRUE(found);
        // A bitmap resource's data begins directly with its BITMAPINFOHEADER, with no file header
        // in front.
        const auto *header = static_cast<const BITMAPINFOHEADER *>(LockResource(LoadResource(module_, found)));
        ASSERT_TRUE(header);
        EXPECT_EQ(header->biSize, 40u);
        EXPECT_EQ(header->biBitCount, e.bitsPerPixel);

        // Sizes of 0 with LR_CREATEDIBSECTION load the bitmap at its own size, which GetObjectA
        // then reports.
        HANDLE image = LoadImageA(module_, MAKEINTRESOURCEA(e.id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
        ASSERT_TRUE(image);
        BITMAP bitmap{};
        ASSERT_TRUE(GetObjectA(image, sizeof bitmap, &bitmap));
        EXPECT_EQ(bitmap.bmWidth, e.width);
        EXPECT_EQ(bitmap.bmHeight, e.height());
        DeleteObject(image);
    }
}

TEST_F(PluginModule, HasNoBitmapOutsideTheCatalogue)
{
    // Ids 127 and 147 sit just outside the catalogue's 128 to 146.
    for (int id : {127, 147})
        EXPECT_FALSE(FindResourceA(module_, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2))) << id;
}

} // namespace
