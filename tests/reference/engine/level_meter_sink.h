// Where the engine leaves the two output level meters ("LEV L MON" and
// "LEV R MON"), each already limited to 0..1. The owner stores them; the
// engine reads the values it left from the current block.
#pragma once

class LevelMeterSink {
public:
    virtual void storeLevelMeters(float left, float right) = 0;

protected:
    ~LevelMeterSink() = default;
};
