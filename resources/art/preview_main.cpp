// k77s_art_preview PACK OUTPUT_DIR: turns the generated bitmap pack into
// PNG pictures for review by eye:
//   bitmap_<id>.png   each bitmap as stored,
//   filmstrips.png    every film strip's images side by side, twice size,
//   panel.png         the window as a player sees it, with the controls in
//                     assorted states (panel_x2.png at twice the size,
//                     panel_zoom_1..6.png in close-up tiles).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/png_file.h"
#include "resources/art/catalogue.h"
#include "resources/art/control_places.h"
#include "resources/art/dib.h"
#include "resources/art/pixel_font.h"
#include "resources/art_pack.h"
#include "toolkit/dib_decoder.h"

namespace {

// A bitmap read back the way the editor reads it.
bool readBitmap(const BitmapResourceView &view, Canvas *out)
{
    // Decodes with the editor's DIB decoder, then copies every pixel through hex into a Canvas.
    // out is replaced only when decoding succeeds, so on failure the caller's placeholder stays.
    PixelImage pixels;
    if (!decodeDib(view.dib, view.size, pixels)) return false;
    Canvas picture(pixels.width(), pixels.height(), Rgb{0, 0, 0});
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            picture.set(x, y, hex(pixels.pixel(x, y)));
    *out = picture;
    return true;
}

bool writePng(const std::string &path, const Canvas &picture, int zoom = 1)
{
    // The callback fills one output row at a time. Integer division maps each zoom × zoom block of
    // output pixels onto one source pixel, so at zoom 2 output columns 0 and 1 both read source
    // column 0.
    const PngEncoding png = encodePng(
        picture.width() * zoom, picture.height() * zoom,
        [&](int y, uint8_t *rgb) {
            for (int x = 0; x < picture.width() * zoom; ++x, rgb += 3) {
                const Rgb p = picture.pixel(x / zoom, y / zoom);
                rgb[0] = toByte(p.r), rgb[1] = toByte(p.g), rgb[2] = toByte(p.b);
            }
        },
        PngColours::sRGB);
    // A file is written only when the encoder reported no problem. Checking the stream after close
    // also catches a failed final flush.
    if (png.problem.empty()) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char *>(png.bytes.data()), std::streamsize(png.bytes.size()));
        out.close();
        if (out) return true;
    }
    // One message covers both failures and prefers the encoder's own problem text when there is
    // one.
    std::fprintf(stderr, "k77s_art_preview: cannot write %s: %s\n", path.c_str(),
                 png.problem.empty() ? "the file cannot be written" : png.problem.c_str());
    return false;
}

// Film strips laid out as rows of images with their id, name and count.
Canvas contactSheet(const std::vector<std::pair<const BitmapArt *, Canvas>> &strips)
{
    // Layout constants are in sheet pixels. The sheet is always 1400 wide and grows downward as
    // far as the strips need.
    const int sheetWidth = 1400, gap = 3, margin = 8, captionHeight = 14;
    struct Placed {
        const Canvas *strip;
        int imageHeight, image, x, y;
    };
    std::vector<Placed> placed;
    std::vector<std::pair<std::string, int>> captions;
    // Captions and image positions are collected first, because the sheet's height, which is the
    // final y, is known only after everything is laid out.
    int y = margin;
    for (const auto &[art, strip] : strips) {
        captions.push_back(
            {std::to_string(art->strip.id) + "  " + art->name + "  " + std::to_string(art->strip.images) + " images",
             y});
        y += captionHeight;
        int imageHeight = art->strip.imageHeight, x = margin, rowHeight = imageHeight + gap;
        for (int image = 0; image < art->strip.images; ++image) {
            // Wraps before an image would cross the right margin. For 648-wide images, the first
            // sits at 8 and the second at 659. The third would end at 1958, so it starts a new
            // row.
            if (x + art->strip.width > sheetWidth - margin) x = margin, y += rowHeight;
            placed.push_back({&strip, imageHeight, image, x, y});
            x += art->strip.width + gap;
        }
        // Moves past the last row of this strip plus a margin before the next caption.
        y += rowHeight + margin;
    }
    Canvas sheet(sheetWidth, y, hex(0x707478));
    for (const auto &[text, top] : captions)
        drawText(sheet, margin, top + 2, text, hex(0xffffff));
    for (const Placed &p : placed)
        sheet.blit(p.strip->crop(0, p.image * p.imageHeight, p.strip->width(), p.imageHeight), p.x, p.y);
    return sheet;
}

