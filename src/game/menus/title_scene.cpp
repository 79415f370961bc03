#include "game/menus/title_scene.h"

#include <algorithm>
#include <vector>

#include "game/game.h"
#include "game/menus/picture_tools.h"
#include "game/scene_ids.h"
#include "platform/log.h"
#include "platform/text/encoding.h"
#include "scene/scene_manager.h"
#include "script/play_variables.h"

namespace {

struct SButton {
    const char* picture;
    int32_t x, y;
    int called;  // the screen the button calls (through a crossfade), or 0
};

struct SSlide {
    int button;
    POINT from, to;
};

struct SPage {
    std::vector<int> buttons;  // the page's own buttons; the others fade out
    std::vector<SSlide> slides;
};

// Layout.
constexpr SButton kButtons[CTitleScene::kButtonCount] = {
    {"obj\\c_002_000.bmp", 329, 159, 0},                      // 0 start
    {"obj\\c_002_001.bmp", 276, 159, 0},                      // 1 first story
    {"obj\\c_002_002.bmp", 330, 215, 0},                      // 2 second story
    {"obj\\c_002_003.bmp", 329, 215, kSceneLoadFromTitle},    // 3 load
    {"obj\\c_002_004.bmp", 348, 272, 0},                      // 4 extras page
    {"obj\\c_002_005.bmp", 334, 156, kSceneGallery},          // 5 CG gallery
    {"obj\\c_002_006.bmp", 331, 215, kSceneReplay},           // 6 scene replay
    {"obj\\c_002_007.bmp", 329, 270, kSceneSoundRoom},        // 7 sound room
    {"obj\\c_002_008.bmp", 330, 326, kSceneConfigFromTitle},  // 8 configuration
    {"obj\\c_002_009.bmp", 317, 383, 0},                      // 9 quit
};
const SPage kPages[] = {
    {{0, 3, 4, 8, 9}, {}},
    {{1, 2}, {{1, {276, 159}, {276, 159}}, {2, {330, 159}, {330, 215}}}},
    {{5, 6, 7},
     {{5, {334, 272}, {334, 156}}, {6, {334, 272}, {334, 215}}, {7, {334, 272}, {334, 270}}}},
};
constexpr const char* kLogoPicture = "obj\\c_001_000.bmp";
constexpr POINT kLogoPlace{312, 24};
constexpr const char* kStripPicture = "obj\\c_001_001.bmp";
constexpr POINT kStripPlace{0, 568};
constexpr int kBrightness = 76;
// The logo and the strip are dimmed less than the background: at the background's 76 even
// white on black would stay under 2.5:1, and the title could not be read.
constexpr int kCopyBrightness = 192;

// Global number 0: the story has been finished once, so start offers the start page.
constexpr int kGlobalStoryFinished = 0;

constexpr int kFadeStep = 12;
constexpr int kSlideSteps = -20;  // fast start, slow end
constexpr int kCalledScreenFadeFrames = 20;
constexpr int kSecondStoryFadeFrames = 60;

bool IsOnPage(const SPage& page, int button) {
    return std::find(page.buttons.begin(), page.buttons.end(), button) != page.buttons.end();
}

}  // namespace

void CTitleScene::Init() {
    _ShowTitleBackground(kBrightness);
    _MakeDimmedCopies();
    m_List.Add(&m_Logo, 10);
    m_List.Add(&m_Strip, 10);
    for (int i = 0; i < kButtonCount; ++i) {
        const SButton& layout = kButtons[i];
        if (!m_Buttons[size_t(i)].Make(m_Game, this, i, layout.picture, layout.x, layout.y, 0))
            KLOG_WARN("cannot load %s", platform::SjisToUtf8(layout.picture).c_str());
        m_List.Add(&m_Buttons[size_t(i)], 20);
        m_Group.Add(&m_Buttons[size_t(i)], true);
    }
    _OpenPage(kMainPage);
}

