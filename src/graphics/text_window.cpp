/*
 * Lays text out as one sprite per character, then reveals or removes the characters frame by
 * frame. SetText clears everything and calls _Layout, which splits the text into cells and renders
 * each one through the glyph cache. _JoinDashes then re-renders runs of repeated dashes, and
 * _Place stacks the lines and positions the sprites from m_Pos. Show and Hide set the state and
 * call _BeginWalk; each Update then runs _Step, which starts the next cell every delay frames and
 * advances all running fades. Every alpha change goes through _SetCellAlpha, so the group alpha
 * always scales it.
 */
#include "graphics/text_window.h"

#include <algorithm>

namespace {

// Bytes 129 to 159 and 224 to 252 open a two-byte character; 128, 160 and 253 are excluded by the
// strict comparisons.
bool IsLeadByte(uint8_t b) {
    return (b > 128 && b < 160) || (b > 223 && b < 253);
}

// The two dash characters drawn as one continuous line when repeated: the box-drawing line
// and the horizontal bar.
bool IsJoinedDash(const std::string& text) {
    return text == "\x84\x9F" || text == "\x81\x5C";
}

// Outline styles of a joined run: open on the right (first), top and bottom only (inner),
// open on the left (last), over the cell's own base style.
constexpr int kDashFirst = 1400;
constexpr int kDashInner = 1600;
constexpr int kDashLast = 1300;
// Every dash in a run except the last is pulled back 2 pixels, so its outline meets the next one.
constexpr int32_t kDashAdvance = -2;

}  // namespace

CTextWindow::CTextWindow() {
    // Pushes the default decoration colour, opacity and shadow offset into the cache template,
    // keeping the cache's current font.
    SetSettings(m_Settings);
}

CTextWindow::~CTextWindow() {
    // The sprites are detached from the group before the member cells that own them are destroyed.
    m_Group.RemoveAll();
}

void CTextWindow::SetSettings(const SSettings& settings) {
    m_Settings = settings;
    m_Glyphs.SetTemplate(m_Glyphs.GetFont(), settings.glyphStyle, settings.opacity,
                         settings.glyphOffsetX, settings.glyphOffsetY);
}

void CTextWindow::SetReveal(int showDelay, int showLength) {
    // Cells copied their delay in _Layout, so the delay applies from the next SetText. The length
    // is read in _Start and applies at once.
    m_Settings.showDelay = showDelay;
    m_Settings.showLength = showLength;
}

void CTextWindow::SetFont(const CFontStyle& font) {
    // Existing cells keep their glyphs until the next SetText re-renders them.
    m_Glyphs.SetTemplate(font, m_Settings.glyphStyle, m_Settings.opacity, m_Settings.glyphOffsetX,
                         m_Settings.glyphOffsetY);
}

void CTextWindow::SetPos(int32_t x, int32_t y) {
    m_Pos = POINT{x, y};
    _Place();
}

void CTextWindow::SetGroupAlpha(int alpha) {
    // Each cell's own alpha is reapplied, so its sprite is rescaled to the new group alpha.
    m_GroupAlpha = std::clamp(alpha, 0, 256);
    for (auto& cell : m_Cells) _SetCellAlpha(*cell, cell->alpha);
}

void CTextWindow::_SetCellAlpha(SCell& cell, int alpha) {
    cell.alpha = alpha;
    // Sprite alpha is the cell alpha times the group alpha over 256: 200 * 128 / 256 = 100.
    cell.sprite.SetAlpha(alpha * m_GroupAlpha / 256);
}

void CTextWindow::SetText(const std::string& text) {
    Clear();
    m_Group.RemoveAll();
    m_Cells.clear();
    m_LineHeights.clear();
    m_Text = text;
    _Layout();
    _JoinDashes();
    _Place();
    for (auto& cell : m_Cells) {
        _SetCellAlpha(*cell, 0);
        m_Group.Add(&cell->sprite, 0);
    }
}

void CTextWindow::_Layout() {
    const std::string& text = m_Text;
    // A zero or negative column setting is treated as one byte per line.
    const int columns = std::max(1, m_Settings.columns);
    int column = 0;
    int line = 0;
    for (size_t i = 0; i < text.size();) {
        const bool wide = IsLeadByte(uint8_t(text[i]));
        if (wide && i + 1 >= text.size()) break;  // a lead byte without its second byte
        bool wrapped = false;
        // Wrapping is tested before placing. With 20 columns, a two-byte character at column 19
        // stays on the line, and the next character wraps.
        if (column >= columns) {
            ++line;
            column = 0;
            wrapped = true;
        }
        // Once the line limit is reached, the rest of the text is dropped.
        if (line >= m_Settings.lines) break;
        if (!wide && text[i] == '\n') {
            // A line feed right at an automatic break does not break a second time.
            if (!wrapped) {
                ++line;
                column = 0;
            }
            ++i;
            continue;
        }
        auto cell = std::make_unique<SCell>();
        cell->text = text.substr(i, wide ? 2 : 1);
        cell->line = line;
        cell->showDelay = m_Settings.showDelay;
        cell->hideDelay = m_Settings.hideDelay;
        cell->style = m_Settings.renderMode;
        _Render(*cell);
        m_Cells.push_back(std::move(cell));
        column += wide ? 2 : 1;
        i += wide ? 2 : 1;
    }
    // Empty text leaves no line heights, so GetLineCount returns 0.
    if (text.empty()) return;
    // Lines left empty by line feeds keep the height of the font.
    int32_t width = 0, emptyHeight = 0;
    m_Glyphs.GetFont().Measure(" ", width, emptyHeight);
    m_LineHeights.assign(size_t(std::min(line + 1, std::max(0, m_Settings.lines))), emptyHeight);
}

