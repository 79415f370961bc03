/*
 * Runs a yes/no question that appears and disappears through the sprite rule image. Open builds
 * the message, the two buttons and their button group, all hidden and disabled. Show or Close
 * calls _StartPhase, which composes one snapshot picture of the parts. Each Update then steps the
 * snapshot's blend level between 0 and 1024 before the real parts are shown or hidden. A click on
 * either button lands in OnButtonReleased, which records the answer and disables both buttons.
 */
#include "game/menus/yes_no_dialog.h"

#include <algorithm>
#include <iterator>

#include "game/game.h"
#include "game/menus/picture_tools.h"
#include "graphics/rule_image.h"
#include "platform/log.h"

namespace {

struct SPlace {
    int32_t x, y;
};

// Layout.
constexpr const char* kMessagePictures[] = {
    "obj\\d_007_004.bmp",  // confirm
    "obj\\d_007_000.bmp",  // quit
    "obj\\d_007_002.bmp",  // overwrite a used slot
};
constexpr SPlace kMessagePlace{248, 213};
constexpr const char* kYesPicture = "obj\\d_009_000.bmp";
constexpr const char* kNoPicture = "obj\\d_009_001.bmp";
constexpr SPlace kYesPlace{328, 276};
constexpr SPlace kNoPlace{408, 276};
// Where the buttons' first looks lie inside the snapshot.
constexpr SPlace kYesInSnapshot{80, 63};
// The snapshot sits at kMessagePlace, so these offsets match the buttons' screen places: 248 + 80
// = 328 and 213 + 63 = 276 for yes, and 248 + 160 = 408 for no.
constexpr SPlace kNoInSnapshot{160, 63};
constexpr const char* kRulePicture = "obj\\d_007_001.bmp";
constexpr int kRuleSoftness = 256;  // clamped to 255 by the rule image

constexpr int kRuleBlendMode = 4;
// Opening takes 21 frames, because 20 steps of 50 reach 1000 and the next step is clamped to 1024;
// closing takes 16 steps of 64.
constexpr int kOpenStep = 50;
constexpr int kCloseStep = 64;
constexpr int kFullLevel = 1024;

enum ButtonId { kYesId, kNoId };

}  // namespace

void CYesNoDialog::Reset() {
    m_Phase = kHidden;
    m_Level = 0;
    RemoveAll();
    m_Group.RemoveAll();
    m_Message.Release();
    m_Snapshot.Release();
    m_Yes.Reset();
    m_No.Reset();
    m_Answered = false;
    m_Declined = false;
}

bool CYesNoDialog::Open(int type) {
    Reset();
    // A type without a message picture, such as kButtonsOnly (3), keeps just the two buttons.
    if (type >= 0 && type < int(std::size(kMessagePictures))) {
        if (!m_Message.Load(kMessagePictures[type])) {
            KLOG_ERROR("cannot load the message picture %s", kMessagePictures[type]);
            Reset();
            return false;
        }
        m_Message.SetPos(kMessagePlace.x, kMessagePlace.y);
        Add(&m_Message, 0);
    }
    const bool yes = m_Yes.Make(m_Game, this, kYesId, kYesPicture, kYesPlace.x, kYesPlace.y, 256);
    const bool no = m_No.Make(m_Game, this, kNoId, kNoPicture, kNoPlace.x, kNoPlace.y, 256);
    if (!yes || !no) {
        KLOG_ERROR("cannot load the button pictures %s and %s", kYesPicture, kNoPicture);
        Reset();
        return false;
    }
    for (CMenuButton* button : {&m_Yes, &m_No}) {
        ISurface* picture = button->GetSprite().GetSurface();
        if (picture) ColorKeyToAlpha(*picture);
        Add(button, 1);
        m_Group.Add(button, false);
    }
    Add(&m_Snapshot, 2);
    KLOG_INFO("question %d", type);
    // Everything starts hidden with the buttons disabled; nothing is seen until Show.
    _ShowParts(false);
    m_Group.DisableAll();
    return true;
}

void CYesNoDialog::_ShowParts(bool shown) {
    for (IGraphicObject* part :
         {static_cast<IGraphicObject*>(&m_Message), static_cast<IGraphicObject*>(&m_Yes),
          static_cast<IGraphicObject*>(&m_No)}) {
        SetHidden(part, !shown);
    }
}

