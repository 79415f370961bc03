// CEndingScene: sub-scene 5, the ending. Three opening pictures revealed through a rule
// picture, then the slideshow over the ending music: fifteen captions, each with its pictures
// fading in, held and fading out, and finally a fade to black and back to the flow. A fixed,
// hand-timed sequence: it is laid out as a list of steps when the scene starts. Once the
// ending has been seen (C(17)), cancel cuts it short.
#pragma once

#include <array>
#include <vector>

#include "game/play/play_sub_scenes.h"
#include "graphics/box_object.h"
#include "graphics/sprite.h"
#include "graphics/tween.h"

class CEndingScene : public CPlaySubScene {
public:
    explicit CEndingScene(CPlayScene& play) : CPlaySubScene(play) {}
    // Leaving: the ending counts as seen; its music fades out.
    ~CEndingScene() override;

    void Init() override;
    int Move() override;

    // Steps run so far and in all (tests).
    size_t GetStep() const { return m_Step; }
    size_t GetStepCount() const { return m_Program.size(); }
    bool IsDone() const { return m_Done; }

private:
    enum Op {
        kOpeningPicture,  // arg: picture 0..2
        kReveal,
        kWait,  // arg: frames
        kStartSlideshow,
        kCaption,    // arg: caption 0..14
        kPictureIn,  // arg: picture 0..24
        kPictureOut,
        kFinale,
        kLeave,
    };
    struct SStep {
        Op op;
        int arg;
    };
    struct SFade {
        CSprite* sprite;
        CLinearTween tween;
    };

    void _BuildProgram();
    // Loads the rule picture of the opening's reveal; without it the reveal is a fade.
    void _PrepareReveal();
    void _ShowRevealLevel();
    // Runs (or goes on with) a step; true once it has finished.
    bool _Run(const SStep& step);
    void _Fade(CSprite& sprite, int from, int to);
    bool _IsFading() const { return !m_Fades.empty(); }
    void _AdvanceFades();
    void _Leave(int frames);

    std::vector<SStep> m_Program;
    size_t m_Step = 0;
    int m_Wait = 0;
    bool m_Done = false;
    bool m_Started = false;  // the current step has begun
    int m_Level = 0;
    bool m_RuleReveal = false;  // the reveal goes through the rule picture
    int m_Caption = -1;         // caption slot in use
    CBoxObject m_Back;
    std::array<CSprite, 3> m_Opening;
    CSprite m_Reveal;
    CSprite m_Frame;
    std::array<CSprite, 2> m_Captions;
    CSprite m_Picture;
    CSprite m_Black;
    std::vector<SFade> m_Fades;
};