void CTitleScene::_MakeDimmedCopies() {
    const std::pair<const char*, std::pair<CSprite*, CSurface*>> copies[] = {
        {kLogoPicture, {&m_Logo, &m_DimmedLogo}}, {kStripPicture, {&m_Strip, &m_DimmedStrip}}};
    for (const auto& [name, target] : copies) {
        CSurface original;
        if (!original.Load(name) || !MakeDimmedCopy(original, *target.second, kCopyBrightness)) {
            KLOG_WARN("cannot load %s", name);
        }
        target.first->Attach(target.second);
    }
    m_Logo.SetPos(kLogoPlace.x, kLogoPlace.y);
    m_Strip.SetPos(kStripPlace.x, kStripPlace.y);
}

int CTitleScene::Restore() {
    _MakeDimmedCopies();
    return CMenuScene::Restore();
}

void CTitleScene::_OpenPage(int page) {
    m_Page = page;
    m_Arrived = false;
    for (const SSlide& slide : kPages[page].slides) {
        m_SlideX[size_t(slide.button)].Start(slide.from.x, slide.to.x, kSlideSteps);
        m_SlideY[size_t(slide.button)].Start(slide.from.y, slide.to.y, kSlideSteps);
        m_Buttons[size_t(slide.button)].SetPos(slide.from.x, slide.from.y);
    }
    if (page == kMainPage) {
        m_Buttons[0].SetStateNow(CButton::kNormal);
        m_Buttons[4].SetStateNow(CButton::kNormal);
        m_Group.EnableAll();
    }
    // Buttons leaving the screen take no clicks while they fade: two of them share a place
    // with buttons of the page that comes (load and the second story, for one).
    for (int i = 0; i < kButtonCount; ++i)
        if (!IsOnPage(kPages[page], i)) m_Group.Disable(&m_Buttons[size_t(i)]);
}

bool CTitleScene::_StepPage() {
    const SPage& page = kPages[m_Page];
    bool arrived = true;
    for (int i = 0; i < kButtonCount; ++i) {
        arrived &= StepAlphaToward(m_Buttons[size_t(i)], IsOnPage(page, i) ? 256 : 0, kFadeStep);
    }
    for (const SSlide& slide : page.slides) {
        CQuadTween& x = m_SlideX[size_t(slide.button)];
        CQuadTween& y = m_SlideY[size_t(slide.button)];
        x.Next();
        y.Next();
        m_Buttons[size_t(slide.button)].SetPos(x.GetValue(), y.GetValue());
        arrived &= x.IsAtEnd() && y.IsAtEnd();
    }
    return arrived;
}

int CTitleScene::Move() {
    const POINT cursor = _Cursor();
    m_Group.HandleMouse(cursor.x, cursor.y, _DecidePressed());
    if (!m_Arrived && _StepPage()) {
        m_Arrived = true;
        // The main page switches off only the other pages' buttons; the others keep just
        // their own.
        if (m_Page != kMainPage) m_Group.DisableAll();
        for (int i = 0; i < kButtonCount; ++i) {
            const bool own = IsOnPage(kPages[m_Page], i);
            if (own && m_Page != kMainPage) m_Group.Enable(&m_Buttons[size_t(i)]);
            if (!own && m_Page == kMainPage) m_Group.Disable(&m_Buttons[size_t(i)]);
        }
    } else if (m_Arrived && m_Page != kMainPage && _CancelPressed()) {
        _OpenPage(kMainPage);
    }
    m_List.Update();
    return 0;
}

void CTitleScene::OnButtonReleased(int id) {
    CSceneManager& scenes = _Scenes();
    switch (id) {
        case 0:
            if (m_Game->GetGlobalStore().Int(kGlobalStoryFinished) != 0)
                _OpenPage(kStartPage);
            else
                scenes.ChangeScene(kSceneChangeToPlay);
            break;
        case 1:
            scenes.ChangeScene(kSceneChangeToPlay);
            break;
        case 2:
            m_Game->GetPlayStore().Reset();
            m_Game->GetPlayStore().Int(play_var::kSecondFlow) = 1;
            _Crossfade(kSecondStoryFadeFrames);
            scenes.ChangeScene(kSceneChangeToPlay);
            break;
        case 4:
            _OpenPage(kExtrasPage);
            break;
        case 9:
            if (m_Game->AskQuit()) m_Game->ForceClose();
            break;
        default:
            // The called screens; the title is built again when they return.
            if (kButtons[id].called == 0) break;
            scenes.CallScene(kButtons[id].called);
            _Crossfade(kCalledScreenFadeFrames);
            break;
    }
}
