// The calls a host makes on one plug-in instance, through its effect record.
#pragma once

#include "vst/aeffect.h"

namespace vsthost {

class EffectCalls {
public:
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void *ptr = nullptr, float opt = 0.0f)
    {
        return effectRecord->dispatcher(effectRecord, opcode, index, value, ptr, opt);
    }
    // A plug-in without the parameter functions reads as all zeros.
    void setParameter(VstInt32 index, float value)
    {
        if (effectRecord->setParameter) effectRecord->setParameter(effectRecord, index, value);
    }
    float getParameter(VstInt32 index)
    {
        return effectRecord->getParameter ? effectRecord->getParameter(effectRecord, index) : 0.0f;
    }
    void processReplacing(float **inputs, float **outputs, VstInt32 frames)
    {
        effectRecord->processReplacing(effectRecord, inputs, outputs, frames);
    }

protected:
    AEffect *effectRecord = nullptr;
};

} // namespace vsthost
