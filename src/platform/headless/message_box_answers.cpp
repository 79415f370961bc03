/*
 * Answers message boxes under one mutex. It keeps a policy, a FIFO of queued yes/no answers and a
 * record of every box it was asked about. Queued answers are used only by boxes that offer a
 * choice under the Script policy.
 */
#include "platform/headless/message_box_answers.h"

#include "platform/host.h"
#include "platform/log.h"
#include "platform/text/encoding.h"

namespace platform {

void MessageBoxAnswers::SetPolicy(Policy policy) {
    std::lock_guard lock(m_Mutex);
    m_Policy = policy;
}

void MessageBoxAnswers::Queue(bool yes) {
    std::lock_guard lock(m_Mutex);
    m_Queued.push_back(yes);
}

std::vector<MessageBoxAnswers::Record> MessageBoxAnswers::GetRecords() const {
    std::lock_guard lock(m_Mutex);
    return m_Records;
}

int MessageBoxAnswers::Answer(std::string_view sjisText, std::string_view sjisCaption,
                              uint32_t type, uint64_t frame) {
    std::lock_guard lock(m_Mutex);
    // The low four bits choose the buttons. A box with neither yes/no nor OK/Cancel gets IDOK
    // under every policy and leaves the queue alone: an OK box under AlwaysNo still returns IDOK.
    const uint32_t buttons = type & 0xF;
    const bool hasChoice = buttons == MB_YESNO || buttons == MB_OKCANCEL;
    bool yes = m_Policy == Policy::AlwaysYes;
    if (m_Policy == Policy::Script && hasChoice) {
        if (!m_Queued.empty()) {
            yes = m_Queued.front();
            m_Queued.pop_front();
        } else {
            KLOG_WARN("no answer queued, answering no: %s", SjisToUtf8(sjisText).c_str());
        }
    }
    int answer = IDOK;
    if (buttons == MB_YESNO) answer = yes ? IDYES : IDNO;
    if (buttons == MB_OKCANCEL) answer = yes ? IDOK : IDCANCEL;
    m_Records.push_back(
        Record{std::string(sjisText), std::string(sjisCaption), type, answer, frame});
    return answer;
}

}  // namespace platform
