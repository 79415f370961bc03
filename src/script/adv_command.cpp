/*
 * Compares command records field by field and arrays element by element, leaving out nextCache,
 * which holds only a runtime pointer.
 */
#include "script/adv_command.h"

#include <algorithm>

bool CAdvCommand::operator==(const CAdvCommand& other) const {
    return kind == other.kind && std::equal(num, num + kNumCount, other.num) &&
           std::equal(str, str + kStrCount, other.str) && next == other.next &&
           std::equal(branch, branch + kBranchCount, other.branch) &&
           auxValue1 == other.auxValue1 && auxValue2 == other.auxValue2 &&
           auxText == other.auxText && id == other.id;
}
