/*
 * Runs the IME state behind HostTextInput and hands back the messages each event produces, in
 * order. Compose sends WM_IME_STARTCOMPOSITION once when a composition begins, then a composition
 * update. Confirm sends an optional start, the result, then the end. End sends the end only while
 * composing. While the IME is closed, Compose and Confirm give nothing.
 */
#include "platform/host_text_input.h"

#include <algorithm>

namespace platform {

bool HostTextInput::SetOpen(bool open) {
    if (open == m_Open) return false;
    m_Open = open;
    return true;
}

HostMessage HostTextInput::_Message(uint32_t message, LPARAM lParam) const {
    // The state is copied when the message is built, so typing taken in later does not change what
    // an earlier message announces.
    return HostMessage{message, 0, lParam,
                       std::make_shared<const ImeText>(ImeText{m_Composition, m_Caret, m_Result})};
}

std::vector<HostMessage> HostTextInput::End() {
    // Also clears the last confirmed text, so GCS_RESULTSTR reads empty afterwards.
    if (!m_Composing) return {};
    m_Composing = false;
    m_Composition.clear();
    m_Caret = 0;
    m_Result.clear();
    return {_Message(WM_IME_ENDCOMPOSITION, 0)};
}

std::vector<HostMessage> HostTextInput::Compose(std::string sjisText, int32_t caretBytes) {
    if (!m_Open) return {};
    if (sjisText.empty()) return End();
    std::vector<HostMessage> messages;
    if (!m_Composing) {
        m_Composing = true;
        messages.push_back(_Message(WM_IME_STARTCOMPOSITION, 0));
    }
    // Clamped before the move, while sjisText still holds the text. Example: caret 10 on 6 bytes
    // gives 6, and -3 gives 0.
    m_Caret = std::clamp<int32_t>(caretBytes, 0, int32_t(sjisText.size()));
    m_Composition = std::move(sjisText);
    messages.push_back(_Message(WM_IME_COMPOSITION, GCS_COMPSTR | GCS_CURSORPOS));
    return messages;
}

std::vector<HostMessage> HostTextInput::Confirm(std::string sjisText) {
    if (!m_Open || sjisText.empty()) return {};
    std::vector<HostMessage> messages;
    // Confirmed text with no composition in progress still gets wrapped in a start and end pair.
    if (!m_Composing) messages.push_back(_Message(WM_IME_STARTCOMPOSITION, 0));
    m_Composing = false;
    m_Composition.clear();
    m_Caret = 0;
    m_Result = std::move(sjisText);
    messages.push_back(_Message(WM_IME_COMPOSITION, GCS_RESULTSTR));
    messages.push_back(_Message(WM_IME_ENDCOMPOSITION, 0));
    return messages;
}

std::string HostTextInput::GetString(uint32_t which) const {
    if (which == GCS_COMPSTR) return m_Composition;
    if (which == GCS_RESULTSTR) return m_Result;
    return {};
}

}  // namespace platform
