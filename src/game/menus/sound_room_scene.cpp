/*
 * Runs the sound room. Init lays out the tinted background, the fixed pictures and the time
 * display, then the seven controls, then one button for each heard entry of the list file. The
 * shared button group reports presses and releases, which drive selection, play, pause, stop and
 * leaving. Move polls the cursor, drags the volume knob, advances the time display from the music
 * channel and selects the next heard entry when a track ends. m_Selected, m_Playing and m_Paused
 * are the state these share: _Play always stops first, and _Select replays only while something is
 * playing.
 */
#include "game/menus/sound_room_scene.h"

#include <algorithm>

#include "file/text_field_reader.h"
#include "game/game.h"
#include "game/unlock_lists.h"
#include "platform/log.h"
#include "platform/text/encoding.h"
#include "scene/scene_manager.h"
#include "script/play_variables.h"

namespace {

// One control: its button picture with its cell count at (x, y), and a glow picture at its own
// place that StepGlow fades in while the mouse is over the control.
struct SControl {
    const char* picture;
    int cells;
    int32_t x, y;
    const char* glow;
    int32_t glowX, glowY;
};

// Layout.
constexpr const char* kListFile = "cfg\\soundview.txt";
// The order must match the rows of kControls, because each control's index is also its button id,
// below kEntryIdBase.
enum Control { kPlay, kPause, kStop, kNext, kPrevious, kBack, kKnob };
// Play and pause share one place (416, 528) and take turns being shown, so only one of them can be
// clicked at a time.
constexpr SControl kControls[CSoundViewScene::kControlCount] = {
    {"obj\\g_002_000.bmp", 5, 416, 528, "obj\\g_005_002.bmp", 335, 462},
    {"obj\\g_002_001.bmp", 5, 416, 528, "obj\\g_005_003.bmp", 313, 462},
    {"obj\\g_002_002.bmp", 5, 360, 528, "obj\\g_005_001.bmp", 335, 462},
    {"obj\\g_002_003.bmp", 5, 472, 528, "obj\\g_005_004.bmp", 326, 462},
    {"obj\\g_002_004.bmp", 5, 304, 528, "obj\\g_005_000.bmp", 326, 462},
    {"obj\\g_002_005.bmp", 5, 744, 528, "obj\\e_006_002.bmp", 290, 462},
    {"obj\\g_002_006.bmp", 3, 540, 536, "obj\\g_005_005.bmp", 319, 462},
};
constexpr const char* kPanelPicture = "obj\\g_001_000.bmp";
constexpr POINT kPanelPlace{0, 496};
constexpr const char* kHeadingPicture = "obj\\g_000_000.bmp";
constexpr POINT kHeadingPlace{278, 23};
constexpr const char* kTimeLabelPicture = "obj\\g_004_011.bmp";
constexpr POINT kTimeLabelPlace{20, 548};
// The playing entry's title picture: centred under the screen's title, above the list.
constexpr POINT kTrackTitlePlace{220, 62};
constexpr const char* kDigitFormat = "obj\\g_004_%03d.bmp";
constexpr const char* kSeparatorPicture = "obj\\g_004_010.bmp";
// Each digit is drawn with its left edge at this x; the separator sits between the ones of the
// minutes and the tens of the seconds.
constexpr int32_t kDigitX[4] = {201, 209, 233, 242};  // minutes tens, ones; seconds tens, ones
constexpr int32_t kDigitY = 530;
constexpr POINT kSeparatorPlace{224, 535};
constexpr int32_t kListX = 24;
constexpr int32_t kListColumnStep = 400;
constexpr int32_t kListY = 104;
constexpr int32_t kListRowStep = 24;
constexpr int kListRows = 15;

// The background: the title background, tinted below its top strip, over a black bottom.
constexpr int kBackgroundBrightness = 128;
// The background is drawn only down to y = 496, where the black box below the panel begins.
constexpr RECT kBackgroundClip{0, 0, 800, 496};
constexpr int32_t kTintTop = 72;
constexpr COLORREF kTintColor = 0x4F6CF2;
constexpr uint8_t kTintAlpha = 50;
constexpr RECT kBlackBox{0, 496, 800, 600};

// The knob: eleven steps of 12 pixels from x = 540.
constexpr int32_t kKnobX = 540;
// The knob stands at kKnobX + kKnobStep * (volume / 10), so a volume of 0..100 gives the positions
// i = 0..10; a volume of 70 puts it at 540 + 84 = 624.
constexpr int32_t kKnobStep = 12;
constexpr int kKnobSteps = 10;

constexpr int kLeaveFadeFrames = 20;
constexpr uint32_t kMusicFadeOutMs = 800;
constexpr int kMusicChannel = 0;

// Button ids: the controls, then the entries.
constexpr int kEntryIdBase = 100;

}  // namespace

