/*
 * Paints the editor's 680 by 528 background into one Canvas. drawBackground is the only entry
 * point, and it layers its steps in a fixed order: a case gradient, raised panels built from
 * unions of boxes, dark display windows, the title, sequencer and envelope marks, a cover plate,
 * the controls in their resting frames, and finally the labels and lever names. Each later step
 * paints over the earlier ones. Labels and lever names take their positions from kControlLayout
 * through layoutIndexOfParameter, so moving a control there moves its text with it.
 */
#include "resources/art/background.h"

#include <cmath>
#include <string>
#include <vector>

#include "resources/art/catalogue.h"
#include "resources/art/control_places.h"
#include "resources/art/palette.h"
#include "resources/art/pixel_font.h"
#include "resources/art/step_strips.h"

namespace {

// The canvas size; drawCase and the title's mask both cover exactly this area.
constexpr int kWidth = 680, kHeight = 528;

// Boxes are half-open, as inside() tests them: left and top are inside, while right and bottom are
// the first columns and rows outside.
struct Box {
    int left, top, right, bottom;
};

struct PanelArt {
    const char *name;
    // The first box places the panel's name and rule. The sequencer's two boxes overlap to make an
    // L shape.
    std::vector<Box> area; // union of boxes
};

// clang-format off
const PanelArt kPanels[] = {
    {"OSCILLATOR", {{8, 8, 284, 160}}},
    {"MODULATION", {{288, 84, 672, 156}}},
    {"STEP SEQUENCER", {{8, 164, 672, 350}, {8, 164, 304, 408}}},
    {"LFO", {{8, 414, 150, 520}}},
    {"BENDER", {{156, 414, 304, 520}}},
    {"ENVELOPE", {{312, 356, 524, 520}}},
    {"OUTPUT", {{532, 430, 672, 520}}},
};

// Dark windows the monitor displays sit in.
const Box kDisplayWindows[] = {
    {24, 358, 120, 406},  // step and note of the sequence
    {532, 356, 672, 424}, // controller number, value, levels
};

// A control's name, centred over or under it.
enum class Edge { top, bottom };

// A label's position comes from its control's layout rectangle: a top-edge label with offset -9
// over a control whose top is 100 starts at row 91.
struct Label {
    const char *text;
    int parameter; // the first control showing it
    Edge edge;
    int offset; // from that edge to the top of the text, in rows
};

const Label kControlLabels[] = {
    // oscillator
    {"WAVE", kType1, Edge::top, -9}, {"MODE", kMode1, Edge::top, -9}, {"PITCH", kPitch1, Edge::top, -9},
    {"DETUNE", kDetune1, Edge::top, -9}, {"WAVE", kType2, Edge::top, -9}, {"MODE", kMode2, Edge::top, -9},
    {"PITCH", kPitch2, Edge::top, -9}, {"DETUNE", kDetune2, Edge::top, -9}, {"BALANCE", kBalance, Edge::top, -10},
    // modulation: a lever per destination, most with a depth knob
    {"PITCH", kModPitch, Edge::top, -10}, {"DETUNE", kModDetune, Edge::top, -10},
    {"DEPTH", kDetuneDepth, Edge::top, -10}, {"LEVEL", kModLevel, Edge::top, -10},
    {"DEPTH", kLevelDepth, Edge::top, -10}, {"PAN", kModPan, Edge::top, -10}, {"DEPTH", kPanDepth, Edge::top, -10},
    // sequencer
    {"REPEAT", kRepeat, Edge::bottom, 4}, {"REP STEP", kRepeatStep, Edge::bottom, 4},
    {"SPEED", kSequenceSpeed, Edge::bottom, 4}, {"STEP", kStepMonitor, Edge::top, -12},
    {"NOTE", kNoteMonitor, Edge::top, -12},
    // LFO, bender
    {"WAVE", kLfoType, Edge::top, -11}, {"DELAY", kLfoDelay, Edge::top, -10}, {"SPEED", kLfoSpeed, Edge::top, -10},
    {"PORT", kPort, Edge::top, -10}, {"TIME", kPortTime, Edge::top, -10}, {"RANGE", kRange, Edge::top, -10},
    // envelope
    {"REVERB", kReverb, Edge::top, -10}, {"RATIO", kReverbRatio, Edge::top, -10},
    {"EDGE", kEdge, Edge::top, -10}, {"ATTACK", kAttack, Edge::top, -10}, {"DECAY", kDecay, Edge::top, -10},
    {"SUSTAIN", kSustain, Edge::top, -10}, {"RELEASE", kRelease, Edge::top, -10},
    // output and monitors
    {"PAN", kPan, Edge::top, -10}, {"MASTER", kMaster, Edge::top, -10},
    {"CC No", kControllerMonitor, Edge::top, -11}, {"VALUE", kValueMonitor, Edge::top, -11},
    {"L", kLeftLevelMonitor, Edge::top, -10}, {"R", kRightLevelMonitor, Edge::top, -10},
};

// Lever position names, top to bottom, written right of the lever.
struct LeverNames {
    int parameter; // the lever's
    // Names run top to bottom; drawLeverNames has row tables for two and three names.
    std::vector<const char*> names;
};

const LeverNames kLeverNames[] = {
    {kModPitch, {"OFF", "STEP"}},
    {kModDetune, {"OFF", "LFO", "ENV"}},
    {kModLevel, {"OFF", "LFO"}},
    {kModPan, {"OFF", "LFO"}},
    {kRepeat, {"OFF", "ON"}},
    {kPort, {"OFF", "ON"}},
    {kReverb, {"OFF", "ON"}},
};
// clang-format on

// Where a switch for 4BIT MODE would stand; the instrument has none.
constexpr Box kBlockedPlace{548, 456, 564, 488};

// Inside any box of the area, half-open: with the box {8, 8, 284, 160}, x 283 is inside and x 284
// is not.
bool inside(const std::vector<Box> &area, int x, int y)
{
    for (const Box &b : area)
        if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) return true;
    return false;
}

