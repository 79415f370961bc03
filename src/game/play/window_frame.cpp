/*
 * Builds the message window's frame sprite, six caption sprites and seven buttons from the
 * kButtons table, all drawn through m_Group, with the buttons also driven through m_ButtonGroup.
 * Init must run before the rest, since it loads the pictures and sets this object as each button's
 * listener. On each HandleMouse call, m_Pressed is cleared and the button group gets the cursor.
 * OnPressed, called back during that dispatch, records which index was pressed, and the same call
 * updates the hover index that TakeNewHover hands out once. SetButtonStates copies the play state
 * onto the page, voice and mode buttons.
 */
#include "game/play/window_frame.h"

#include <cstdio>

#include "platform/text/encoding.h"
#include "scene/button_auto.h"
#include "scene/button_toggle.h"

namespace {

constexpr const char* kFrameFile = "obj\\h_000_000.bmp";
constexpr POINT kFramePos{12, 428};
// Caption pictures "obj\h_002_000.bmp".."obj\h_002_005.bmp".
constexpr const char* kCaptionFormat = "obj\\h_002_%03d.bmp";
constexpr int kNoCaption = -1;

// One row per Button value, in enum order; caption indexes m_Captions, and toggle picks
// CToggleButton over CAutoButton.
struct SButtonLayout {
    const char* file;
    POINT pos;
    bool toggle;
    int caption;  // shown while the cursor is over the button
    POINT captionPos;
    const char* label;  // UTF-8, read aloud when the cursor comes onto the button
};
constexpr SButtonLayout kButtons[CWindowFrame::kButtonCount] = {
    {"obj\\h_001_000.bmp", {706, 439}, false, 0, {684, 500}, "システム"},
    {"obj\\h_001_001.bmp", {730, 484}, false, 1, {684, 500}, "ボイス再生"},
    {"obj\\h_001_002.bmp", {706, 529}, true, 2, {680, 500}, "オート"},
    {"obj\\h_001_003.bmp", {655, 529}, true, 3, {680, 500}, "スキップ"},
    {"obj\\h_001_004.bmp", {631, 484}, false, 4, {672, 500}, "次の文"},
    {"obj\\h_001_005.bmp", {655, 439}, false, 5, {672, 500}, "前の文"},
    {"obj\\h_001_006.bmp", {755, 439}, false, kNoCaption, {}, "ウィンドウを消す"},
};
constexpr int kButtonCells = 5;  // one column of the five looks
constexpr int kReleaseFrames = 6;

constexpr int kFramePriority = 0;
constexpr int kButtonPriority = 10;
constexpr int kCaptionPriority = 20;

}  // namespace

CWindowFrame::CWindowFrame() {
    for (int i = 0; i < kButtonCount; ++i) {
        if (kButtons[i].toggle) {
            // Auto and skip are toggles; every other button is a push button given a release delay
            // of kReleaseFrames.
            m_Buttons[size_t(i)] = std::make_unique<CToggleButton>();
        } else {
            auto button = std::make_unique<CAutoButton>();
            button->SetReleaseDelay(kReleaseFrames);
            m_Buttons[size_t(i)] = std::move(button);
        }
    }
}

CWindowFrame::~CWindowFrame() {
    // Members are destroyed before the base part, so both groups are first emptied of their
    // pointers to the frame, captions and buttons.
    m_Group.RemoveAll();
    m_ButtonGroup.RemoveAll();
}

void CWindowFrame::Init() {
    (void)m_Frame.Load(kFrameFile);  // logged by the loader when missing
    m_Frame.SetPos(kFramePos.x, kFramePos.y);
    m_Group.Add(&m_Frame, kFramePriority);
    for (int i = 0; i < kCaptionCount; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), kCaptionFormat, i);
        m_Captions[size_t(i)].Load(name);
        m_Captions[size_t(i)].SetAlpha(0);
        m_Group.Add(&m_Captions[size_t(i)], kCaptionPriority);
    }
    for (int i = 0; i < kButtonCount; ++i) {
        CButton& button = *m_Buttons[size_t(i)];
        (void)button.LoadImage(kButtons[i].file, 1, kButtonCells);  // logged when missing
        button.SetPos(kButtons[i].pos.x, kButtons[i].pos.y);
        button.SetListener(this);
        m_ButtonGroup.Add(&button, false);
        m_Group.Add(&button, kButtonPriority);
        if (kButtons[i].caption != kNoCaption) {
            // Caption i belongs to button i for the first six buttons; the hide-window button has
            // no caption, so its captionPos is never read.
            m_Captions[size_t(kButtons[i].caption)].SetPos(kButtons[i].captionPos.x,
                                                           kButtons[i].captionPos.y);
        }
    }
    // Set true so that Hide does not return early and does hide and disable everything.
    m_Shown = true;
    Hide();
}

