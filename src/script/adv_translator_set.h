// The translators of one command set, built from a table of command functions. Each
// translator runs its set's common prologue before its function: every command reports its
// id to the script tool; a scene command is also marked as read and checked against the
// replay end point. Both factories keep their own table of 50 translators (kinds 0..49)
// for as long as they live.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "script/adv_translator.h"

class IAdvPlayContext;

// Carries one command out on the play scene; returns the step result.
using AdvCommandFunction = int (*)(IAdvPlayContext& context, const CAdvCommand& command);

struct SAdvCommandEntry {
    int32_t kind;
    AdvCommandFunction run;
};

class CAdvTranslatorSet : public IAdvTranslatorFactory {
public:
    static constexpr int32_t kTableSize = 50;
    enum Set { kSceneSet, kFlowSet };

    CAdvTranslatorSet(IAdvPlayContext* context, Set set, const SAdvCommandEntry* entries,
                      size_t count);
    ~CAdvTranslatorSet() override;

    // Null for an empty slot; a kind outside the table gets slot 0 in the scene set and
    // nothing in the flow set.
    IAdvTranslator* Create(int32_t kind) override;
    void Release(IAdvTranslator*) override {}

private:
    class CTranslator;

    Set m_Set;
    std::array<std::unique_ptr<CTranslator>, kTableSize> m_Table;
};

// Kinds 0..29 and 38: messages, pictures, sound, waits and shakes of a scene script.
class CSceneTranslatorFactory : public CAdvTranslatorSet {
public:
    explicit CSceneTranslatorFactory(IAdvPlayContext* context);
};

// Kinds 0, 1 and 30..40: scenes, choices, conditions, variables and replay bookkeeping.
class CFlowTranslatorFactory : public CAdvTranslatorSet {
public:
    explicit CFlowTranslatorFactory(IAdvPlayContext* context);
};
