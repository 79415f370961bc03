// The flow command set: which scene script comes next, choices, conditions, variable
// arithmetic and the bookkeeping of replayed scenes.
#include <iterator>
#include <vector>

#include "platform/log.h"
#include "platform/text/encoding.h"
#include "script/adv_command.h"
#include "script/adv_command_control.h"
#include "script/adv_jump.h"
#include "script/adv_play_context.h"
#include "script/adv_translator_set.h"
#include "script/check_condition.h"
#include "script/choice_history.h"
#include "script/play_variables.h"
#include "script/variable_store.h"

namespace {

using Context = IAdvPlayContext;
using Command = CAdvCommand;

// Five matches the option texts L$(40..44).
constexpr int kMaxOptions = 5;
constexpr int kMaxCallDepth = 20;  // the call stack's texts L$(80..99)
constexpr int kChoiceFadeFrames = 20;
constexpr int kInterludeFadeFrames = 30;
constexpr int kCrossfade = 1;

// Kinds 0 and 1 do nothing, and the next command runs in the same call.
int Comment(Context&, const Command&) {
    return kAdvStepContinue;
}

// Both stores are saved before the scene script loads. The sub-scene is written to L(145) as well
// as set on the context, and Yield stops this frame.
int PlayScene(Context& c, const Command& cmd) {
    c.GetConfigStore().Save();
    c.GetGlobalStore().Save();
    c.LoadSceneScript(cmd.str[0], true);
    c.GetPlayStore().Int(play_var::kSubScene) = Context::kScriptRunner;
    c.SetSubScene(Context::kScriptRunner);
    return kAdvStepYield;
}

int GotoFlow(Context& c, const Command& cmd) {
    // The switch is only requested from the context. Wait leaves this command current instead of
    // moving on.
    c.SetFlowAction(Context::kGotoFlow, cmd.str[0]);
    return kAdvStepWait;
}

int CallFlow(Context& c, const Command& cmd) {
    // At depth 20 the call stack texts L$(80..99) are full, so the call is dropped and the flow
    // continues with the next command.
    if (c.GetPlayStore().Int(play_var::kCallDepth) >= kMaxCallDepth) {
        KLOG_WARN("%s: flow calls nested %d deep; the call is skipped",
                  platform::SjisToUtf8(cmd.str[0]).c_str(), kMaxCallDepth);
        return kAdvStepContinue;
    }
    c.SetFlowAction(Context::kCallFlow, cmd.str[0]);
    return kAdvStepWait;
}

int Choice(Context& c, const Command& cmd) {
    CVariableStore& play = c.GetPlayStore();
    int count = 0;
    // Options are read up to the first empty text or five, so an empty str[1] hides any later
    // options.
    while (count < kMaxOptions && !cmd.str[count].empty()) {
        play.Str(play_var::kOptionText + count) = cmd.str[count];
        ++count;
    }
    play.Int(play_var::kOptionCount) = count;
    play.Int(play_var::kChoiceId) = int32_t(cmd.id);
    if (count == 0) {
        // Nothing to pick from: the first option counts as picked.
        if (play.Int(play_var::kReplayMode) == 0) KLOG_WARN("choice %u offers no options", cmd.id);
        play.Int(play_var::kPickedOption) = 0;
        return kAdvStepContinue;
    }
    // In a replay, a single previously picked option is taken at once and none falls back to
    // option 0. Two or more open the choice screen as in normal play. For example, with options A,
    // B, C and only B in the history, option 1 is picked.
    if (play.Int(play_var::kReplayMode) != 0) {
        // A replay takes the option the player picked before, when that is clear.
        std::vector<int> picked;
        for (int i = 0; i < count; ++i) {
            if (c.GetChoiceHistory().Contains(cmd.id, cmd.str[i])) picked.push_back(i);
        }
        if (picked.size() <= 1) {
            play.Int(play_var::kPickedOption) = picked.empty() ? 0 : picked[0];
            return kAdvStepContinue;
        }
    }
    play.Int(play_var::kSubScene) = Context::kChoice;
    c.SetSubScene(Context::kChoice);
    c.StartScreenTransition(kCrossfade, kChoiceFadeFrames);
    return kAdvStepYield;
}

int If(Context& c, const Command& cmd) {
    CCheckCondition condition;
    // VAR[n] reads L(50 + n) and FLG[n] reads L(n), both from the play store.
    condition.SetVarStore(&c.GetPlayStore(), play_var::kVar);
    condition.SetFlagStore(&c.GetPlayStore(), 0);
    // A false or malformed condition falls through to the next command, and a true one jumps to
    // branch[0].
    if (!condition.IsCondition(cmd.str[0])) return kAdvStepContinue;
    return AdvJump(c.GetFlowControl(), cmd.branch[0]);
}

// SetVariable's operands: kind 0 the global store, 1 VAR (L(50 + n)), 2 FLG (L(n)), and for
// the source 3 the number itself.
int32_t* Operand(Context& c, int32_t kind, int32_t index) {
    switch (kind) {
        case 0:
            return &c.GetGlobalStore().Int(index);
        case 1:
            // The addition is done unsigned, so a large n wraps instead of overflowing. For
            // example n = 3 gives L(53).
            return &c.GetPlayStore().Int(int32_t(uint32_t(index) + play_var::kVar));
        case 2:
            return &c.GetPlayStore().Int(index);
        default:
            return nullptr;
    }
}

int SetVariable(Context& c, const Command& cmd) {
    // num[0..1] pick the target, num[2] the operation (0 set, 1 add, 2 subtract, others nothing)
    // and num[3..4] the source. An unknown target kind skips the command.
    int32_t* target = Operand(c, cmd.num[0], cmd.num[1]);
    if (!target) return kAdvStepContinue;
    const int32_t* source = Operand(c, cmd.num[3], cmd.num[4]);
    // Source kind 3 is the literal num[4], and any other unmatched kind counts as 0. For example
    // num = {1, 2, 1, 3, 5} adds 5 to L(52).
    const int32_t value = source ? *source : cmd.num[3] == 3 ? cmd.num[4] : 0;
    // Sums wrap around like the 32-bit numbers they are.
    switch (cmd.num[2]) {
        case 0:
            *target = value;
            break;
        case 1:
            *target = int32_t(uint32_t(*target) + uint32_t(value));
            break;
        case 2:
            *target = int32_t(uint32_t(*target) - uint32_t(value));
            break;
        default:
            break;
    }
    return kAdvStepContinue;
}

int ReplayPoint(Context& c, const Command& cmd) {
    CVariableStore& play = c.GetPlayStore();
    // The keys stay until ReplayEnd, and a second ReplayPoint before then overwrites them.
    play.Int(play_var::kReplayPending) = 1;
    play.Int(play_var::kReplayKey1) = cmd.num[0];
    play.Int(play_var::kReplayKey2) = cmd.num[1];
    return kAdvStepContinue;
}

// Replay mode is left first when it is on, then a pending replay is reported with key2 before
// key1. All three pending values are cleared in every case, so a repeated ReplayEnd reports
// nothing.
int ReplayEnd(Context& c, const Command&) {
    CVariableStore& play = c.GetPlayStore();
    if (play.Int(play_var::kReplayMode) != 0) {
        play.Int(play_var::kReplayMode) = 0;
        c.LeaveReplay();
    }
    if (play.Int(play_var::kReplayPending) != 0)
        c.MarkReplayPassed(play.Int(play_var::kReplayKey2), play.Int(play_var::kReplayKey1));
    play.Int(play_var::kReplayPending) = 0;
    play.Int(play_var::kReplayKey1) = 0;
    play.Int(play_var::kReplayKey2) = 0;
    return kAdvStepContinue;
}

int ReplayJumpFlow(Context& c, const Command& cmd) {
    return AdvReplayJump(c, c.GetFlowControl(), cmd);
}

// The interludes hand back to the flow runner when they end; the flow waits for them.
int Interlude(Context& c, Context::SubScene id) {
    c.GetPlayStore().Int(play_var::kSubScene) = id;
    c.SetSubScene(id);
    c.StartScreenTransition(kCrossfade, kInterludeFadeFrames);
    return kAdvStepYield;
}

int DayCounter(Context& c, const Command&) {
    return Interlude(c, Context::kDayCounter);
}

int ImageSequence(Context& c, const Command&) {
    return Interlude(c, Context::kEnding);
}

// Kinds 2..29 and 41..49 have empty slots here, so Create returns null for them in the flow set.
const SAdvCommandEntry kFlowCommands[] = {
    {0, Comment},         {1, Comment},     {30, PlayScene},     {31, GotoFlow},    {32, CallFlow},
    {33, Choice},         {34, If},         {35, SetVariable},   {36, ReplayPoint}, {37, ReplayEnd},
    {38, ReplayJumpFlow}, {39, DayCounter}, {40, ImageSequence},
};

}  // namespace

CFlowTranslatorFactory::CFlowTranslatorFactory(IAdvPlayContext* context)
    : CAdvTranslatorSet(context, kFlowSet, kFlowCommands, std::size(kFlowCommands)) {}
