// InputSchedule: the input a headless run has still to deliver, by frame (in frame order,
// then in the order it was given). Tests may add input from another thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/headless/input_script.h"

namespace platform {

class InputSchedule {
public:
    void Add(const std::vector<ScheduledInput>& inputs);
    bool IsEmpty() const;
    // Whether anything is scheduled for a frame up to `frame`.
    bool HasDue(uint64_t frame) const;
    // Takes out everything scheduled for frames up to `frame`.
    std::vector<ScheduledInput> TakeDue(uint64_t frame);

private:
    mutable std::mutex m_Mutex;
    std::vector<ScheduledInput> m_Pending;  // sorted by frame, stable
};

}  // namespace platform