void CWindowFrame::Show() {
    if (m_Shown) return;
    m_Shown = true;
    m_Frame.SetAlpha(256);
    m_ButtonGroup.ShowAll();
    m_ButtonGroup.EnableAll();
}

void CWindowFrame::Hide() {
    if (!m_Shown) return;
    m_Shown = false;
    m_Frame.SetAlpha(0);
    for (CSprite& caption : m_Captions) caption.SetAlpha(0);
    // A push button held down is let go; the modes keep their toggles.
    for (int i = 0; i < kButtonCount; ++i) {
        CButton& button = *m_Buttons[size_t(i)];
        if (!kButtons[i].toggle && button.IsPressedState()) button.SetStateNow(CButton::kNormal);
    }
    m_ButtonGroup.HideAll();
    m_ButtonGroup.DisableAll();
}

bool CWindowFrame::HitTest(int32_t x, int32_t y) const {
    if (!m_Shown) return false;
    for (const auto& button : m_Buttons) {
        if (button->HitTest(x, y)) return true;
    }
    return false;
}

int CWindowFrame::HandleMouse(int32_t x, int32_t y, bool down) {
    // Cleared before dispatch because OnPressed sets it while m_ButtonGroup handles the cursor, so
    // any value other than -1 means pressed in this call.
    m_Pressed = -1;
    if (!m_Shown) return -1;
    m_ButtonGroup.HandleMouse(x, y, down);
    int hovered = -1;
    for (int i = 0; i < kButtonCount; ++i) {
        // Where buttons overlap, the highest index under the cursor wins.
        if (m_Buttons[size_t(i)]->HitTest(x, y)) hovered = i;
    }
    // Any change of hover index, including leaving every button for -1, lets TakeNewHover report
    // it once more.
    if (hovered != m_Hovered) m_HoverTaken = false;
    m_Hovered = hovered;
    const int caption = hovered >= 0 ? kButtons[hovered].caption : kNoCaption;
    // Only the hovered button's caption is opaque; for kHideWindow or no button, all six are
    // transparent.
    for (int i = 0; i < kCaptionCount; ++i) m_Captions[size_t(i)].SetAlpha(i == caption ? 256 : 0);
    return m_Pressed;
}

int CWindowFrame::TakeNewHover() {
    if (m_HoverTaken) return -1;
    m_HoverTaken = true;
    return m_Hovered;
}

std::string CWindowFrame::GetLabel(int button) {
    if (button < 0 || button >= kButtonCount) return {};
    // Labels are stored as UTF-8 and converted on each call; an index outside 0..6 gives an empty
    // string.
    return platform::Utf8ToSjis(kButtons[button].label);
}

void CWindowFrame::OnPressed(CButton* button) {
    for (int i = 0; i < kButtonCount; ++i) {
        // Maps the callback's pointer back to its index; a pointer not in m_Buttons leaves
        // m_Pressed at -1.
        if (m_Buttons[size_t(i)].get() == button) m_Pressed = i;
    }
}

void CWindowFrame::_Enable(Button button, bool enabled) {
    CButton& b = *m_Buttons[size_t(button)];
    if (!enabled) {
        b.SetStateNow(CButton::kDisabled);
    } else if (b.GetState() == CButton::kDisabled) {
        b.SetStateNow(CButton::kNormal);
    }
}

void CWindowFrame::_Select(Button button, bool selected) {
    CButton& b = *m_Buttons[size_t(button)];
    // The state is set only on a change, so repeated calls leave a button already in the wanted
    // state untouched.
    if (IsSelected(button) != selected) {
        b.SetStateNow(selected ? CButton::kSelected : CButton::kNormal);
    }
}

void CWindowFrame::SetButtonStates(bool olderEntry, bool viewing, bool voice, bool autoMode,
                                   bool skipMode) {
    _Enable(kPageBack, olderEntry);
    _Enable(kPageForward, viewing);
    _Enable(kVoiceReplay, voice);
    _Select(kAuto, autoMode);
    _Select(kSkip, skipMode);
}

bool CWindowFrame::IsSelected(Button button) const {
    return m_Buttons[size_t(button)]->IsPressedState();
}