void CTextWindow::_Render(SCell& cell) {
    // Without a glyph, the cell stays in the layout but its sprite is released instead of
    // attached.
    cell.glyph = m_Glyphs.Get(cell.text, cell.style);
    if (cell.glyph) {
        cell.sprite.Attach(cell.glyph.get());
    } else {
        cell.sprite.Release();
    }
}

void CTextWindow::_JoinDashes() {
    for (size_t first = 0; first < m_Cells.size();) {
        size_t end = first + 1;
        while (end < m_Cells.size() && m_Cells[end]->line == m_Cells[first]->line &&
               m_Cells[end]->text == m_Cells[first]->text) {
            ++end;
        }
        if (end - first >= 2 && IsJoinedDash(m_Cells[first]->text)) {
            for (size_t i = first; i < end; ++i) {
                SCell& cell = *m_Cells[i];
                // Drops style % 3. Render mode 8 gives base 6, so a run of three dashes renders as
                // 1406, 1606 and 1306.
                const int base = cell.style - cell.style % 3;
                cell.style = base + (i == first     ? kDashFirst
                                     : i + 1 == end ? kDashLast
                                                    : kDashInner);
                // The last dash keeps advance 0, so the character after the run is not pulled in.
                if (i + 1 != end) cell.advance = kDashAdvance;
                _Render(cell);
            }
        }
        first = end;
    }
}

void CTextWindow::_Place() {
    for (const auto& cell : m_Cells) {
        const size_t line = size_t(cell->line);
        if (line < m_LineHeights.size()) {
            // Heights only grow: a line keeps the tallest of its default and of every sprite on
            // it.
            m_LineHeights[line] = std::max(m_LineHeights[line], cell->sprite.GetSize().cy);
        }
    }
    std::vector<int32_t> lineY(m_LineHeights.size(), 0);
    for (size_t line = 1; line < lineY.size(); ++line) {
        // Each line starts at the previous line's y plus its height plus the gap. Heights 20 and
        // 24 with gap 4 give y values 0, 24 and 52.
        lineY[line] = lineY[line - 1] + m_LineHeights[line - 1] + m_Settings.lineGap;
    }
    int32_t x = 0;
    int previousLine = -1;
    for (auto& cell : m_Cells) {
        // Cells are stored in line order, so x restarts at each new line.
        if (cell->line != previousLine) x = 0;
        previousLine = cell->line;
        cell->x = x;
        // This index is in range because _Layout adds cells only below the line limit, and that
        // limit also caps the height count.
        cell->y = lineY[size_t(cell->line)];
        cell->sprite.SetPos(m_Pos.x + cell->x, m_Pos.y + cell->y);
        x += cell->sprite.GetSize().cx + cell->advance;
    }
}

void CTextWindow::Show() {
    if (m_State == kShowing) return;
    // Showing during a hide starts over from all hidden.
    if (m_State == kHiding) Clear();
    m_State = kShowing;
    for (auto& cell : m_Cells) {
        cell->started = false;
        cell->fade.running = false;
        // Cells with the all-at-once delay start here; _BeginWalk then skips past them.
        if (cell->showDelay == kAllAtOnce) {
            _Start(*cell, false);
        } else {
            _SetCellAlpha(*cell, 0);
        }
    }
    _BeginWalk();
}

void CTextWindow::Hide() {
    if (m_State == kIdle || m_State == kHiding) return;
    // A hide during the reveal first completes it, so every cell fades out from full alpha.
    if (m_State == kShowing) ShowAll();
    m_State = kHiding;
    for (auto& cell : m_Cells) {
        cell->started = false;
        if (cell->hideDelay == kAllAtOnce) _Start(*cell, true);
    }
    _BeginWalk();
}

void CTextWindow::_BeginWalk() {
    m_Next = 0;
    m_LastDelay = 0;
    while (m_Next < m_Cells.size() && m_Cells[m_Next]->started) ++m_Next;
    // -1 means no cell is left to start; _Step then only waits for the fades to end.
    m_Counter = m_Next < m_Cells.size() ? 0 : -1;
}

