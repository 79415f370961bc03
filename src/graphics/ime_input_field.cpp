/*
 * Holds the confirmed text in m_Text as Shift JIS bytes with a caret counted in characters, and
 * the input method's unfinished string in m_Composition with a caret of its own. Every change ends
 * in _Refresh, which lays out the text with the composition spliced in at the caret, renders again
 * only lines whose text changed, and places one underline piece per covered line and the caret
 * sprite. Activate registers the field as a window listener so OnMessage receives keys and IME
 * messages; Deactivate removes it. Update drives the caret's blink from a frame counter.
 */
#include "graphics/ime_input_field.h"

#include <algorithm>

#include "app/app_manager.h"
#include "platform/host.h"
#include "platform/text/encoding.h"
#include "platform/virtual_keys.h"

namespace {

constexpr int32_t kLineGap = 4;
constexpr int32_t kCaretWidth = 2;
constexpr int32_t kUnderlineHeight = 2;
// Text is drawn supersampled 2 x 2.
constexpr int32_t kTextStyle = 1;

// Typed text keeps printable characters only: one-byte control characters are dropped.
std::string Printable(const std::string& text) {
    std::string kept;
    for (size_t at = 0; at < text.size(); ++at) {
        const uint8_t byte = uint8_t(text[at]);
        // A lead byte is kept together with the byte after it even when that byte is below 0x20; a
        // lead byte at the very end is judged as a single byte.
        if (platform::IsSjisLeadByte(byte) && at + 1 < text.size()) {
            kept.append(text, at, 2);
            ++at;
        } else if (byte >= 0x20 && byte != 0x7F) {
            kept.push_back(char(byte));
        }
    }
    return kept;
}

void FillSprite(CSprite& sprite, int32_t width, int32_t height, COLORREF color) {
    // At least 1 x 1, so an underline piece of zero width still gets a surface; the fill happens
    // only if creation succeeded.
    if (sprite.Create(std::max(width, 1), std::max(height, 1))) sprite.GetOwnSurface().Fill(color);
}

}  // namespace

CImeInputField::CImeInputField() {
    CFontStyle font;
    font.SetFace(0);
    font.SetHeight(16);
    font.SetTextColor(0xFFFFFF);
    font.SetTransparent(1);
    // Builds the per-line parts for the default 40 columns and 1 line with this white, transparent
    // 16-pixel font.
    SetFormat(m_Columns, m_Lines, font);
}

CImeInputField::~CImeInputField() {
    // Removes the window listener and closes the IME if the field is destroyed while still active.
    if (m_Active) Deactivate();
}

void CImeInputField::SetFormat(int32_t columns, int32_t lines, const CFontStyle& font) {
    m_Columns = columns;
    m_Lines = std::max(lines, 1);
    m_Layout.SetFormat(columns, m_Lines, kLineGap, font);
    // Everything is taken off the draw list before the vectors are cleared, so the list never
    // holds pointers to the destroyed sprites; the line count may change.
    RemoveAll();
    m_LineText.clear();
    m_LineSprites.clear();
    m_Underlines.clear();
    for (int32_t i = 0; i < m_Lines; ++i) {
        m_LineText.push_back(std::make_unique<CTextSurface>());
        m_LineText.back()->GetFontStyle() = font;
        m_LineSprites.push_back(std::make_unique<CSprite>());
        m_Underlines.push_back(std::make_unique<CSprite>());
        Add(m_LineSprites.back().get(), 0);
        Add(m_Underlines.back().get(), 1);
    }
    Add(&m_CaretSprite, 2);
    // Text held before is cut to what the new format fits.
    m_Text.resize(m_Layout.FitLength(m_Text));
    _Refresh();
}

void CImeInputField::SetPos(int32_t x, int32_t y) {
    m_Pos = POINT{x, y};
    _Refresh();
}

void CImeInputField::SetCaretColor(COLORREF color) {
    m_CaretColor = color;
    _Refresh();
}

void CImeInputField::SetUnderlineColor(COLORREF color) {
    m_UnderlineColor = color;
    _Refresh();
}

void CImeInputField::SetText(const std::string& text) {
    m_Text = Printable(text);
    m_Text.resize(m_Layout.FitLength(m_Text));
    // The caret may point past the shortened text, so it is clamped to its new character count.
    m_Caret = std::min(m_Caret, SjisCharCount(m_Text));
    _Refresh();
}

