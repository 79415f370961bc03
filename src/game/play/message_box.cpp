/*
 * Builds the play scene's message window as a group of three parts drawn by priority: the name
 * label, the text body and the click-wait icon. SetMessage lays the text out hidden, using the
 * reveal speed that SetTextSpeed last chose, and ShowMessage starts the reveal. Update first
 * advances the group, then drives the icon, which cycles only while the body is active and has
 * finished revealing.
 */
#include "game/play/message_box.h"

#include <iterator>

namespace {

constexpr int32_t kFontHeight = 22;
constexpr const char* kIconFile = "obj\\h_005_000.bmp";
constexpr POINT kIconPos{592, 544};
constexpr int kIconFrames = 6;
constexpr int kIconFrameTicks = 6;  // frames each icon picture stays

// Text speed settings 0..2: frames between two characters starting, and frames of each
// character's fade-in.
struct SSpeed {
    int delay;
    int length;
};
// Setting 0 starts a character every 3 frames and fades each in over 12; setting 2 passes
// kAllAtOnce with no fade.
constexpr SSpeed kSpeeds[] = {{3, 12}, {0, 5}, {CTextWindow::kAllAtOnce, 0}};
constexpr int32_t kDefaultSpeed = 1;

}  // namespace

CTextWindow::SSettings MessageBodySettings() {
    CTextWindow::SSettings settings;
    settings.columns = 48;
    settings.lines = 4;
    settings.lineGap = 5;
    settings.showEffect = CTextWindow::kEffectFade;
    settings.showLength = 5;
    return settings;
}

CFontStyle MessageFont(COLORREF color) {
    CFontStyle font;
    font.SetHeight(kFontHeight);
    font.SetTextColor(color);
    return font;
}

CMessageBox::CMessageBox() : m_Name(kFontHeight, kTextColor) {
    m_Body.SetSettings(MessageBodySettings());
    m_Body.SetFont(MessageFont(kTextColor));
    m_Body.SetPos(kBodyPos.x, kBodyPos.y);
    m_Name.SetAlpha(0);
    m_Group.Add(&m_Name, 0);
    m_Group.Add(&m_Body, 10);
    m_Group.Add(&m_Icon, 20);
}

void CMessageBox::Init() {
    if (m_Icon.Load(kIconFile)) {
        // The animation runs along the longer side of the picture.
        const SIZE size = m_Icon.GetSurfaceSize();
        // A square picture counts as a row: a 192 x 32 sheet gives six cells of 32 x 32 side by
        // side.
        if (size.cx >= size.cy) {
            m_Icon.SetCells(kIconFrames, 1);
        } else {
            m_Icon.SetCells(1, kIconFrames);
        }
    }
    m_Icon.SetPos(kIconPos.x, kIconPos.y);
    _HideIcon();
}

void CMessageBox::SetMessage(const std::string& name, const std::string& text) {
    m_Name.SetText(name, kNamePos.x, kNamePos.y);
    m_Name.SetAlpha(0);
    // The speed is copied here, so SetTextSpeed must run before SetMessage to affect this message.
    m_Body.SetReveal(m_ShowDelay, m_ShowLength);
    m_Body.SetText(text);
    m_Text = text;
    m_HasMessage = true;
}

void CMessageBox::ShowMessage() {
    m_Name.SetAlpha(256);
    m_Body.Show();
}

void CMessageBox::ClearMessage() {
    m_Name.SetAlpha(0);
    m_Body.Clear();
    m_Text.clear();
    m_HasMessage = false;
}

void CMessageBox::HideText() {
    m_Name.SetAlpha(0);
    m_Body.Clear();
}

void CMessageBox::ShowText() {
    // With a current message, the whole text returns at once instead of being revealed again.
    if (!m_HasMessage) return;
    ShowAll();
}

void CMessageBox::ShowAll() {
    m_Name.SetAlpha(256);
    m_Body.ShowAll();
}

void CMessageBox::SetTextSpeed(int32_t setting) {
    // Values such as 3 or -1 fall back to setting 1: no delay and a five-frame fade.
    if (setting < 0 || setting >= int32_t(std::size(kSpeeds))) setting = kDefaultSpeed;
    m_ShowDelay = kSpeeds[setting].delay;
    m_ShowLength = kSpeeds[setting].length;
}

void CMessageBox::Update() {
    CGroupObject::Update();
    if (m_Body.IsActive() && !m_Body.IsAnimating()) {
        m_IconVisible = true;
        m_Icon.SetAlpha(256);
        // A new picture every 6 updates, wrapping after the sixth, so one cycle takes 36 updates.
        if (++m_IconTicks >= kIconFrameTicks) {
            m_IconTicks = 0;
            m_IconFrame = (m_IconFrame + 1) % kIconFrames;
            int columns = 1, rows = 1;
            m_Icon.GetCells(columns, rows);
            // The frame index goes into the column when the sheet is a row, and into the row
            // otherwise.
            m_Icon.SetCell(columns > 1 ? m_IconFrame : 0, columns > 1 ? 0 : m_IconFrame);
        }
    } else if (m_IconVisible) {
        // Resetting frame and ticks makes the icon restart from its first picture the next time it
        // shows.
        _HideIcon();
    }
}

void CMessageBox::_HideIcon() {
    m_IconVisible = false;
    m_IconFrame = 0;
    m_IconTicks = 0;
    m_Icon.SetAlpha(0);
    m_Icon.SetCell(0, 0);
}
