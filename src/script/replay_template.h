// CReplayTemplate: a command a replayed scene starts or ends at. Replay point files
// ("cfg\playview\" + the scene script's file name) mark them: a kind-1 command whose
// str[31] is "BeginPoint" or "EndPoint" arms a template with the command its next names.
// A command matches a template with the same kind and the same texts (str[31] only counts
// for kinds 0 and 1); numbers are not compared.
#pragma once

#include <cstdint>
#include <string>

#include "script/adv_command.h"

class CReplayTemplate {
public:
    void Arm(const CAdvCommand& command);
    void Disarm() { m_Armed = false; }
    bool IsArmed() const { return m_Armed; }
    bool Matches(const CAdvCommand& command) const;

private:
    bool m_Armed = false;
    int32_t m_Kind = 0;
    int32_t m_Num[CAdvCommand::kNumCount] = {};
    std::string m_Str[CAdvCommand::kStrCount];
};

// Arms (or disarms) both templates from the replay point file of a scene script.
void LoadReplayPoints(const std::string& scriptPath, CReplayTemplate& begin, CReplayTemplate& end);