// An image of each control's strip, varied so every kind of state shows.
int demoImage(size_t placeIndex, const ControlPlace &place, int images)
{
    // The display and lamp strips get fixed images. Every other strip gets an image that varies
    // from control to control.
    switch (place.bitmapId) {
    case kStepSliderStrip: { // a little melody on the sliders
        const int offsets[] = {0, 4, 7, 12, 7, 4, 0, -5, -12, -8, -3, 0, 2, 5, 9, 12};
        // Maps note offsets of -12..12 onto images 25..1. Place 41 shows image 13, place 42 shows
        // 9 and place 56 shows 1.
        return 13 - offsets[(placeIndex - 41) % 16];
    }
    case kRepeatLampStrip: return 12;
    case kControllerNumberStrip: return 73;
    case kValueStrip: return 100;
    case kStepStrip: return 11;
    case kStepOffsetStrip: return 6;
    case kLeftLevelStrip: return 8;
    case kRightLevelStrip: return 6;
    // For example, place 3 of a 16-image strip shows (3 × 37 + 11) mod 16 = 122 mod 16 = 10.
    default: return int((placeIndex * 37 + 11) % size_t(images));
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Exits with 2 for wrong usage, 1 for a bitmap not in the pack or a file that cannot be
    // written, and 0 on success.
    if (argc != 3) {
        std::fprintf(stderr, "usage: k77s_art_preview PACK OUTPUT_DIR\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    // A pack file that cannot be opened reads as empty, and the lookup below then reports the
    // first catalogue bitmap as not found.
    std::vector<unsigned char> pack((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string dir = argv[2];

    std::vector<std::pair<const BitmapArt *, Canvas>> strips;
    Canvas panel(1, 1, Rgb{0, 0, 0});
    for (const BitmapArt &art : bitmapCatalogue()) {
        BitmapResourceView view{};
        Canvas picture(1, 1, Rgb{0, 0, 0});
        if (!findInArtPack(pack.data(), pack.size(), art.strip.id, &view) || !readBitmap(view, &picture)) {
            std::fprintf(stderr, "k77s_art_preview: bitmap %d missing from %s\n", art.strip.id, argv[1]);
            return 1;
        }
        if (!writePng(dir + "/bitmap_" + std::to_string(art.strip.id) + ".png", picture)) return 1;
        // Multi-image bitmaps are kept for the contact sheet and the panel. A single-image bitmap
        // becomes the panel background, and the last one in catalogue order wins.
        if (art.strip.images > 1)
            strips.push_back({&art, picture});
        else
            panel = picture;
    }
    if (!writePng(dir + "/filmstrips.png", contactSheet(strips), 2)) return 1;

    const auto &places = controlPlaces();
    for (size_t i = 0; i < places.size(); ++i) {
        const ControlPlace &place = places[i];
        for (const auto &[art, strip] : strips) {
            if (art->strip.id != place.bitmapId) continue;
            // The control's height is used as the image height, which relies on each control being
            // exactly one image of its strip tall.
            int height = place.bottom - place.top;
            int image = demoImage(i, place, art->strip.images);
            panel.blit(strip.crop(0, image * height, strip.width(), height), place.left, place.top);
        }
    }
    if (!writePng(dir + "/panel.png", panel) || !writePng(dir + "/panel_x2.png", panel, 2)) return 1;
    // Close-ups: the window in six tiles at three times the size.
    const int tileWidth = panel.width() / 3, tileHeight = panel.height() / 2;
    // Tiles are numbered across, then down. Tile 4 of a 680 × 528 panel is column 1, row 1: a 226
    // × 264 tile cut from (226, 264).
    for (int tile = 0; tile < 6; ++tile) {
        Canvas part = panel.crop(tile % 3 * tileWidth, tile / 3 * tileHeight, tileWidth, tileHeight);
        if (!writePng(dir + "/panel_zoom_" + std::to_string(tile + 1) + ".png", part, 3)) return 1;
    }
    std::printf("art previews in %s\n", dir.c_str());
    return 0;
}
