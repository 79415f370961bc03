// Soundness checks of a script: start marker, unique ids, links that lead somewhere,
// and no loop of commands that would run forever without yielding to the frame.
#pragma once

#include <string>
#include <vector>

#include "script/adv_command.h"

enum class CommandSet { Scene, Flow };

// The set a script is written for, judged by which set's own kinds it uses more.
CommandSet GuessCommandSet(const std::vector<CAdvCommand>& records);

// True when a command of this kind always lets Execute go on at once (result 2 or 4)
// in the given set; kinds the set has no translator for are skipped with result 2.
bool NeverYields(int32_t kind, CommandSet set);

// The problems found, one line each; empty for a sound script.
std::vector<std::string> CheckScript(const std::vector<CAdvCommand>& records, CommandSet set);
