/*
 * Jump helpers for translators: they move the controller themselves and return kAdvStepJumped, so
 * Execute takes the new position instead of following the next link.
 */
#include "script/adv_jump.h"

#include "platform/log.h"
#include "platform/text/encoding.h"
#include "script/adv_command.h"
#include "script/adv_command_control.h"
#include "script/adv_play_context.h"
#include "script/adv_translator.h"
#include "script/play_variables.h"
#include "script/variable_store.h"

// A missing id leaves no current position, so Execute returns after this jump.
int AdvJump(CAdvCommandControl& control, uint32_t id) {
    if (!control.Jump(id)) {
        KLOG_WARN("%s: no command with id %u; the script ends here",
                  platform::SjisToUtf8(control.GetFileName()).c_str(), id);
    }
    return kAdvStepJumped;
}

int AdvReplayJump(IAdvPlayContext& context, CAdvCommandControl& control,
                  const CAdvCommand& command) {
    // With the replay value at 0 the command is passed over like any other.
    if (context.GetPlayStore().Int(play_var::kReplayMode) == 0) return kAdvStepContinue;
    return AdvJump(control, command.branch[0]);
}
