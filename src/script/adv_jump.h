// Jumps that script commands make themselves (If, ReplayJump): a jump to an id no command
// carries ends the script, with a line in the log.
#pragma once

#include <cstdint>

class CAdvCommand;
class CAdvCommandControl;
class IAdvPlayContext;

// Moves the controller to the command with that id; returns the step result of a jump.
int AdvJump(CAdvCommandControl& control, uint32_t id);
// ReplayJump: in replay mode (L(147) != 0) jumps to branch[0]; otherwise goes on.
int AdvReplayJump(IAdvPlayContext& context, CAdvCommandControl& control,
                  const CAdvCommand& command);
