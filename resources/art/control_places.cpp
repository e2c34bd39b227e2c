/*
 * Turns the editor's control layout into places the background can draw: each placement's
 * rectangle and film strip, plus the image that matches its parameter's default. The list is
 * collected once, in layout order.
 */
#include "resources/art/control_places.h"

#include "toolkit/strip_image.h"

namespace {

// The image a control shows for its parameter's default, so that an
// unopened window looks like a freshly loaded instrument.
int restingImage(const ControlPlacement &placement)
{
    const FilmStrip &strip = filmStrip(placement.bitmapId);
    // Knobs round the default down to an image; every other kind of control rounds to the nearest
    // image.
    const StripRounding rounding = placement.kind == ControlKind::knob ? StripRounding::down : StripRounding::nearest;
    return stripImage(kParameterTable[placement.tag].defaultValue, strip.images, strip.imageHeight, rounding);
}

ControlPlace placeOf(const ControlPlacement &placement)
{
    const CRect &r = placement.rect;
    return {r.left, r.top, r.right, r.bottom, placement.bitmapId, restingImage(placement)};
}

std::vector<ControlPlace> buildPlaces()
{
    std::vector<ControlPlace> places;
    for (const ControlPlacement &placement : layout_rows::kRowsBeforeSteps)
        places.push_back(placeOf(placement));
    for (const ControlPlacement &placement : layout_rows::kRowsAfterSteps)
        places.push_back(placeOf(placement));
    // Step switches come last, one per note step, after both fixed groups of rows.
    for (int step = 0; step < kNumNoteSteps; ++step)
        places.push_back(placeOf(layout_rows::stepSwitch(step)));
    return places;
}

} // namespace

const std::vector<ControlPlace> &controlPlaces()
{
    static const std::vector<ControlPlace> places = buildPlaces();
    return places;
}
