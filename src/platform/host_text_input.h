// HostTextInput: typed text through the IME as a host keeps it: whether the IME is open, the
// composition in progress with its caret, and the text last confirmed. Each event gives the
// messages the focused window receives, in order, each with the text it announces; the host
// posts them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host_input.h"

namespace platform {

class HostTextInput {
public:
    bool IsOpen() const { return m_Open; }
    // False when the IME already was in that state. Closing ends a composition (End first).
    bool SetOpen(bool open);

    // A composition in progress (Shift-JIS, caret as a byte offset); empty text cancels it.
    std::vector<HostMessage> Compose(std::string sjisText, int32_t caretBytes);
    // Confirmed text.
    std::vector<HostMessage> Confirm(std::string sjisText);
    // Drops the composition in progress, if any.
    std::vector<HostMessage> End();

    // GCS_COMPSTR: the text being composed; GCS_RESULTSTR: the text last confirmed.
    std::string GetString(uint32_t which) const;
    int32_t GetCaret() const { return m_Caret; }

private:
    // The message with the state it announces attached.
    HostMessage _Message(uint32_t message, LPARAM lParam) const;

    bool m_Open = false;
    bool m_Composing = false;
    std::string m_Composition;
    int32_t m_Caret = 0;
    std::string m_Result;
};

}  // namespace platform