// A vertical gradient from kCase at row 0 towards kCaseLow, with t = y / 528 so the last row
// reaches 527/528 of the way.
void drawCase(Canvas &c)
{
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            c.set(x, y, mix(palette::kCase, palette::kCaseLow, float(y) / kHeight));
    // A lighter lip along the top edge, a darker one along the bottom.
    c.fillRect(0, 0, kWidth, 1, hex(0x3a3f47));
    c.fillRect(0, kHeight - 1, kWidth, kHeight, hex(0x0a0b0d));
}

// A raised panel: flat face, lit top and left edges, shaded bottom and
// right edges, cut corners, and a shadow falling on the case.
void drawPanel(Canvas &c, const PanelArt &panel)
{
    const std::vector<Box> &a = panel.area;
    // The bounding box of all boxes, so one scan covers an L-shaped panel.
    Box bounds = a[0];
    for (const Box &b : a) {
        bounds.left = std::min(bounds.left, b.left), bounds.top = std::min(bounds.top, b.top);
        bounds.right = std::max(bounds.right, b.right), bounds.bottom = std::max(bounds.bottom, b.bottom);
    }
    // The loops run two columns and rows past the exclusive right and bottom edges to reach the
    // shadow, which falls on outside pixels whose neighbour one or two steps up and left is
    // inside.
    for (int y = bounds.top; y <= bounds.bottom + 1; ++y) {
        for (int x = bounds.left; x <= bounds.right + 1; ++x) {
            if (!inside(a, x, y)) {
                if (inside(a, x - 1, y - 1) || inside(a, x - 2, y - 2)) c.blend(x, y, hex(0x08090b), 0.45f);
                continue;
            }
            bool up = inside(a, x, y - 1), down = inside(a, x, y + 1);
            bool left = inside(a, x - 1, y), right = inside(a, x + 1, y);
            // A pixel with no neighbour on two adjacent sides is a corner and stays unpainted,
            // which cuts the corners.
            if ((!up && !left) || (!up && !right) || (!down && !left) || (!down && !right)) continue;
            Rgb colour = palette::kFace;
            if (!up || !left) colour = palette::kFaceLight;
            // Checked after the lit edge, so shadow wins for a pixel that is on both.
            if (!down || !right) colour = palette::kFaceShadow;
            c.set(x, y, colour);
        }
    }
    // The panel's name and a rule running on to its right edge.
    const Box &first = a[0];
    // Name 6 pixels in and 5 down from the first box, and a one-row rule from 5 pixels past the
    // text to 6 pixels short of that box's right edge.
    int textLeft = first.left + 6, textTop = first.top + 5;
    drawText(c, textLeft, textTop, panel.name, palette::kHeaderInk);
    int ruleLeft = textLeft + textWidth(panel.name) + 5;
    c.fillRect(ruleLeft, textTop + 3, first.right - 6, textTop + 4, palette::kRule);
}