void CTextWindow::ShowAll() {
    m_State = kShown;
    for (auto& cell : m_Cells) {
        cell->started = true;
        cell->fade.running = false;
        _SetCellAlpha(*cell, 256);
    }
    // With the state kShown, Update no longer steps the window.
    m_Counter = 0;
}

void CTextWindow::Clear() {
    m_State = kIdle;
    for (auto& cell : m_Cells) {
        cell->started = false;
        cell->fade.running = false;
        _SetCellAlpha(*cell, 0);
    }
    m_Counter = 0;
    m_Next = 0;
}

void CTextWindow::_Start(SCell& cell, bool hiding) {
    cell.started = true;
    const int effect = hiding ? m_Settings.hideEffect : m_Settings.showEffect;
    const int length = hiding ? m_Settings.hideLength : m_Settings.showLength;
    // Any other effect, or a length of 0 or less, jumps straight to the end alpha.
    if (effect == kEffectFade && length > 0) {
        cell.fade = SFade{length, 0, true};
        _SetCellAlpha(cell, hiding ? 256 : 0);
    } else {
        cell.fade.running = false;
        _SetCellAlpha(cell, hiding ? 0 : 256);
    }
}

bool CTextWindow::_AdvanceFade(SCell& cell, bool hiding) {
    SFade& fade = cell.fade;
    if (!fade.running) return false;
    ++fade.frame;
    // Frame 1 of 4 gives 64; min keeps the last frame at exactly 256.
    const int shown = 256 * std::min(fade.frame, fade.length) / fade.length;
    _SetCellAlpha(cell, hiding ? 256 - shown : shown);
    fade.running = fade.frame < fade.length;
    return fade.running;
}

void CTextWindow::Update() {
    // The characters are plain pictures: their fades are advanced here, nothing else moves.
    if (IsAnimating()) _Step(m_State == kHiding);
}

void CTextWindow::_Step(bool hiding) {
    // After the last start, this waits until every fade has finished, then settles into the end
    // state.
    if (m_Counter == -1) {
        const bool running = std::any_of(m_Cells.begin(), m_Cells.end(),
                                         [](const auto& cell) { return cell->fade.running; });
        if (!running) {
            if (hiding) {
                Clear();
            } else {
                ShowAll();
            }
            return;
        }
    } else if (m_Counter != 0) {
        // A nonzero counter is the number of frames since the last start; 0 means a start is due
        // this frame.
        ++m_Counter;
    } else {
        if (m_Next < m_Cells.size()) {
            SCell& cell = *m_Cells[m_Next++];
            _Start(cell, hiding);
            m_LastDelay = hiding ? cell.hideDelay : cell.showDelay;
        }
        while (m_Next < m_Cells.size() && m_Cells[m_Next]->started) ++m_Next;
        // With delay 3, the counter goes to 1 at a start, then 2, then 3, which resets it to 0, so
        // starts fall three frames apart. A delay of 0 or 1 starts one cell per frame.
        m_Counter = m_Next < m_Cells.size() ? m_Counter + 1 : -1;
    }
    // One character starts every max(1, delay) frames.
    if (m_Counter > 0 && m_Counter >= std::max(1, m_LastDelay)) m_Counter = 0;
    // A cell started this frame already takes its first fade step here, so a 4-frame fade begins
    // at 64.
    for (auto& cell : m_Cells) _AdvanceFade(*cell, hiding);
}

int CTextWindow::GetLineCount() const {
    return int(m_LineHeights.size());
}

const CTextWindow::SCell* CTextWindow::_Cell(int line, int index) const {
    int seen = 0;
    for (const auto& cell : m_Cells) {
        if (cell->line != line) continue;
        // The index counts only the cells on that line; past the end it returns null.
        if (seen++ == index) return cell.get();
    }
    return nullptr;
}

int CTextWindow::GetCharCount(int line) const {
    return int(std::count_if(m_Cells.begin(), m_Cells.end(),
                             [line](const auto& cell) { return cell->line == line; }));
}

int32_t CTextWindow::GetLineWidth(int line) const {
    int32_t width = 0;
    for (const auto& cell : m_Cells) {
        // The last cell on the line wins, so the width is its right edge, after any dash overlaps.
        if (cell->line == line) width = cell->x + cell->sprite.GetSize().cx;
    }
    return width;
}

RECT CTextWindow::GetCharRect(int line, int index) const {
    const SCell* cell = _Cell(line, index);
    // An empty rectangle is returned when there is no such cell.
    return cell ? cell->sprite.GetDestRect() : RECT{};
}

std::string CTextWindow::GetCharText(int line, int index) const {
    const SCell* cell = _Cell(line, index);
    return cell ? cell->text : std::string();
}
