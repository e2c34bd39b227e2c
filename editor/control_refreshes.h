// Which controls a parameter change refreshes, and from which parameter
// each reads its value back. The effect rewrites the monitor parameters
// itself without telling the editor, so the change of a parameter also
// refreshes the monitor displays that its change rewrote.
#pragma once

#include <array>

#include "editor/control_layout.h"
#include "params/parameter_table.h"

// The control in entry shows the stored value of parameter source.
struct ControlRefresh {
    int entry;
    int source;
};

struct ParameterRefreshes {
    int count;
    std::array<ControlRefresh, 5> refreshes;
};

constexpr int kNumShownParameters = kFirstUnused; // the rest have no control

namespace refresh_rules {

// Targets, named by what they show; the changed parameter's own control is
// found in the layout.
enum class Target { ownControl, valueMonitor, controllerMonitor, repeatStepBar, noteMonitor, stepMonitor };
constexpr int kChangedParameter = -1;

struct Step {
    Target target;
    int source; // a parameter index, or kChangedParameter
};

struct Rule {
    int firstIndex;
    int lastIndex;
    int count;
    Step steps[5];
};

constexpr Rule kSetting = {0,
                           0,
                           3,
                           {{Target::ownControl, kChangedParameter},
                            {Target::valueMonitor, kChangedParameter},
                            {Target::controllerMonitor, kControllerMonitor}}};

constexpr Rule withRange(Rule rule, int first, int last)
{
    rule.firstIndex = first;
    rule.lastIndex = last;
    return rule;
}

constexpr Rule kRules[] = {
    withRange(kSetting, 0, 16),
    {kRange, kRange, 1, {{Target::ownControl, kRange}}},
    withRange(kSetting, 18, 23),
    {kControllerMonitor, kControllerMonitor, 1, {{Target::controllerMonitor, kControllerMonitor}}},
    withRange(kSetting, 25, 30),
    {kValueMonitor, kValueMonitor, 1, {{Target::valueMonitor, kValueMonitor}}},
    withRange(kSetting, 32, 32),
    {kRepeatStep,
     kRepeatStep,
     4,
     {{Target::ownControl, kRepeatStep},
      {Target::repeatStepBar, kRepeatStep},
      {Target::valueMonitor, kRepeatStep},
      {Target::controllerMonitor, kControllerMonitor}}},
    withRange(kSetting, 34, 34),
    {kFirstNoteStep,
     kLastNoteStep,
     5,
     {{Target::ownControl, kChangedParameter},
      {Target::noteMonitor, kChangedParameter},
      {Target::stepMonitor, kStepMonitor},
      {Target::valueMonitor, kChangedParameter},
      {Target::controllerMonitor, kControllerMonitor}}},
    {kStepMonitor, kStepMonitor, 1, {{Target::ownControl, kStepMonitor}}},
    {kNoteMonitor, kNoteMonitor, 1, {{Target::ownControl, kNoteMonitor}}},
    {kLeftLevelMonitor, kLeftLevelMonitor, 1, {{Target::ownControl, kLeftLevelMonitor}}},
    {kRightLevelMonitor, kRightLevelMonitor, 1, {{Target::ownControl, kRightLevelMonitor}}},
    withRange(kSetting, kReverb, kReverbRatio),
};

constexpr int targetEntry(Target target, int changed)
{
    switch (target) {
    case Target::ownControl: return entryOfParameter(changed);
    case Target::valueMonitor: return kValueMonitorEntry;
    case Target::controllerMonitor: return kControllerMonitorEntry;
    case Target::repeatStepBar: return kRepeatStepBarEntry;
    case Target::noteMonitor: return kNoteMonitorEntry;
    case Target::stepMonitor: return kStepMonitorEntry;
    }
    return -1;
}

// One row per parameter 0..72, for a constant-time look-up.
constexpr std::array<ParameterRefreshes, kNumShownParameters> expandRules()
{
    std::array<ParameterRefreshes, kNumShownParameters> table{};
    for (const Rule &rule : kRules)
        for (int index = rule.firstIndex; index <= rule.lastIndex; ++index) {
            table[index].count = rule.count;
            for (int step = 0; step < rule.count; ++step) {
                const Step &s = rule.steps[step];
                table[index].refreshes[step] = {targetEntry(s.target, index),
                                                s.source == kChangedParameter ? index : s.source};
            }
        }
    return table;
}

} // namespace refresh_rules

// Row index: the refreshes for a change of that parameter, in order. An
// entry of -1 (parameter 18 has no control) refreshes nothing.
inline constexpr std::array<ParameterRefreshes, kNumShownParameters> kParameterRefreshes = refresh_rules::expandRules();

namespace refresh_rules {

constexpr bool everyParameterHasOneRule()
{
    int rulesPerIndex[kNumShownParameters] = {};
    for (const Rule &rule : kRules)
        for (int index = rule.firstIndex; index <= rule.lastIndex; ++index)
            ++rulesPerIndex[index];
    for (int count : rulesPerIndex)
        if (count != 1) return false;
    return true;
}
static_assert(everyParameterHasOneRule(), "each parameter 0..72 has exactly one refresh rule");

} // namespace refresh_rules