// m_Game is checked because a scene may be destroyed without a game attached.
CSoundViewScene::~CSoundViewScene() {
    if (m_Game) m_Game->GetChannel(kMusicChannel).FadeOut(kMusicFadeOutMs);
}

// The entry buttons are created last, so the controls and pictures they join in m_List and m_Group
// already exist.
void CSoundViewScene::Init() {
    _MakeBackground();
    _MakeControls();
    _ReadScript();
}

void CSoundViewScene::_MakeBackground() {
    CTitleBackground& background = _ShowTitleBackground(kBackgroundBrightness);
    background.SetClip(kBackgroundClip.left, kBackgroundClip.top, kBackgroundClip.right,
                       kBackgroundClip.bottom);
    CSurface& picture = background.GetPicture();
    const SIZE size = picture.GetSize();
    // The tint covers the picture below its top 72 rows: for an 800x600 picture it is 800x528,
    // blitted at y = 72. A picture no taller than the strip, or a tint that cannot be created,
    // leaves the background untinted.
    if (size.cy > kTintTop && m_Tint.Create(size.cx, size.cy - kTintTop, picture.GetBpp())) {
        m_Tint.Fill(kTintColor);
        m_Tint.SetAlphaEnable(true);
        m_Tint.FillAlpha(kTintAlpha);
        const RECT source{0, 0, size.cx, size.cy - kTintTop};
        picture.Blt(&m_Tint, 0, kTintTop, source, RECT{0, 0, size.cx, size.cy});
        // The picture was changed in place, so the background must be told to redraw it.
        background.Invalidate();
    }
    m_Black.SetRect(kBlackBox.left, kBlackBox.top, kBlackBox.right, kBlackBox.bottom);
    m_List.Add(&m_Black, 1);

    // Draw layers: black box 1, panel, heading and time label 10, track title and time 20, glows
    // 25, buttons 30.
    const std::pair<CSprite*, std::pair<const char*, POINT>> pictures[] = {
        {&m_Panel, {kPanelPicture, kPanelPlace}},
        {&m_Heading, {kHeadingPicture, kHeadingPlace}},
        {&m_TimeLabel, {kTimeLabelPicture, kTimeLabelPlace}}};
    for (const auto& [sprite, layout] : pictures) {
        PlacePicture(*sprite, layout.first, layout.second.x, layout.second.y);
        m_List.Add(sprite, 10);
    }
    m_TrackTitle.SetPos(kTrackTitlePlace.x, kTrackTitlePlace.y);
    m_List.Add(&m_TrackTitle, 20);

    m_Digits.Load(kDigitFormat, 0);
    const SIZE digit = m_Digits.GetSize();
    // The clip spans from the first digit's left edge to the last digit's right edge, using the
    // size of digit 0 for every digit.
    m_TimeDisplay.SetClip(kDigitX[0], kDigitY, kDigitX[3] + digit.cx, kDigitY + digit.cy);
    for (CSprite& sprite : m_TimeDigits) m_TimeDisplay.Add(&sprite, 0);
    PlacePicture(m_TimeSeparator, kSeparatorPicture, kSeparatorPlace.x, kSeparatorPlace.y);
    m_TimeDisplay.Add(&m_TimeSeparator, 0);
    m_List.Add(&m_TimeDisplay, 20);
    // m_ShownSecond starts at -1, so this first call always draws 00:00.
    _ShowTime(0);
}

