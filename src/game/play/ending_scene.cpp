/*
 * Plays the ending as a list of steps, built once by _BuildProgram in Init. Move runs at most one
 * step per frame. A step that returns false is run again the next frame with m_Started set, so it
 * begins its fades only once and then waits for m_Fades to empty. kWait steps finish at once and
 * leave a frame count that Move counts down before the next step runs. Fades advance on every
 * frame, waiting or not. _Leave hands control back to the flow runner and sets m_Done, which stops
 * both the steps and the cancel check.
 */
#include "game/play/ending_scene.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <iterator>

#include "game/game.h"
#include "game/play/play_scene.h"
#include "graphics/rule_image.h"
#include "platform/log.h"
#include "script/play_variables.h"
#include "script/variable_store.h"

namespace {

constexpr COLORREF kBackColor = 0x323232;
constexpr const char* kOpeningFormat = "obj\\k_004_%03d.bmp";  // 000..002
constexpr POINT kOpeningPos{376, 272};
constexpr const char* kRevealFile = "obj\\k_004_004.bmp";
constexpr POINT kRevealPos{252, 152};
constexpr const char* kRuleFile = "obj\\k_004_003.bmp";
constexpr int kRuleSoftness = 10;
constexpr int kRuleBlend = 4;
constexpr int kRevealStep = 17;
constexpr const char* kFrameFile = "obj\\K_002_000.bmp";
constexpr const char* kCaptionFormat = "obj\\K_000_%03d.bmp";  // 000..014
constexpr const char* kPictureFormat = "obj\\K_001_%03d.bmp";  // 000..024
constexpr POINT kPicturePos[] = {
    {152, 224}, {320, 272}, {200, 288}, {176, 288}, {264, 288}, {264, 288}, {264, 272},
    {184, 288}, {56, 288},  {192, 288}, {168, 288}, {208, 288}, {200, 144}, {16, 208},
    {224, 288}, {224, 248}, {200, 248}, {160, 288}, {160, 288}, {104, 288}, {224, 288},
    {160, 288}, {200, 288}, {216, 288}, {344, 272},
};
constexpr const char* kMusicFile = "bgm\\m13.ogg";
constexpr int kMusicChannel = 0;

// The slideshow: each caption with its pictures and how long each is held (frames).
struct SPicture {
    int number;
    int hold;
};
struct SRow {
    int caption;
    std::initializer_list<SPicture> pictures;
};
const SRow kRows[] = {
    {0, {{0, 200}, {1, 200}}},
    {1, {{2, 350}}},
    {2, {{3, 350}}},
    {3, {{4, 350}}},
    {4, {{5, 350}}},
    {5, {{6, 200}}},
    {6, {{7, 260}, {8, 260}}},
    {7, {{9, 260}, {10, 260}}},
    {8, {{11, 260}, {12, 260}, {13, 260}}},
    {9, {{14, 260}, {15, 260}}},
    {10, {{16, 260}, {17, 260}}},
    {11, {{18, 260}, {19, 260}}},
    {12, {{20, 260}, {21, 260}}},
    {13, {{22, 260}, {23, 350}}},
    {14, {{24, 350}}},
};
constexpr int kOpeningWait = 10;
constexpr int kFirstPictureWait = 20;
constexpr int kPictureWait = 10;
constexpr int kFadeFrames = 30;
constexpr int kBlackStep = 2;
constexpr uint32_t kMusicEndFadeMs = 1500;
constexpr uint32_t kMusicLeaveFadeMs = 500;
constexpr int kEndFrames = 30;
constexpr int kCancelFrames = 20;
constexpr int kCrossfade = 1;

enum Priority { kBackPriority, kFramePriority, kPicturePriority, kCaptionPriority, kBlackPriority };

// Formats the numbered file name into a 32-byte buffer and loads it. Number 7 with the caption
// format gives the caption picture numbered 007.
void LoadNumbered(CSprite& sprite, const char* format, int number) {
    char name[32];
    std::snprintf(name, sizeof(name), format, number);
    sprite.Load(name);
}

}  // namespace

// The flag is set here, on leaving, so the cancel check in Move depends on an earlier viewing
// having ended.
CEndingScene::~CEndingScene() {
    m_Play.GetConfigStore().Int(play_var::kEndingSeen) = 1;
    m_Play.GetGame().GetChannel(kMusicChannel).FadeOut(kMusicLeaveFadeMs);
}

