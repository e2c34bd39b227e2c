// The editor's nineteen bitmaps: their ids, sizes, pixel depth and how
// each is drawn.
#pragma once

#include <functional>
#include <vector>

#include "resources/art/canvas.h"

struct BitmapArt {
    int id;
    int width, height;
    int bitsPerPixel;
    int images; // stacked top to bottom; 1 for the background
    const char *name;
    std::function<Canvas()> draw;
};

const std::vector<BitmapArt> &bitmapCatalogue();
const BitmapArt *findBitmapArt(int id);

// The picture of a bitmap, drawn once and kept (the background reuses the
// film strips to show each control in its place).
const Canvas &drawnBitmap(int id);