// A window let into the panel: dark rim, glass, light lower edge.
void drawDisplayWindow(Canvas &c, const Box &b)
{
    c.fillRect(b.left, b.top, b.right, b.bottom, palette::kGlassRim);
    c.fillRect(b.left + 1, b.top + 1, b.right - 1, b.bottom - 1, palette::kGlass);
    c.fillRect(b.left, b.bottom - 1, b.right, b.bottom, hex(0x3d444e));
    // A lighter line along the bottom and right edges, drawn over the rim.
    c.fillRect(b.right - 1, b.top, b.right, b.bottom, hex(0x3d444e));
}

void drawControlsAtRest(Canvas &c)
{
    for (const ControlPlace &place : controlPlaces()) {
        int height = place.bottom - place.top;
        // A control's bitmap stacks its frames vertically, each as tall as its place: resting
        // frame 3 of a 40-pixel control is cropped from row 120.
        c.blit(drawnBitmap(place.bitmapId).crop(0, place.restingImage * height, place.right - place.left, height),
               place.left, place.top);
    }
}

void drawLeverNames(Canvas &c)
{
    for (const LeverNames &lever : kLeverNames) {
        const CRect &place = kControlLayout[size_t(layoutIndexOfParameter(lever.parameter))].rect;
        // Rows line up with the lever's ball in each position.
        const int rows2[] = {2, 24}, rows3[] = {2, 13, 24};
        const int *rows = lever.names.size() == 3 ? rows3 : rows2;
        for (size_t i = 0; i < lever.names.size(); ++i)
            drawText(c, place.right + 4, place.top + rows[i], lever.names[i], palette::kPositionInk);
    }
}

void drawSequencerMarks(Canvas &c)
{
    // Four groups of eight steps. Each group gets a centred digit at row 181 and a rule at row
    // 184, broken around the digit by half its width plus 4, with the ends dropping to row 189 as
    // brackets.
    for (int group = 0; group < 4; ++group) {
        int left = stepSwitchLeft(group * 8), right = stepSwitchLeft(group * 8 + 7) + 16;
        int centre = (left + right) / 2;
        std::string digit = std::to_string(group + 1);
        int half = textWidth(digit) / 2 + 4;
        drawTextCentred(c, centre, 181, digit, palette::kHeaderInk);
        c.fillRect(left, 184, centre - half, 185, palette::kRule);
        c.fillRect(centre + half + 1, 184, right, 185, palette::kRule);
        c.fillRect(left, 184, left + 1, 189, palette::kRule);
        c.fillRect(right - 1, 184, right, 189, palette::kRule);
    }
    // Numbers restart in each group: step 9 is labelled 2.
    for (int step = 0; step < 32; ++step)
        drawTextCentred(c, stepSwitchLeft(step) + 8, 197, std::to_string(step % 8 + 1), palette::kPositionInk);
    // The +12, 0 and -12 lines of the sliders' scale carry on across the gaps.
    for (int position : {1, 13, 25}) {
        // Lines run only in the 31 gaps, from 16 pixels past one switch's left edge to the next
        // switch's left edge.
        int row = 208 + stepCapCentre(position);
        for (int step = 0; step < 31; ++step)
            c.fillRect(stepSwitchLeft(step) + 16, row, stepSwitchLeft(step + 1), row + 1, palette::kTickMajor);
    }
}

