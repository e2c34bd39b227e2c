// The editor's nineteen bitmaps: each film strip with a name and how it is
// drawn.
#pragma once

#include <functional>
#include <vector>

#include "resources/art/canvas.h"
#include "resources/film_strips.h"

struct BitmapArt {
    const FilmStrip &strip;
    const char *name;
    std::function<Canvas()> draw;
};

const std::vector<BitmapArt> &bitmapCatalogue();
const BitmapArt *findBitmapArt(int id);

// The picture of a bitmap, drawn once and kept (the background reuses the
// film strips to show each control in its place).
const Canvas &drawnBitmap(int id);
