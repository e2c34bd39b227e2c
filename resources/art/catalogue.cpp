/*
 * Lists every bitmap with its film strip, a name and a function that draws it, built once on first
 * use. findBitmapArt searches that list by strip id. drawnBitmap draws a picture the first time
 * its id is asked for and keeps it, so the background can reuse the control strips without drawing
 * them again.
 */
#include "resources/art/catalogue.h"

#include <map>

#include "resources/art/background.h"
#include "resources/art/display_strips.h"
#include "resources/art/knob_strip.h"
#include "resources/art/lever_strip.h"
#include "resources/art/selector_strip.h"
#include "resources/art/step_strips.h"

namespace {

Canvas drawKnob(int id, bool fromCentre, int minorTickEvery, int majorTickEvery)
{
    // The number of positions is the strip's own image count, so the drawing has as many images as
    // the film strip declares.
    return drawKnobStrip({filmStrip(id).images, fromCentre, minorTickEvery, majorTickEvery});
}

std::vector<BitmapArt> buildCatalogue()
{
    // clang-format off
    const std::vector<BitmapArt> catalogue = {
        {filmStrip(kBackgroundBitmap), "background", drawBackground},
        {filmStrip(kOscillatorShapeStrip), "oscillator shape", [] {
             return drawSelectorStrip({{Waveform::pulse, "PULSE"}, {Waveform::steppedTriangle, "TRI"},
                                       {Waveform::noise, "NOISE"}}); }},
        {filmStrip(kModeKnobStrip), "knob 16 (mode)", [] { return drawKnob(kModeKnobStrip, false, 1, 0); }},
        {filmStrip(kPitchKnobStrip), "knob 49 (pitch)", [] { return drawKnob(kPitchKnobStrip, true, 6, 12); }},
        {filmStrip(kKnob127Strip), "knob 127", [] { return drawKnob(kKnob127Strip, false, 0, 0); }},
        {filmStrip(kKnob128Strip), "knob 128", [] { return drawKnob(kKnob128Strip, false, 0, 0); }},
        {filmStrip(kBendRangeKnobStrip), "knob 24 (bend range)", [] {
             return drawKnob(kBendRangeKnobStrip, false, 1, 11); }},
        {filmStrip(kTwoWayLeverStrip), "lever 2", [] { return drawLeverStrip(filmStrip(kTwoWayLeverStrip).images); }},
        {filmStrip(kLfoShapeStrip), "LFO shape", [] {
             return drawSelectorStrip({{Waveform::square, "SQUARE"}, {Waveform::triangle, "TRI"}}); }},
        {filmStrip(kThreeWayLeverStrip), "lever 3", [] {
             return drawLeverStrip(filmStrip(kThreeWayLeverStrip).images); }},
        {filmStrip(kRepeatStepKnobStrip), "knob 33 (repeat step)", [] {
             return drawKnob(kRepeatStepKnobStrip, false, 4, 8); }},
        {filmStrip(kStepSliderStrip), "step slider", drawStepSliderStrip},
        {filmStrip(kRepeatLampStrip), "repeat lamps", drawRepeatLampStrip},
        {filmStrip(kControllerNumberStrip), "controller number", [] { return drawReadoutStrip(numberTexts()); }},
        {filmStrip(kValueStrip), "value", [] { return drawReadoutStrip(numberTexts()); }},
        {filmStrip(kStepStrip), "step (group-step)", [] { return drawReadoutStrip(stepTexts()); }},
        {filmStrip(kStepOffsetStrip), "step offset", [] { return drawReadoutStrip(offsetTexts()); }},
        {filmStrip(kLeftLevelStrip), "level left", drawLevelMeterStrip},
        {filmStrip(kRightLevelStrip), "level right", drawLevelMeterStrip},
    };
    // clang-format on
    return catalogue;
}

} // namespace

const std::vector<BitmapArt> &bitmapCatalogue()
{
    // A function-local static, built on the first call and kept for the rest of the program.
    static const std::vector<BitmapArt> catalogue = buildCatalogue();
    return catalogue;
}

const BitmapArt *findBitmapArt(int id)
{
    // A linear search that returns the first entry whose strip has this id.
    for (const BitmapArt &art : bitmapCatalogue())
        if (art.strip.id == id) return &art;
    return nullptr;
}

const Canvas &drawnBitmap(int id)
{
    // Pictures stay in a std::map, whose elements do not move when others are added, so references
    // returned earlier stay valid.
    static std::map<int, Canvas> drawn;
    auto found = drawn.find(id);
    if (found == drawn.end()) found = drawn.emplace(id, findBitmapArt(id)->draw()).first;
    return found->second;
}