void CSoundViewScene::_MakeControls() {
    const int volume = m_Game->GetConfigStore().Int(play_var::kMusicVolume);
    for (int i = 0; i < kControlCount; ++i) {
        const SControl& layout = kControls[i];
        const MenuButtonKind kind = i == kPause  ? MenuButtonKind::kToggle
                                    : i == kKnob ? MenuButtonKind::kHold
                                                 : MenuButtonKind::kSpringBack;
        // volume / 10 truncates, so a volume of 75 puts the knob on step 7, x = 624.
        const int32_t x = i == kKnob ? kKnobX + kKnobStep * (volume / 10) : layout.x;
        auto button = NewMenuButton(kind, m_Game, this, i, layout.picture, x, layout.y, 256,
                                    kNoSound, layout.cells);
        if (ISurface* picture = button->GetSprite().GetSurface()) picture->SetColorKeyEnable(true);
        // The knob's third cell is its held look.
        if (i == kKnob) button->SetStateCell(CButton::kPressedHover, 0, 2);
        m_Controls[size_t(i)] = std::move(button);
        m_List.Add(m_Controls[size_t(i)].get(), 30);
        // Pause starts hidden and outside the group; _SetControlShown adds it once something
        // plays.
        if (i != kPause) m_Group.Add(m_Controls[size_t(i)].get(), false);

        PlacePicture(m_Glows[size_t(i)], layout.glow, layout.glowX, layout.glowY, 0);
        m_List.Add(&m_Glows[size_t(i)], 25);
    }
    m_Controls[kPause]->SetAlpha(0);
    // Stop is clickable only while something plays; _Play enables it and _Stop disables it again.
    m_Controls[kStop]->SetStateNow(CButton::kDisabled);
}

// Each record has four fields: number, sound, button picture and title picture. A record whose
// number does not parse is skipped. An entry counts as heard when the config flag at
// kMusicFlagBase + number is nonzero. Unheard entries are kept without a button, so a button's id
// minus kEntryIdBase indexes m_Entries, not the shown order. Heard entries fill columns of 15
// rows: the 18th one (shown = 17) goes to column 1, row 2, at (424, 152).
void CSoundViewScene::_ReadScript() {
    m_Entries.clear();
    CTextFieldReader reader;
    if (!reader.Open(kListFile)) {
        KLOG_WARN("cannot read %s: the sound room is empty", kListFile);
        return;
    }
    const CVariableStore& config = m_Game->GetConfigStore();
    std::vector<std::string> fields;
    int shown = 0;
    while (reader.ReadFields(4, fields)) {
        int32_t number = 0;
        if (!ParseListNumber(fields[0], number)) continue;
        SEntry entry;
        entry.unlocked = config.Int(CUnlockLists::kMusicFlagBase + number) != 0;
        entry.sound = fields[1];
        entry.title = fields[3];
        if (entry.unlocked) {
            const int32_t x = kListX + kListColumnStep * (shown / kListRows);
            const int32_t y = kListY + kListRowStep * (shown % kListRows);
            entry.button =
                NewMenuButton(MenuButtonKind::kHold, m_Game, this,
                              kEntryIdBase + int(m_Entries.size()), fields[2], x, y, 256, kNoSound);
            m_List.Add(entry.button.get(), 30);
            m_Group.Add(entry.button.get(), false);
            ++shown;
        }
        m_Entries.push_back(std::move(entry));
    }
    // With nothing heard the list is emptied, so next, previous and the end of a track find no
    // entry.
    if (shown == 0) m_Entries.clear();
}

// Tries offsets 1..count from the selection; the double modulo keeps negative steps in range. With
// 5 entries, selection 0 and step -1: ((-1 % 5) + 5) % 5 = 4. If only the selection is heard, n =
// count returns it again. With no entries it returns m_Selected unchanged, which _Select then
// ignores when it is -1.
int CSoundViewScene::_Neighbour(int step) const {
    const int count = int(m_Entries.size());
    for (int n = 1; n <= count; ++n) {
        const int at = ((m_Selected + step * n) % count + count) % count;
        if (m_Entries[size_t(at)].unlocked) return at;
    }
    return m_Selected;
}

