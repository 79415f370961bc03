// CImeInputField: a text field the player types into through the system's input method
// while the game draws everything itself. The text being composed is shown inside the
// field at the caret, underlined, with the field's own caret inside it; confirmed text is
// inserted at the caret. The system shows only its list of candidates, placed at the caret.
// While active, the field hears the window's messages (keys and IME messages) as a window
// listener. A graphic object: its owner adds it to a draw list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/window_listener.h"
#include "graphics/draw_list.h"
#include "graphics/sprite.h"
#include "graphics/text_line_layout.h"
#include "graphics/text_surface.h"

class CImeInputField : public CDrawList, public IWindowListener {
public:
    CImeInputField();
    ~CImeInputField() override;

    // The text in at most `lines` lines of `columns` bytes, in this font.
    void SetFormat(int32_t columns, int32_t lines, const CFontStyle& font);

    // Starts taking typed text: the caret at the start, the IME open. True.
    bool Activate();
    // Stops: a composition in progress is dropped, the caret hidden, the IME closed.
    void Deactivate();
    bool IsActive() const { return m_Active; }
    bool IsComposing() const { return m_Composing; }

    // Keys and IME messages while active: 1 when the field took the message.
    LRESULT OnMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) override;

    const std::string& GetText() const { return m_Text; }
    // Replaces the confirmed text (cut to what the field holds).
    void SetText(const std::string& text);
    const std::string& GetComposition() const { return m_Composition; }
    // The caret, in characters of the confirmed text, and inside the composition.
    size_t GetCaret() const { return m_Caret; }
    size_t GetCompositionCaret() const { return m_CompositionCaret; }

    void SetPos(int32_t x, int32_t y);
    POINT GetPos() const { return m_Pos; }
    void SetCaretColor(COLORREF color);
    void SetUnderlineColor(COLORREF color);
    // Frames the caret stays shown, and hidden, while it blinks.
    void SetBlinkPeriod(int frames) { m_BlinkHalf = frames > 0 ? frames : 1; }

    // Per frame: the caret blinks, then the parts update.
    void Update() override;
    // Where the caret stands on the screen (also where the candidates are shown).
    RECT GetCaretRect() const { return m_CaretRect; }

private:
    // Lays out what is shown (the confirmed text with the composition at the caret),
    // renders its lines and places caret and underlines.
    void _Refresh();
    void _RestartBlink();
    // Handles an editing key when not composing; false for keys the field does not use.
    bool _EditKey(uint32_t key);
    void _EndComposition();
    size_t _CaretByte() const { return SjisByteOffset(m_Text, m_Caret); }

    CTextLineLayout m_Layout;
    int32_t m_Columns = 40;
    int32_t m_Lines = 1;
    std::vector<std::unique_ptr<CTextSurface>> m_LineText;
    std::vector<std::unique_ptr<CSprite>> m_LineSprites;
    std::vector<std::unique_ptr<CSprite>> m_Underlines;
    CSprite m_CaretSprite;
    std::string m_Text;
    std::string m_Composition;
    bool m_Active = false;
    bool m_Composing = false;
    bool m_CaretShown = false;
    size_t m_Caret = 0;
    size_t m_CompositionCaret = 0;
    int m_BlinkCounter = 0;
    int m_BlinkHalf = 30;
    COLORREF m_CaretColor = 0xFFFFFF;
    COLORREF m_UnderlineColor = 0xFFFFFF;
    POINT m_Pos{};
    RECT m_CaretRect{};
    WindowHandle m_Window = nullptr;
};