// With three opening pictures and fifteen rows holding 25 pictures, the program has 3 × 3 + 1 + 15
// + 25 × 4 + 2 = 127 steps. The wait before a picture is 20 frames for the very first picture of
// the slideshow and 10 for every later one.
void CEndingScene::_BuildProgram() {
    for (int i = 0; i < int(m_Opening.size()); ++i) {
        m_Program.push_back({kOpeningPicture, i});
        m_Program.push_back({kReveal, 0});
        m_Program.push_back({kWait, kOpeningWait});
    }
    m_Program.push_back({kStartSlideshow, 0});
    bool first = true;
    for (const SRow& row : kRows) {
        m_Program.push_back({kCaption, row.caption});
        for (const SPicture& picture : row.pictures) {
            m_Program.push_back({kWait, first ? kFirstPictureWait : kPictureWait});
            first = false;
            m_Program.push_back({kPictureIn, picture.number});
            m_Program.push_back({kWait, picture.hold});
            m_Program.push_back({kPictureOut, 0});
        }
    }
    m_Program.push_back({kFinale, 0});
    m_Program.push_back({kLeave, kEndFrames});
}

void CEndingScene::Init() {
    const SIZE screen = m_Play.GetGame().GetPresenter().GetBackBuffer().GetSize();
    m_Back.SetRect(0, 0, screen.cx, screen.cy);
    m_Back.SetColor(kBackColor);
    m_List.Add(&m_Back, kBackPriority);
    for (int i = 0; i < int(m_Opening.size()); ++i) {
        LoadNumbered(m_Opening[size_t(i)], kOpeningFormat, i);
        m_Opening[size_t(i)].SetPos(kOpeningPos.x, kOpeningPos.y);
        m_Opening[size_t(i)].SetAlpha(0);
        m_List.Add(&m_Opening[size_t(i)], kPicturePriority);
    }
    // Pictures that cannot be loaded are logged by their loaders; the ending goes on.
    (void)m_Reveal.Load(kRevealFile);
    m_Reveal.SetPos(kRevealPos.x, kRevealPos.y);
    m_Reveal.SetAlpha(0);
    m_List.Add(&m_Reveal, kPicturePriority);
    if (m_Black.Create(screen.cx, screen.cy)) m_Black.GetOwnSurface().Fill(0);
    m_Black.SetAlpha(0);
    m_List.Add(&m_Black, kBlackPriority);
    _BuildProgram();
}

int CEndingScene::Move() {
    CGame& game = m_Play.GetGame();
    if (!m_Done && m_Play.GetConfigStore().Int(play_var::kEndingSeen) != 0 &&
        game.IsCancelPressed()) {
        _Leave(kCancelFrames);
    } else if (m_Wait > 0) {
        --m_Wait;
    } else if (!m_Done && m_Step < m_Program.size()) {
        // m_Started is true only while the same step is being resumed. It goes back to false as
        // soon as a step finishes, so the next step starts fresh.
        const bool finished = _Run(m_Program[m_Step]);
        m_Started = !finished;
        if (finished) ++m_Step;
    }
    _AdvanceFades();
    m_List.Update();
    return 0;
}