bool CImeInputField::Activate() {
    m_Active = true;
    m_Composing = false;
    m_Composition.clear();
    // The confirmed text is kept, but the caret goes back to its start.
    m_Caret = 0;
    m_CompositionCaret = 0;
    m_Window = CAppManager::GetInstance().GetHWnd();
    CAppManager::GetInstance().AddWindowListener(this);
    platform::Host& host = platform::GetHost();
    // Drops any composition left over from elsewhere before the IME is opened for this field.
    host.CancelComposition(m_Window);
    host.SetImeOpen(m_Window, true);
    _RestartBlink();
    _Refresh();
    return true;
}

void CImeInputField::Deactivate() {
    m_Active = false;
    m_Composing = false;
    m_Composition.clear();
    CAppManager::GetInstance().RemoveWindowListener(this);
    platform::Host& host = platform::GetHost();
    host.CancelComposition(m_Window);
    // Takes the candidate list away from the caret rectangle it was last placed at.
    host.SetCandidateWindow(m_Window, nullptr);
    host.SetImeOpen(m_Window, false);
    m_CaretShown = false;
    _Refresh();
}

void CImeInputField::_RestartBlink() {
    m_CaretShown = true;
    m_BlinkCounter = 0;
    m_CaretSprite.SetAlpha(256);
}

void CImeInputField::Update() {
    // With m_BlinkHalf 30: counter values 1 to 30 show the caret, 31 to 60 hide it, and at 61 it
    // is shown again and the counter starts over at 1.
    if (m_Active) {
        ++m_BlinkCounter;
        if (m_BlinkCounter > 2 * m_BlinkHalf) {
            m_CaretSprite.SetAlpha(256);
            m_BlinkCounter = 1;
        } else if (m_BlinkCounter > m_BlinkHalf) {
            m_CaretSprite.SetAlpha(0);
        }
    }
    CDrawList::Update();
}

bool CImeInputField::_EditKey(uint32_t key) {
    // Character count, not bytes: a two-byte character is one caret step.
    const size_t count = SjisCharCount(m_Text);
    switch (key) {
        case VK_BACK:
            if (m_Caret > 0) {
                // Backspace removes the whole character before the caret, one or two bytes.
                const size_t from = SjisByteOffset(m_Text, m_Caret - 1);
                m_Text.erase(from, _CaretByte() - from);
                --m_Caret;
            }
            return true;
        case VK_DELETE:
            if (m_Caret < count) {
                const size_t from = _CaretByte();
                // Delete removes the character at the caret; the caret stays where it is.
                m_Text.erase(from, SjisByteOffset(m_Text, m_Caret + 1) - from);
            }
            return true;
        case VK_LEFT:
            if (m_Caret > 0) --m_Caret;
            return true;
        case VK_RIGHT:
            if (m_Caret < count) ++m_Caret;
            return true;
        case VK_HOME:
            m_Caret = 0;
            return true;
        case VK_END:
            m_Caret = count;
            return true;
        default:
            return false;
    }
}

LRESULT CImeInputField::OnMessage(WindowHandle window, uint32_t message, WPARAM wParam,
                                  LPARAM lParam) {
    if (!m_Active) return 0;
    platform::Host& host = platform::GetHost();
    switch (message) {
        case WM_KEYDOWN: {
            // Opens the IME again if something closed it while the field is active.
            if (!host.IsImeOpen(window)) host.SetImeOpen(window, true);
            const uint32_t key = uint32_t(wParam);
            const bool editing = key == VK_BACK || key == VK_DELETE || key == VK_LEFT ||
                                 key == VK_RIGHT || key == VK_HOME || key == VK_END;
            // Other keys are left unhandled (0) so they reach whoever else listens.
            if (!editing) return 0;
            // While composing, these keys belong to the input method.
            if (!m_Composing) _EditKey(key);
            _RestartBlink();
            _Refresh();
            return 1;
        }
        case WM_IME_SETCONTEXT:
            return 1;
        case WM_IME_STARTCOMPOSITION:
            m_Composing = true;
            m_CompositionCaret = 0;
            m_Composition.clear();
            _Refresh();
            return 0;
        case WM_IME_COMPOSITION: {
            const uint32_t flags = uint32_t(lParam);
            if (flags & GCS_COMPSTR) m_Composition = host.GetCompositionString(window, GCS_COMPSTR);
            if (flags & GCS_CURSORPOS) {
                // The host's cursor value is turned into a character index of the composition,
                // matching how _Refresh turns it back into bytes with SjisByteOffset.
                m_CompositionCaret =
                    SjisCharIndex(m_Composition, size_t(host.GetCompositionCursor(window)));
            }
            // A composition message with neither flag changes nothing here and is reported as not
            // taken.
            if (!(flags & (GCS_COMPSTR | GCS_CURSORPOS))) return 0;
            _RestartBlink();
            _Refresh();
            return 1;
        }
        case WM_IME_ENDCOMPOSITION:
            _EndComposition();
            return 0;
        default:
            return 0;
    }
}