void CYesNoDialog::Show() {
    // Calling Show during the closing restarts the opening from level 0, not from the current
    // level, and rebuilds the snapshot.
    if (m_Phase != kOpening) _StartPhase(kOpening, 0);
}

void CYesNoDialog::Close() {
    if (m_Phase != kClosing) _StartPhase(kClosing, kFullLevel);
}

void CYesNoDialog::_StartPhase(Phase phase, int level) {
    m_Phase = phase;
    m_Level = level;
    CRuleImage& rule = GetSpriteRuleImage();
    if (!rule.Load(kRulePicture)) KLOG_WARN("cannot load the rule picture %s", kRulePicture);
    rule.SetSoftness(kRuleSoftness);
    _BuildSnapshot();
    _ShowParts(false);
    m_Group.DisableAll();
}

void CYesNoDialog::_BuildSnapshot() {
    // A message-less dialog still needs room for its buttons.
    const SIZE message = m_Message.GetSize();
    const SIZE button = m_No.GetSize();
    // The snapshot must hold the message and the no button at (160, 63). A 100×40 message with a
    // 70×30 button gives max(100, 230) × max(40, 93) = 230×93.
    const int32_t width = std::max(message.cx, kNoInSnapshot.x + button.cx);
    const int32_t height = std::max(message.cy, kNoInSnapshot.y + button.cy);
    if (!m_Snapshot.Create(width, height)) return;
    CSurface& picture = m_Snapshot.GetOwnSurface();
    picture.SetAlphaEnable(true);
    // Alpha is cleared first, so any area that no part covers stays transparent while the blend
    // runs.
    picture.FillAlpha(0);
    const RECT everything{0, 0, width, height};
    if (ISurface* source = m_Message.GetSurface()) {
        picture.Blt(source, 0, 0, RECT{0, 0, message.cx, message.cy}, everything);
    }
    const std::pair<CMenuButton*, SPlace> buttons[] = {{&m_Yes, kYesInSnapshot},
                                                       {&m_No, kNoInSnapshot}};
    for (const auto& [each, place] : buttons) {
        ISurface* source = each->GetSprite().GetSurface();
        const SIZE cell = each->GetSize();
        if (source) picture.Blt(source, place.x, place.y, RECT{0, 0, cell.cx, cell.cy}, everything);
    }
    m_Snapshot.SetPos(kMessagePlace.x, kMessagePlace.y);
    m_Snapshot.SetAlpha(256);
    m_Snapshot.SetBlend(kRuleBlendMode, m_Level);
}

void CYesNoDialog::_StepPhase() {
    if (m_Phase == kOpening) {
        m_Level = std::min(m_Level + kOpenStep, kFullLevel);
        m_Snapshot.SetBlend(kRuleBlendMode, m_Level);
        if (m_Level == kFullLevel) {
            m_Phase = kOpen;
            m_Snapshot.Release();
            _ShowParts(true);
            // A dialog answered before its opening ended keeps its buttons disabled.
            if (!m_Answered) m_Group.EnableAll();
        }
    } else if (m_Phase == kClosing) {
        m_Level = std::max(m_Level - kCloseStep, 0);
        m_Snapshot.SetBlend(kRuleBlendMode, m_Level);
        if (m_Level == 0) {
            m_Phase = kHidden;
            m_Snapshot.Release();
            _ShowParts(false);
            m_Group.DisableAll();
        }
    }
}

void CYesNoDialog::Update() {
    if (m_Game) {
        const POINT cursor = m_Game->GetMouse().GetCursorPos();
        m_Group.HandleMouse(cursor.x, cursor.y, m_Game->IsDecidePressed());
    }
    _StepPhase();
    CDrawList::Update();
}

void CYesNoDialog::OnButtonReleased(int id) {
    // The buttons are disabled at once, so a second click cannot change the answer; m_Answered
    // stays set until Reset.
    m_Group.DisableAll();
    m_Answered = true;
    m_Declined = id == kNoId;
    KLOG_INFO("answered %s", m_Declined ? "no" : "yes");
}
