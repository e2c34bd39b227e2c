// The state chunk: the whole bank as a regular bank file, or the current
// program as a program file. Values travel bit for bit, monitors included,
// so a saved song comes back exactly as it was left.
#include <new>

#include "params/bank_file.h"
#include "plugin/VstXSynth.h"

namespace {

constexpr int32_t kBankFormatWithCurrentProgram = 2;

bool fitsThisInstrument(const k77s::FxBank &saved, int32_t uniqueId, size_t programCount)
{
    if (saved.fxId != uniqueId || saved.programs.size() != programCount) return false;
    // Any float goes, as setParameter stores any float: a state the
    // instrument was in must always come back.
    for (const k77s::FxProgram &program : saved.programs)
        if (program.params.size() != kNumParams) return false;
    return true;
}

} // namespace

VstInt32 VstXSynth::getChunk(void **data, bool isPreset)
{
    if (!programs) return 0;
    try {
        const int32_t uniqueId = cEffect.uniqueID;
        const int32_t version = cEffect.version;
        auto savedProgram = [&](int number) {
            k77s::FxProgram saved;
            saved.name = programs[number].name;
            saved.params.resize(kNumParams);
            for (int index = 0; index < kNumParams; ++index)
                saved.params[index] = programs[number].params.get(index);
            return saved;
        };
        if (isPreset) {
            chunkBytes = k77s::fxProgramBytes(uniqueId, version, savedProgram(curProgram));
        } else {
            k77s::FxBank bank;
            bank.fxId = uniqueId;
            bank.fxVersion = version;
            bank.formatVersion = kBankFormatWithCurrentProgram;
            bank.currentProgram = curProgram;
            bank.programs.reserve(kNumPrograms);
            for (int number = 0; number < kNumPrograms; ++number)
                bank.programs.push_back(savedProgram(number));
            chunkBytes = k77s::fxBankBytes(bank);
        }
    } catch (const std::bad_alloc &) {
        chunkBytes.clear();
        return 0;
    }
    *data = chunkBytes.data();
    return static_cast<VstInt32>(chunkBytes.size());
}

VstInt32 VstXSynth::setChunk(void *data, VstInt32 byteSize, bool isPreset)
{
    if (!programs || !data || byteSize <= 0) return 0;
    const auto *bytes = static_cast<const uint8_t *>(data);
    const size_t size = static_cast<size_t>(byteSize);
    try {
        // Read and check everything before the first store: a refused chunk
        // leaves the instrument exactly as it was.
        k77s::FxBank saved;
        std::string problem;
        const bool read = isPreset ? k77s::decodeFxProgram(bytes, size, k77s::FxStrictness::exact, saved, problem)
                                   : k77s::decodeFxBank(bytes, size, k77s::FxStrictness::exact, saved, problem);
        if (!read || !fitsThisInstrument(saved, cEffect.uniqueID, isPreset ? 1 : kNumPrograms)) return 0;

        const VstInt32 firstProgram = isPreset ? curProgram.load() : 0;
        for (size_t offset = 0; offset < saved.programs.size(); ++offset) {
            ProgramRecord &record = programs[firstProgram + static_cast<VstInt32>(offset)];
            const k77s::FxProgram &program = saved.programs[offset];
            for (int index = 0; index < kNumParams; ++index)
                record.params.set(index, program.params[index]);
            copyBoundedString(record.name, program.name.c_str(), kVstMaxProgNameLen);
        }
        reloadBlocksAsStored(isPreset ? firstProgram : saved.currentProgram);
    } catch (const std::bad_alloc &) {
        return 0;
    }
    return 1;
}

void VstXSynth::reloadBlocksAsStored(VstInt32 program)
{
    for (int keyClass = 0; keyClass < kNumKeyClasses; ++keyClass)
        for (int index = 0; index < kNumParams; ++index)
            keyClassBlocks[keyClass].set(index, programs[keyClass].params.get(index));
    curProgram = program;
    for (int index = 0; index < kNumParams; ++index)
        currentBlock.set(index, programs[program].params.get(index));
}