void CSoundViewScene::_Select(int entry) {
    // Out-of-range and unheard indexes are ignored, including the -1 that _Neighbour can return.
    if (entry < 0 || entry >= int(m_Entries.size()) || !m_Entries[size_t(entry)].unlocked) return;
    m_Selected = entry;
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        if (CButton* button = m_Entries[i].button.get())
            button->SetStateNow(int(i) == entry ? CButton::kPressed : CButton::kNormal);
    }
    // Changing the selection restarts playback only when something was playing; otherwise it only
    // selects.
    if (m_Playing) _Play();
}

bool CSoundViewScene::_IsUnderCursor(CButton& button) const {
    const POINT cursor = _Cursor();
    return button.HitTest(cursor.x, cursor.y);
}

void CSoundViewScene::_SetControlShown(int control, bool shown) {
    CButton& button = *m_Controls[size_t(control)];
    if (shown) {
        m_Group.Add(&button, false);
        button.SetAlpha(256);
    } else {
        m_Group.Remove(&button);
        button.SetAlpha(0);
    }
}

// _Stop first resets the controls and the channel, so each play starts fresh from 0.
void CSoundViewScene::_Play() {
    _Stop();
    if (m_Selected < 0) return;
    const SEntry& entry = m_Entries[size_t(m_Selected)];
    CSoundChannel& channel = m_Game->GetChannel(kMusicChannel);
    if (!channel.Open(entry.sound)) {
        KLOG_WARN("cannot open the sound %s", platform::SjisToUtf8(entry.sound).c_str());
        // The first _Stop already cleared m_Playing, so this one only resets the time display.
        _Stop();
        return;
    }
    // The configured volume of 0..100 is scaled by 10 for the channel: 70 becomes 700.
    channel.SetVolume(m_Game->GetConfigStore().Int(play_var::kMusicVolume) * 10);
    channel.Play(false, 0);
    _SetControlShown(kPlay, false);
    _SetControlShown(kPause, true);
    m_Controls[kPause]->SetStateNow(_IsUnderCursor(*m_Controls[kPause]) ? CButton::kHover
                                                                        : CButton::kNormal);
    m_Controls[kStop]->SetStateNow(CButton::kNormal);
    m_Playing = true;
    m_Paused = false;
    if (entry.title != m_TrackTitleName) {
        m_TrackTitleName = entry.title;
        // The title picture is reloaded only when the title differs; if the load fails the sprite
        // is released, so the previous track's title cannot stay on screen.
        if (!m_TrackTitle.Load(entry.title)) m_TrackTitle.Release();
        m_TrackTitle.SetPos(kTrackTitlePlace.x, kTrackTitlePlace.y);
    }
    m_List.SetHidden(&m_TrackTitle, false);
    _ShowTime(0);
}

void CSoundViewScene::_Stop() {
    // The display stops counting and goes back to 00:00, what it shows while nothing plays.
    _ShowTime(0);
    // The controls swap back only when something was playing, so stopping while idle leaves them
    // as they are.
    if (!m_Playing) return;
    m_Game->GetChannel(kMusicChannel).Stop();
    _SetControlShown(kPlay, true);
    m_Controls[kPlay]->SetStateNow(_IsUnderCursor(*m_Controls[kPlay]) ? CButton::kHover
                                                                      : CButton::kNormal);
    _SetControlShown(kPause, false);
    m_Controls[kStop]->SetStateNow(CButton::kDisabled);
    m_Playing = false;
    m_Paused = false;
}

void CSoundViewScene::_ShowTime(uint32_t seconds) {
    // m_ShownSecond is int64_t so that its initial -1 never matches a real second; an unchanged
    // second redraws nothing.
    if (int64_t(seconds) == m_ShownSecond) return;
    m_ShownSecond = seconds;
    // Minutes beyond 99 have no tens digit of their own: the display stops at 99:59.
    const uint32_t minutes = std::min<uint32_t>(seconds / 60, 99);
    // 125 s shows 02:05. 6005 s clamps the minutes to 99 and the seconds to min(6005 - 5940, 59) =
    // 59, giving 99:59.
    const uint32_t rest = minutes == 99 ? std::min<uint32_t>(seconds - 99 * 60, 59) : seconds % 60;
    const int digits[4] = {int(minutes / 10), int(minutes % 10), int(rest / 10), int(rest % 10)};
    for (int i = 0; i < 4; ++i)
        m_Digits.Show(m_TimeDigits[size_t(i)], digits[i], kDigitX[i], kDigitY);
}

