// MessageBoxAnswers: how the headless host answers message boxes: always yes, always no, or
// the answers a test or an input script queued (no when none is queued). Every box shown is
// recorded. Safe to use from any thread.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class MessageBoxAnswers {
public:
    enum class Policy {
        AlwaysYes,  // Yes / OK
        AlwaysNo,   // No / Cancel (OK for a box that has only OK)
        Script,     // the next queued answer; No / Cancel when none is queued
    };

    struct Record {
        std::string text;     // Shift-JIS
        std::string caption;  // Shift-JIS
        uint32_t type = 0;
        int answer = 0;
        uint64_t frame = 0;  // the frame whose pump showed it
    };

    void SetPolicy(Policy policy);
    void Queue(bool yes);
    std::vector<Record> GetRecords() const;
    // The answer to a box of this type (MB_* buttons), recorded as shown at `frame`.
    int Answer(std::string_view sjisText, std::string_view sjisCaption, uint32_t type,
               uint64_t frame);

private:
    mutable std::mutex m_Mutex;
    Policy m_Policy = Policy::Script;
    std::deque<bool> m_Queued;
    std::vector<Record> m_Records;
};

}  // namespace platform