bool CEndingScene::_Run(const SStep& step) {
    switch (step.op) {
        case kOpeningPicture:
            // Only the picture named by the step is shown fully; the others go to alpha 0, and the
            // reveal restarts from level 0.
            for (int i = 0; i < int(m_Opening.size()); ++i) {
                m_Opening[size_t(i)].SetAlpha(i == step.arg ? 256 : 0);
            }
            m_Level = 0;
            _PrepareReveal();
            _ShowRevealLevel();
            return true;
        case kReveal:
            // The level rises by 17 per frame, up to 1024. A reveal therefore takes 61 frames: 60
            // steps reach 1020, and the 61st is capped at 1024.
            m_Level = std::min(m_Level + kRevealStep, 1024);
            _ShowRevealLevel();
            return m_Level >= 1024;
        case kWait:
            m_Wait = step.arg;
            return true;
        case kStartSlideshow: {
            // The opening sprites leave the list here, and the frame, both caption slots and the
            // single picture slot join it. The music volume is the configured value times ten.
            for (CSprite& sprite : m_Opening) m_List.Remove(&sprite);
            m_List.Remove(&m_Reveal);
            (void)m_Frame.Load(kFrameFile);  // logged by the loader when missing
            m_List.Add(&m_Frame, kFramePriority);
            for (CSprite& caption : m_Captions) m_List.Add(&caption, kCaptionPriority);
            m_List.Add(&m_Picture, kPicturePriority);
            m_Play.GetConfigStore().Int(play_var::kSlideshowStarted) = 1;
            CSoundChannel& music = m_Play.GetGame().GetChannel(kMusicChannel);
            music.Open(kMusicFile);
            music.SetVolume(m_Play.GetConfigStore().Int(play_var::kMusicVolume) * 10);
            music.Play(true, 0);
            return true;
        }
        case kCaption:
            // Captions alternate between the two slots (-1 goes to 0, then 1, 0, 1 and so on), so
            // the old caption fades out while the new one fades in over the same 30 frames. The
            // step ends once every fade is over, the picture's included.
            if (!m_Started) {
                if (m_Caption >= 0) _Fade(m_Captions[size_t(m_Caption)], 256, 0);
                m_Caption = m_Caption == 0 ? 1 : 0;
                CSprite& caption = m_Captions[size_t(m_Caption)];
                LoadNumbered(caption, kCaptionFormat, step.arg);
                _Fade(caption, 0, 256);
            }
            return !_IsFading();
        case kPictureIn:
            if (!m_Started) {
                LoadNumbered(m_Picture, kPictureFormat, step.arg);
                // The position table is indexed by the picture number, so it holds one entry for
                // each of the 25 pictures.
                m_Picture.SetPos(kPicturePos[step.arg].x, kPicturePos[step.arg].y);
                _Fade(m_Picture, 0, 256);
            }
            return !_IsFading();
        case kPictureOut:
            if (!m_Started) _Fade(m_Picture, 256, 0);
            return !_IsFading();
        case kFinale:
            if (!m_Started) {
                m_Play.GetGame().GetChannel(kMusicChannel).FadeOut(kMusicEndFadeMs);
            }
            // Black alpha rises by 2 per frame from wherever it is, so from 0 the finale takes 128
            // frames. The music fade is started only on the first of them.
            m_Black.SetAlpha(std::min(m_Black.GetAlpha() + kBlackStep, 256));
            return m_Black.GetAlpha() >= 256;
        case kLeave:
            _Leave(step.arg);
            return true;
    }
    return true;
}

void CEndingScene::_PrepareReveal() {
    // The sprite rule image is shared (dialogs load theirs), so it is loaded for each reveal.
    CRuleImage& rule = GetSpriteRuleImage();
    m_RuleReveal = rule.Load(kRuleFile);
    if (m_RuleReveal) {
        rule.SetSoftness(kRuleSoftness);
    } else {
        // Without its rule the reveal would draw nothing at all: it fades in instead.
        KLOG_WARN("cannot load the rule picture %s: the opening fades in", kRuleFile);
        m_Reveal.ClearBlend();
    }
}

void CEndingScene::_ShowRevealLevel() {
    if (m_RuleReveal) {
        m_Reveal.SetAlpha(256);
        m_Reveal.SetBlend(kRuleBlend, m_Level);
    } else {
        // Without the rule picture, the 0..1024 level maps to alpha 0..256; level 512 gives 128.
        m_Reveal.SetAlpha(m_Level / 4);
    }
}

// The sprite takes its starting alpha at once, so a picture that fades in is hidden from the frame
// it is loaded.
void CEndingScene::_Fade(CSprite& sprite, int from, int to) {
    SFade fade{&sprite, {}};
    fade.tween.Start(from, to, kFadeFrames);
    sprite.SetAlpha(from);
    m_Fades.push_back(fade);
}

void CEndingScene::_AdvanceFades() {
    for (SFade& fade : m_Fades) {
        fade.tween.Next();
        fade.sprite->SetAlpha(fade.tween.GetValue());
    }
    // Finished fades are removed only after their final value is applied, so the last frame's
    // alpha is always set.
    std::erase_if(m_Fades, [](const SFade& fade) { return fade.tween.IsAtEnd(); });
}

// Setting m_Done keeps Move from running further steps or another cancel.
void CEndingScene::_Leave(int frames) {
    m_Done = true;
    m_Play.SetSubScene(IAdvPlayContext::kFlowRunner);
    m_Play.StartScreenTransition(kCrossfade, frames);
}
