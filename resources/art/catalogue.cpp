#include "resources/art/catalogue.h"

#include <map>

#include "resources/art/background.h"
#include "resources/art/display_strips.h"
#include "resources/art/knob_strip.h"
#include "resources/art/lever_strip.h"
#include "resources/art/selector_strip.h"
#include "resources/art/step_strips.h"

namespace {

std::vector<BitmapArt> buildCatalogue()
{
    // clang-format off
    return {
        {128, 680, 528, 32, 1, "background", drawBackground},
        {129, 48, 144, 32, 3, "oscillator shape", [] {
             return drawSelectorStrip({{Waveform::pulse, "PULSE"}, {Waveform::steppedTriangle, "TRI"},
                                       {Waveform::noise, "NOISE"}}); }},
        {130, 32, 512, 32, 16, "knob 16 (mode)", [] { return drawKnobStrip({16, false, 1, 0}); }},
        {131, 32, 1568, 32, 49, "knob 49 (pitch)", [] { return drawKnobStrip({49, true, 6, 12}); }},
        {132, 32, 4064, 24, 127, "knob 127", [] { return drawKnobStrip({127, false, 0, 0}); }},
        {133, 32, 4096, 24, 128, "knob 128", [] { return drawKnobStrip({128, false, 0, 0}); }},
        {134, 32, 768, 32, 24, "knob 24 (bend range)", [] { return drawKnobStrip({24, false, 1, 11}); }},
        {135, 16, 64, 32, 2, "lever 2", [] { return drawLeverStrip(2); }},
        {136, 48, 96, 32, 2, "LFO shape", [] {
             return drawSelectorStrip({{Waveform::square, "SQUARE"}, {Waveform::triangle, "TRI"}}); }},
        {137, 16, 96, 32, 3, "lever 3", [] { return drawLeverStrip(3); }},
        {138, 32, 1056, 32, 33, "knob 33 (repeat step)", [] { return drawKnobStrip({33, false, 4, 8}); }},
        {139, 16, 2912, 24, 26, "step slider", drawStepSliderStrip},
        {140, 648, 528, 32, 33, "repeat lamps", drawRepeatLampStrip},
        {141, 32, 3072, 24, 128, "controller number", [] { return drawReadoutStrip(numberTexts()); }},
        {142, 32, 3072, 24, 128, "value", [] { return drawReadoutStrip(numberTexts()); }},
        {143, 32, 792, 32, 33, "step (group-step)", [] { return drawReadoutStrip(stepTexts()); }},
        {144, 32, 624, 32, 26, "step offset", [] { return drawReadoutStrip(offsetTexts()); }},
        {145, 16, 480, 32, 12, "level left", drawLevelMeterStrip},
        {146, 16, 480, 32, 12, "level right", drawLevelMeterStrip},
    };
    // clang-format on
}

} // namespace

const std::vector<BitmapArt> &bitmapCatalogue()
{
    static const std::vector<BitmapArt> catalogue = buildCatalogue();
    return catalogue;
}

const BitmapArt *findBitmapArt(int id)
{
    for (const BitmapArt &art : bitmapCatalogue())
        if (art.id == id) return &art;
    return nullptr;
}

const Canvas &drawnBitmap(int id)
{
    static std::map<int, Canvas> drawn;
    auto found = drawn.find(id);
    if (found == drawn.end()) found = drawn.emplace(id, findBitmapArt(id)->draw()).first;
    return found->second;
}
