// CTextWindow: a block of text laid out as one sprite per character, revealed and taken away
// character by character. SetText lays the text out in a fixed number of columns (bytes: a
// Shift-JIS double-byte character counts two) and lines; Show starts the characters one after
// another, each with its own fade; ShowAll and Clear jump to the end states. Per frame only the
// reveal counters and the fades advance; nothing is rendered again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/glyph_cache.h"
#include "graphics/group_object.h"
#include "graphics/sprite.h"

class CTextWindow : public CGroupObject {
public:
    enum State { kIdle = 0, kShowing = 1, kShown = 2, kHiding = 3 };
    // Per-character effects: 1 fades (in or out) over the effect length, others are instant.
    static constexpr int kEffectFade = 1;
    // Delay value that starts every character at once.
    static constexpr int kAllAtOnce = -1;

    // Layout and reveal settings; layout settings take effect at the next SetText.
    struct SSettings {
        int columns = 20;      // line width in bytes
        int lines = 3;         // lines beyond these are dropped
        int lineGap = 4;       // pixels between lines
        int renderMode = 8;    // CTextSurface::Render style
        int glyphOffsetX = 2;  // shadow offset of the shadow styles
        int glyphOffsetY = 2;
        COLORREF glyphStyle = 0;  // decoration (shadow, outline) colour
        int opacity = 255;        // decoration opacity
        int showEffect = 0;
        int showLength = 0;  // frames
        int hideEffect = 0;
        int hideLength = -1;
        int showDelay = 0;  // frames between two characters starting; kAllAtOnce
        int hideDelay = kAllAtOnce;
    };

    CTextWindow();
    ~CTextWindow() override;
    CTextWindow(const CTextWindow&) = delete;
    CTextWindow& operator=(const CTextWindow&) = delete;

    // Advances the reveal and the characters' fades.
    void Update() override;

    // Top-left corner on the screen; the characters move with it.
    void SetPos(int32_t x, int32_t y);
    POINT GetPos() const { return m_Pos; }
    // 0..256, applied to every character.
    void SetGroupAlpha(int alpha);
    int GetGroupAlpha() const { return m_GroupAlpha; }
    void SetSettings(const SSettings& settings);
    const SSettings& GetSettings() const { return m_Settings; }
    // Changing the delays or effect lengths only: no new rendering.
    void SetReveal(int showDelay, int showLength);
    void SetFont(const CFontStyle& font);
    const CFontStyle& GetFont() const { return m_Glyphs.GetFont(); }

    // Clears, then lays the text out (nothing is shown until Show).
    void SetText(const std::string& text);
    const std::string& GetText() const { return m_Text; }
    void Show();
    void Hide();
    // Every character visible at once.
    void ShowAll();
    // Every character hidden; idle.
    void Clear();

    int GetState() const { return m_State; }
    bool IsActive() const { return m_State != kIdle; }
    bool IsAnimating() const { return m_State == kShowing || m_State == kHiding; }
    bool IsShowing() const { return m_State == kShowing; }
    bool IsHiding() const { return m_State == kHiding; }

    // The laid-out result; characters are counted per line, rectangles are on the screen.
    int GetLineCount() const;
    int GetCharCount(int line) const;
    int32_t GetLineWidth(int line) const;
    RECT GetCharRect(int line, int index) const;
    std::string GetCharText(int line, int index) const;

private:
    struct SFade {
        int length = 0;
        int frame = 0;
        bool running = false;
    };
    struct SCell {
        std::string text;
        int line = 0;
        int32_t x = 0;
        int32_t y = 0;
        int32_t advance = 0;  // 0, or -2 inside a run of joined dashes
        int showDelay = 0;
        int hideDelay = 0;
        int style = 0;
        std::shared_ptr<CTextSurface> glyph;
        CSprite sprite;
        SFade fade;  // the running show or hide effect
        int alpha = 0;
        bool started = false;
    };

    void _Layout();
    void _JoinDashes();
    void _Place();
    void _Render(SCell& cell);
    const SCell* _Cell(int line, int index) const;
    void _SetCellAlpha(SCell& cell, int alpha);
    // Starts a character's show (or hide) effect.
    void _Start(SCell& cell, bool hiding);
    // One frame of the reveal (or the taking away) and of the running fades.
    void _Step(bool hiding);
    // Returns whether the fade still runs.
    bool _AdvanceFade(SCell& cell, bool hiding);
    // The next character to start: the first one not started at once.
    void _BeginWalk();

    SSettings m_Settings;
    CGlyphCache m_Glyphs;
    std::vector<std::unique_ptr<SCell>> m_Cells;
    std::vector<int32_t> m_LineHeights;
    std::string m_Text;
    POINT m_Pos{};
    int m_GroupAlpha = 256;
    int m_State = kIdle;
    size_t m_Next = 0;
    int m_Counter = 0;
    int m_LastDelay = 0;
};