void CImeInputField::_EndComposition() {
    m_Composing = false;
    m_Composition.clear();
    m_CompositionCaret = 0;
    const std::string result =
        Printable(platform::GetHost().GetCompositionString(m_Window, GCS_RESULTSTR));
    if (!result.empty()) {
        m_Text.insert(_CaretByte(), result);
        m_Text.resize(m_Layout.FitLength(m_Text));
        // The caret moves past the inserted characters but not past what survived the cut: caret
        // 8, four characters inserted, only 10 characters kept, so the caret becomes min(12, 10) =
        // 10.
        m_Caret = std::min(m_Caret + SjisCharCount(result), SjisCharCount(m_Text));
    }
    _RestartBlink();
    _Refresh();
}

void CImeInputField::_Refresh() {
    const size_t caretByte = _CaretByte();
    const std::string shown =
        m_Text.substr(0, caretByte) + m_Composition + m_Text.substr(caretByte);
    m_Layout.Layout(shown);
    const int32_t height = m_Layout.GetLineHeight();
    for (int32_t i = 0; i < m_Lines; ++i) {
        CSprite& sprite = *m_LineSprites[size_t(i)];
        CTextSurface& text = *m_LineText[size_t(i)];
        const bool hasText = i < m_Layout.GetLineCount() && !m_Layout.GetLine(i).empty();
        // Lines with no text release their surfaces so nothing stale is drawn.
        if (!hasText) {
            sprite.Release();
            text.Release();
        } else if (text.GetText() != m_Layout.GetLine(i) || !text.IsCreated()) {
            sprite.Release();
            if (text.Render(m_Layout.GetLine(i), kTextStyle)) sprite.Attach(&text);
        }
        sprite.SetPos(m_Pos.x, m_Pos.y + m_Layout.GetLineY(i));
        // Every underline is released here; only those the composition needs are made again below.
        m_Underlines[size_t(i)]->Release();
    }
    // The composition's underline, one piece per line it covers.
    if (!m_Composition.empty()) {
        // The end is clamped to what the layout fits, so a composition running past the field's
        // capacity is underlined only as far as it is shown.
        const size_t end = std::min(caretByte + m_Composition.size(), m_Layout.FitLength(shown));
        int32_t line = 0, x = 0, endLine = 0, endX = 0;
        m_Layout.Locate(caretByte, line, x);
        m_Layout.Locate(end, endLine, endX);
        for (int32_t i = line; i <= endLine && i < m_Lines; ++i) {
            int32_t lineEnd = 0, unused = 0;
            if (i < endLine) {
                // On lines before the last, the piece runs to the end of that line's text.
                m_Layout.Locate(m_Layout.GetLineStart(i) + m_Layout.GetLine(i).size(), unused,
                                lineEnd);
            } else {
                lineEnd = endX;
            }
            // Only the first covered line starts at the composition's x; later lines start at the
            // left edge.
            const int32_t left = i == line ? x : 0;
            CSprite& underline = *m_Underlines[size_t(i)];
            FillSprite(underline, lineEnd - left, kUnderlineHeight, m_UnderlineColor);
            // Placed just below the line's text, one line height down from its top.
            underline.SetPos(m_Pos.x + left, m_Pos.y + m_Layout.GetLineY(i) + height);
        }
    }
    // The caret, inside the composition while composing.
    int32_t line = 0, x = 0;
    // With no composition the added offset is 0 and this is the confirmed caret.
    m_Layout.Locate(caretByte + SjisByteOffset(m_Composition, m_CompositionCaret), line, x);
    const int32_t top = m_Pos.y + m_Layout.GetLineY(line);
    m_CaretRect = RECT{m_Pos.x + x, top, m_Pos.x + x + kCaretWidth, top + height};
    if (m_Active && m_CaretShown) {
        // The current alpha is read before FillSprite and set again after it, so a refresh in
        // mid-blink keeps the caret in its shown or hidden phase.
        const int alpha = m_CaretSprite.IsValid() ? m_CaretSprite.GetAlpha() : 256;
        FillSprite(m_CaretSprite, kCaretWidth, height, m_CaretColor);
        m_CaretSprite.SetPos(m_CaretRect.left, m_CaretRect.top);
        m_CaretSprite.SetAlpha(alpha);
        // The system's candidate list is placed at the caret rectangle each time it moves.
        platform::GetHost().SetCandidateWindow(m_Window, &m_CaretRect);
    } else {
        // Inactive or hidden: the caret has no surface at all.
        m_CaretSprite.Release();
    }
}
