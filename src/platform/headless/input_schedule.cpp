/*
 * A mutex-guarded vector kept sorted by frame: Add appends and re-sorts it, and TakeDue removes
 * the leading run of entries whose frame has come.
 */
#include "platform/headless/input_schedule.h"

#include <algorithm>

namespace platform {

void InputSchedule::Add(const std::vector<ScheduledInput>& inputs) {
    std::lock_guard lock(m_Mutex);
    m_Pending.insert(m_Pending.end(), inputs.begin(), inputs.end());
    // The sort is stable so that same-frame events keep their order: adding {5,A},{3,B} and then
    // {3,C} gives B, C, A.
    std::stable_sort(
        m_Pending.begin(), m_Pending.end(),
        [](const ScheduledInput& a, const ScheduledInput& b) { return a.frame < b.frame; });
}

bool InputSchedule::IsEmpty() const {
    std::lock_guard lock(m_Mutex);
    return m_Pending.empty();
}

bool InputSchedule::HasDue(uint64_t frame) const {
    std::lock_guard lock(m_Mutex);
    return !m_Pending.empty() && m_Pending.front().frame <= frame;
}

std::vector<ScheduledInput> InputSchedule::TakeDue(uint64_t frame) {
    std::lock_guard lock(m_Mutex);
    // Because the vector is sorted, the first later entry ends the due run: with frames 0, 0, 2, 5
    // and frame 2, three entries are taken.
    auto end = std::find_if(m_Pending.begin(), m_Pending.end(),
                            [frame](const ScheduledInput& input) { return input.frame > frame; });
    std::vector<ScheduledInput> due(m_Pending.begin(), end);
    m_Pending.erase(m_Pending.begin(), end);
    return due;
}

}  // namespace platform
