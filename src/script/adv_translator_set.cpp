/*
 * Builds a fixed table of translators, one per listed command kind, each wrapping a command
 * function behind its set's prologue. Create looks a kind up in that table. The set owns every
 * translator for its whole lifetime.
 */
#include "script/adv_translator_set.h"

#include "script/adv_command.h"
#include "script/adv_play_context.h"
#include "script/read_record.h"
#include "script/replay_template.h"
#include "script/script_tool_link.h"

class CAdvTranslatorSet::CTranslator : public IAdvTranslator {
public:
    CTranslator(IAdvPlayContext* context, Set set, AdvCommandFunction run)
        : m_Context(context), m_Set(set), m_Run(run) {}

    // For a scene command, the read mark and the replay-end check happen before its function runs.
    // So both already reflect this command while the function executes or jumps.
    int Execute(const CAdvCommand& command) override {
        IScriptToolLink* link = m_Context->GetScriptToolLink();
        const bool report = link && link->IsActive();
        if (m_Set == kFlowSet) {
            if (report) link->ReportFlowCommand(int32_t(command.id));
        } else {
            if (report) link->ReportSceneCommand(int32_t(command.id));
            m_Context->GetReadRecord().Mark(command.id);
            if (m_Context->GetReplayEnd().Matches(command)) m_Context->SetReplayEndReached();
        }
        return m_Run(*m_Context, command);
    }

private:
    IAdvPlayContext* m_Context;
    Set m_Set;
    AdvCommandFunction m_Run;
};

CAdvTranslatorSet::CAdvTranslatorSet(IAdvPlayContext* context, Set set,
                                     const SAdvCommandEntry* entries, size_t count)
    : m_Set(set) {
    for (size_t i = 0; i < count; ++i) {
        const int32_t kind = entries[i].kind;
        // Entries with a kind outside 0..49 are dropped silently. A later entry with the same kind
        // replaces the earlier one's translator.
        if (kind >= 0 && kind < kTableSize) {
            m_Table[size_t(kind)] = std::make_unique<CTranslator>(context, set, entries[i].run);
        }
    }
}

CAdvTranslatorSet::~CAdvTranslatorSet() = default;

IAdvTranslator* CAdvTranslatorSet::Create(int32_t kind) {
    if (kind < 0 || kind >= kTableSize) {
        // In the scene set an out-of-range kind such as 60 or -1 falls back to slot 0 and runs
        // kind 0's translator, or gets null if slot 0 is empty.
        if (m_Set == kFlowSet) return nullptr;
        kind = 0;
    }
    return m_Table[size_t(kind)].get();
}
