// The game object: built on the window thread once the window exists, it owns every
// per-game service (input, scenes, frame pacing, stores, unlock lists ...) and runs the
// main loop. Scenes reach everything through it.
#pragma once

#include <memory>
#include <string>

#include "app/app_client.h"
#include "app/frame_controller.h"
#include "app/frame_statistics.h"
#include "app/idle_pacer.h"
#include "app/keyboard_input.h"
#include "app/mouse_input.h"
#include "app/window_listener.h"
#include "game/game_sound.h"
#include "game/game_stores.h"
#include "game/title_background.h"
#include "game/unlock_lists.h"
#include "graphics/presenter.h"
#include "graphics/statistics_view.h"
#include "graphics/transition_surface.h"
#include "scene/scene_manager.h"

class CPlayScene;
class IGameObserver;
class IScriptToolLink;

class CGame : public CAppClient {
public:
    static constexpr int kFps = 60;
    static constexpr int kPlaySceneId = 19;
    static constexpr int kBootSceneId = 1;
    static constexpr int kMovieSceneId = 4;

    // Configuration numbers this object reads or writes.
    enum ConfigIndex {
        kConfigDisplayMode = 0,
        kConfigQuitConfirmation = 2,
        kConfigMusicVolume = 6,
        kConfigEffectVolume = 7,
        kConfigVoiceVolume = 8,
    };

    // scriptTool: the script-tool link (may be null); while it is active, play starts at
    // once on the tool's script.
    explicit CGame(IGameObserver* observer = nullptr, IScriptToolLink* scriptTool = nullptr);
    // Saves the stores, then ends every scene.
    ~CGame() override;

    // The main loop; returns once the window thread is to end.
    void Main() override;

    // Pushes the configuration store into the window (display mode) and the channels.
    void ApplyConfig();
    // Writes the default settings into configuration numbers 0..14.
    void SetDefaultConfig();

    // Modal yes/no dialogs over a still picture of the screen. AskQuit answers yes at once
    // while the quit confirmation is off.
    bool AskQuit();
    bool AskConfirm();

    // Every frame of the main loop and of the modal questions' loops starts and ends through
    // these, so the observer hears of each one (a frame limit, screenshots and the gamepad
    // go on while a question is open).
    // Reads the keyboard and the mouse afresh; the pointer targets start empty, for the
    // frame's buttons to offer themselves.
    void ReadFrameInput();
    // Tells the observer a frame has ended.
    void NotifyFrameEnded();

    bool IsCancelPressed();
    bool IsDecideDown();
    bool IsDecidePressed();

    void MarkCgSeen(const std::string& pictureName);
    void MarkMusicHeard(const std::string& fileName);
    void MarkReplayPassed(int32_t category, int32_t key);

    // Tells the observer a message is being shown (the play scene calls it).
    void NotifyMessageShown(const std::string& name, const std::string& text);
    // Tells the observer the pointer came onto a button or an option with this label.
    void NotifyFocus(const std::string& label);

    // A debugging aid: frame rate and per-phase times drawn over each frame.
    void ShowStatistics(bool show);

    // True when the window is active, or in full screen while the caption strip is up.
    bool IsWindowActive();

    CKeyboardInput& GetKeyboard() { return m_Keyboard; }
    CMouseInput& GetMouse() { return m_Mouse; }
    CSceneManager& GetSceneManager() { return *m_SceneManager; }
    CFrameController& GetFrameController() { return m_FrameController; }
    // The presenter and its back buffer.
    CPresenter& GetPresenter() { return *m_Presenter; }
    // The full-screen crossfade between scenes, and the surface scenes draw into: the back
    // buffer, or the new picture's copy while a crossfade runs.
    CSurfaceTransition& GetScreenTransition() { return m_ScreenTransition; }
    CSurface* GetDrawTarget() { return m_ScreenTransition.GetDrawTarget(); }
    // The twelve menu channels (music 0-2, effects 3-8, voices 9-11).
    CSoundChannel& GetChannel(int index) { return m_Sound.GetChannel(index); }
    CVariableStore& GetPlayStore() { return m_Stores.Play(); }
    CVariableStore& GetGlobalStore() { return m_Stores.Global(); }
    CVariableStore& GetConfigStore() { return m_Stores.Config(); }
    CChoiceHistory& GetChoiceHistory() { return m_Stores.Choices(); }
    const CUnlockLists& GetUnlockLists() const { return m_UnlockLists; }
    // "obj\c_000_000.bmp" at an adjustable brightness, shown by the title and the menus.
    CTitleBackground& GetTitleBackground() { return m_TitleBackground; }
    // The play scene (id 19), which lives as long as the game.
    CPlayScene* GetPlayScene() { return m_PlayScene.get(); }

private:
    // Save/load screens (7 to 10) take typed text: Enter and Space are not decide/cancel.
    bool _IsTextScene() const;
    // Runs one phase of the frame, timed when statistics are shown.
    template <typename Phase>
    void _Measure(CFrameStatistics::Phase phase, Phase run) {
        if (m_Statistics) m_Statistics->Begin(phase);
        run();
        if (m_Statistics) m_Statistics->End(phase);
    }
    // Moves and draws one frame (when the window is active); presents it unless `present` is
    // false. True when the frame's draw changed the picture.
    bool _RunFrame(bool present);
    // Ends the frame: waits for the next one, or through a burst of frames while the picture
    // stands still. Returns how many frame times have begun (the extra ones run at once).
    uint32_t _EndFrame(bool pictureChanged);
    // Closes the IME on every key press outside the save/load screens; never consumes.
    LRESULT _OnKeyMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam);

    IGameObserver* m_Observer;
    bool m_ScriptTool;

    // Members in the order of construction.
    CForwardingListener<CGame, &CGame::_OnKeyMessage> m_KeyListener{*this};
    // Copies the back buffer's changed rectangles to the window once per frame.
    std::unique_ptr<CPresenter> m_Presenter;
    // The sound-device owner, the twelve menu channels and their last-applied volumes.
    CGameSound m_Sound;
    CKeyboardInput m_Keyboard;
    CMouseInput m_Mouse;
    std::unique_ptr<CSceneManager> m_SceneManager;
    CFrameController m_FrameController;
    CIdlePacer m_IdlePacer;
    CSurfaceTransition m_ScreenTransition;
    std::unique_ptr<CStatisticsView> m_StatisticsView;
    std::unique_ptr<CFrameStatistics> m_Statistics;
    CTitleBackground m_TitleBackground;
    CGameStores m_Stores;
    CUnlockLists m_UnlockLists;
    std::unique_ptr<CPlayScene> m_PlayScene;
};