void drawBalanceEnds(Canvas &c)
{
    // Oscillator 1 at the left end of the balance sweep, 2 at the right.
    drawText(c, 233, 102, "1", palette::kPositionInk);
    drawText(c, 274, 102, "2", palette::kPositionInk);
}

void drawOscillatorNumbers(Canvas &c)
{
    drawTextCentred(c, 28, 52, "1", palette::kLabelInk, 3);
    drawTextCentred(c, 28, 124, "2", palette::kLabelInk, 3);
}

void drawModulationDividers(Canvas &c)
{
    // Three etched dividers, each a shadow column followed by a light column, from row 100 to row
    // 150.
    for (int x : {354, 460, 566}) {
        c.fillRect(x, 100, x + 1, 150, palette::kFaceShadow);
        c.fillRect(x + 1, 100, x + 2, 150, palette::kFaceLight);
    }
}

// A cover plate screwed over the place of the 4BIT MODE switch.
void drawBlockedPlace(Canvas &c)
{
    const Box &p = kBlockedPlace;
    // The plate extends 3 pixels past the blocked place on every side. The painted area is larger
    // still, to take the offset shadow.
    const double left = p.left - 3, top = p.top - 3, right = p.right + 3, bottom = p.bottom + 3;
    c.paintScene(int(left) - 1, int(top) - 1, int(right) + 3, int(bottom) + 3, 6, [&](double x, double y) -> Paint {
        if (insideRoundRect(x, y, left, top, right, bottom, 2.0)) {
            // Two screws of radius 2.2 sit on the centre line, 4 pixels from the top and bottom,
            // with a diagonal slot where |dx + dy| is below 0.5.
            for (double sy : {top + 4.0, bottom - 4.0}) {
                double dx = x - (left + right) / 2, dy = y - sy;
                if (dx * dx + dy * dy <= 2.2 * 2.2)
                    return {std::fabs(dx + dy) < 0.5 ? hex(0x1a1c20) : hex(0x8d939b)}; // screw
            }
            if (y > top + 7 && y < bottom - 7 && x > left + 2 && x < right - 2) {
                // Diagonal stripes with a period of 6 pixels, 3 dark and 3 light, filling the
                // middle of the plate.
                double stripe = std::fmod(x + y + 100.0, 6.0);
                return {stripe < 3.0 ? hex(0x1b1e23) : hex(0x3a4049)};
            }
            bool edgeLight = x < left + 1 || y < top + 1;
            bool edgeDark = x > right - 1 || y > bottom - 1;
            return {edgeLight ? hex(0x5a626d) : edgeDark ? hex(0x16181c) : hex(0x444b55)};
        }
        // A darker rounded rectangle offset 1.5 down and right shows only where the plate itself
        // is not, giving it a shadow.
        if (insideRoundRect(x, y, left + 1.5, top + 1.5, right + 1.5, bottom + 1.5, 2.0)) return {hex(0x0a0b0d), 0.5f};
        return {palette::kFace, 0.0f};
    });
    drawTextCentred(c, (p.left + p.right) / 2, 494, "4BIT", palette::kPositionInk);
    drawTextCentred(c, (p.left + p.right) / 2, 503, "MODE", palette::kPositionInk);
}

void drawEnvelopeSketch(Canvas &c)
{
    // Attack, decay, sustain, release as a line drawing.
    const double points[] = {322, 432, 344, 380, 362, 404, 394, 404, 412, 432};
    c.paintScene(318, 374, 416, 436, 6, [&](double x, double y) -> Paint {
        double best = 1e9;
        // Four segments join the five points; any pixel within 0.6 of a segment takes the rule
        // colour.
        for (int i = 0; i + 3 < 10; i += 2)
            best = std::min(best, distanceToSegment(x, y, points[i], points[i + 1], points[i + 2], points[i + 3]));
        if (best <= 0.6) return {palette::kRule};
        // A dashed baseline on row 432, each dash 1.5 long in a period of 3.
        if (y >= 432 && y < 433 && std::fmod(x, 3.0) < 1.5) return {hex(0x555c66)};
        return {palette::kFace, 0.0f};
    });
}