void CSoundViewScene::OnButtonPressed(int id) {
    // The click sounds only when nothing plays.
    if (id >= kEntryIdBase) {
        if (!m_Playing) PlayClickSound(m_Game);
        _Select(id - kEntryIdBase);
        return;
    }
    // Pause takes effect on the press and resumes on a release, and each acts only in the matching
    // paused state.
    if (id == kPause && m_Playing && !m_Paused) {
        m_Game->GetChannel(kMusicChannel).Pause();
        m_Paused = true;
    }
    if (id == kNext || id == kPrevious || id == kBack) PlayClickSound(m_Game);
}

void CSoundViewScene::OnButtonReleased(int id) {
    switch (id) {
        case kPlay:
            if (m_Selected >= 0) _Play();
            break;
        case kPause:
            if (m_Playing && m_Paused) {
                m_Game->GetChannel(kMusicChannel).Replay();
                m_Paused = false;
            }
            break;
        case kStop:
            _Stop();
            break;
        case kNext:
            _Select(_Neighbour(1));
            break;
        case kPrevious:
            _Select(_Neighbour(-1));
            break;
        case kBack:
            _Crossfade(kLeaveFadeFrames);
            _Scenes().ReturnScene();
            break;
    }
}

// While decide is held, the knob looks for the step whose box contains the cursor: one cell wide,
// shifted left by a quarter cell, from y = 536 to 535 + cell height. With a 16-pixel cell, step 3
// covers x 572..587. The knob snaps to that step, and the volume is written as 10 * i and applied
// only when it changed.
void CSoundViewScene::_DragKnob() {
    CButton& knob = *m_Controls[kKnob];
    const SIZE cell = knob.GetSize();
    const POINT cursor = _Cursor();
    bool held = false;
    if (_DecideDown()) {
        for (int i = 0; i <= kKnobSteps; ++i) {
            const int32_t left = kKnobX + kKnobStep * i - cell.cx / 4;
            if (cursor.x >= left && cursor.x < left + cell.cx && cursor.y > 535 &&
                cursor.y < 536 + cell.cy) {
                int32_t& volume = m_Game->GetConfigStore().Int(play_var::kMusicVolume);
                knob.SetPos(kKnobX + kKnobStep * i, kControls[kKnob].y);
                if (volume != 10 * i) {
                    volume = 10 * i;
                    m_Game->ApplyConfig();
                }
                held = true;
                break;
            }
        }
    }
    if (held) {
        knob.SetStateNow(CButton::kPressed);
    } else if (knob.GetState() != CButton::kNormal && knob.GetState() != CButton::kHover) {
        knob.SetStateNow(CButton::kNormal);
    }
}

int CSoundViewScene::Move() {
    // Cancel leaves before any input or playback is handled that frame.
    if (_CancelPressed()) {
        _Crossfade(kLeaveFadeFrames);
        _Scenes().ReturnScene();
        return 0;
    }
    const POINT cursor = _Cursor();
    m_Group.HandleMouse(cursor.x, cursor.y, _DecidePressed());
    _DragKnob();
    if (m_Playing && !m_Paused) {
        CSoundChannel& channel = m_Game->GetChannel(kMusicChannel);
        if (channel.IsPlaying()) {
            // Tell is in milliseconds; _ShowTime redraws only when the whole second changes.
            _ShowTime(channel.Tell() / 1000);
        } else {
            // The track ended: on to the next heard one (selecting plays it).
            _Select(_Neighbour(1));
        }
    }
    for (int i = 0; i < kControlCount; ++i) {
        StepGlow(m_Glows[size_t(i)], m_Group.IsMouseOver(m_Controls[size_t(i)].get()));
    }
    m_List.Update();
    return 0;
}
