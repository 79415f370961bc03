/*
 * Loads a scene script's replay points and tests commands against them. LoadReplayPoints disarms
 * both templates, then reads the point file named after the scene script. For each kind-1 label
 * naming BeginPoint or EndPoint, it arms begin or end with a copy of the command that the label's
 * next refers to. Matches then compares a played command's kind and texts with that copy.
 * SettlePassedReplayPoint works on its own: it passes a pending key pair from the current-play
 * store to the context and clears the flag and both keys.
 */
#include "script/replay_template.h"

#include <algorithm>
#include <vector>

#include "file/file.h"
#include "file/path.h"
#include "script/adv_command_control.h"
#include "script/adv_play_context.h"
#include "script/play_variables.h"
#include "script/variable_store.h"

namespace {

constexpr const char* kPointFolder = "cfg\\playview\\";
constexpr const char* kBeginLabel = "BeginPoint";
constexpr const char* kEndLabel = "EndPoint";
constexpr int32_t kLabelKind = 1;
// The last text slot, where a label carries its name.
constexpr int kLabelText = CAdvCommand::kStrCount - 1;

}  // namespace

void CReplayTemplate::Arm(const CAdvCommand& command) {
    m_Armed = true;
    m_Kind = command.kind;
    std::copy(std::begin(command.num), std::end(command.num), m_Num);
    std::copy(std::begin(command.str), std::end(command.str), m_Str);
}

bool CReplayTemplate::Matches(const CAdvCommand& command) const {
    if (!m_Armed || command.kind != m_Kind) return false;
    // Other kinds leave the last text slot out, so two such commands that differ only there still
    // match.
    const int texts = command.kind == 0 || command.kind == 1 ? CAdvCommand::kStrCount
                                                             : CAdvCommand::kStrCount - 1;
    return std::equal(m_Str, m_Str + texts, command.str);
}

void LoadReplayPoints(const std::string& scriptPath, CReplayTemplate& begin, CReplayTemplate& end) {
    // Disarmed first, so a scene without a point file, or without one of the labels, keeps no
    // template armed by an earlier scene.
    begin.Disarm();
    end.Disarm();
    // Most scene scripts have no replay points: a missing file is not worth a word.
    std::vector<uint8_t> bytes;
    // Only the file-name part of scriptPath is kept, so same-named scripts in different folders
    // read the same point file.
    const std::string file = kPointFolder + SplitDirName(scriptPath).second;
    if (!LoadFileBytes(file, bytes, CAdvCommandControl::kMaxFileSize)) return;
    CAdvCommandControl points;
    if (!points.LoadFromMemory(bytes.data(), bytes.size(), file)) return;
    for (int i = 0; i < points.GetCount(); ++i) {
        const CAdvCommand& label = *points.GetAt(i);
        if (label.kind != kLabelKind) continue;
        // A label with any other text leaves target null and is skipped. When two labels name the
        // same point, the later one wins, because Arm overwrites.
        CReplayTemplate* target = label.str[kLabelText] == kBeginLabel ? &begin
                                  : label.str[kLabelText] == kEndLabel ? &end
                                                                       : nullptr;
        // A next that names no command gives null, and that label arms nothing.
        const CAdvCommand* marked = points.Find(label.next);
        if (target && marked) target->Arm(*marked);
    }
}

void SettlePassedReplayPoint(IAdvPlayContext& context) {
    CVariableStore& play = context.GetPlayStore();
    // The flag and keys are zeroed after reporting, so one passed point is reported once.
    if (play.Int(play_var::kReplayPending) == 0) return;
    context.MarkReplayPassed(play.Int(play_var::kReplayKey1), play.Int(play_var::kReplayKey2));
    play.Int(play_var::kReplayPending) = 0;
    play.Int(play_var::kReplayKey1) = 0;
    play.Int(play_var::kReplayKey2) = 0;
}