void drawTitle(Canvas &c)
{
    const char *title = "Chiptopia K-77S";
    const int scale = 4, left = 304, top = 12;
    // The title is drawn first into a black mask at scale 4, so each pixel can be tested for ink
    // and for ink two pixels up and left, which makes the drop shadow.
    Canvas mask(kWidth, kHeight, Rgb{0, 0, 0});
    drawText(mask, left, top, title, Rgb{1, 1, 1}, scale);
    const int textHeight = kFontLineHeight * scale;
    // The scan reaches two rows and columns past the text so the shadow fits.
    for (int y = top; y < top + textHeight + 2; ++y) {
        for (int x = left; x < left + textWidth(title, scale) + 2; ++x) {
            if (mask.pixel(x, y).r > 0.5f) {
                // The ink fades down the letters, with t reaching 1 at cap height and clamped
                // below it.
                float t = float(y - top) / float(kFontCapHeight * scale);
                Rgb ink = mix(hex(0xfff4da), hex(0xf2a93b), std::min(1.0f, t));
                // Bevel each block: its top rows catch the light.
                if (mask.pixel(x, y - 1).r < 0.5f) ink = mix(ink, hex(0xffffff), 0.6f);
                c.set(x, y, ink);
            } else if (mask.pixel(x - 2, y - 2).r > 0.5f) {
                c.set(x, y, hex(0x07080a));
            }
        }
    }
    // Four stripes running to the right edge.
    const Rgb stripes[] = {hex(0xd8412f), hex(0xee7a2e), hex(0xf2a93b), hex(0xf6d35b)};
    // The stripes start 22 pixels after the title. Their left end slants half a pixel per row: at
    // row 33 it is 10 pixels left of stripeLeft.
    const int stripeLeft = left + textWidth(title, scale) + 22;
    c.paintScene(stripeLeft - 10, 12, 668, 44, 6, [&](double x, double y) -> Paint {
        for (int i = 0; i < 4; ++i) {
            double stripeTop = 13 + i * 7.0;
            if (y >= stripeTop && y < stripeTop + 5 && x >= stripeLeft - (y - 13) * 0.5 && x < 664) return {stripes[i]};
        }
        return {palette::kCase, 0.0f};
    });
    drawText(c, 306, 58, "PROGRAMMABLE CHIP SOUND SYNTHESIZER", palette::kPositionInk);
    const char *maker = "Lantern Works";
    // Right-aligned to x 664 at scale 2.
    drawText(c, 664 - textWidth(maker, 2), 52, maker, palette::kHeaderInk, 2);
}

void drawLabels(Canvas &c)
{
    for (const Label &label : kControlLabels) {
        const CRect &place = kControlLayout[size_t(layoutIndexOfParameter(label.parameter))].rect;
        const int top = (label.edge == Edge::top ? place.top : place.bottom) + label.offset;
        drawTextCentred(c, (place.left + place.right) / 2, top, label.text, palette::kLabelInk);
    }
    // OSC sits just above the scale-3 oscillator numbers drawn at rows 52 and 124.
    drawTextCentred(c, 28, 42, "OSC", palette::kLabelInk);
    drawTextCentred(c, 28, 114, "OSC", palette::kLabelInk);
}

} // namespace

Canvas drawBackground()
{
    Canvas c(kWidth, kHeight, palette::kCase);
    drawCase(c);
    for (const PanelArt &panel : kPanels)
        drawPanel(c, panel);
    for (const Box &window : kDisplayWindows)
        drawDisplayWindow(c, window);
    // 6 pixels in and 5 down from the second display window, matching the offset of the panel
    // names.
    drawText(c, 538, 361, "MONITOR", palette::kHeaderInk);
    drawTitle(c);
    drawModulationDividers(c);
    drawSequencerMarks(c);
    drawEnvelopeSketch(c);
    // The plate goes before the controls and labels; its own text is drawn inside
    // drawBlockedPlace.
    drawBlockedPlace(c);
    // Controls go over the panel art, and labels and names go after them so no frame covers them.
    drawControlsAtRest(c);
    drawLabels(c);
    drawOscillatorNumbers(c);
    drawBalanceEnds(c);
    drawLeverNames(c);
    return c;
}
