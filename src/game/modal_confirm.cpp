/*
 * Asks a yes/no question in a frame loop of its own. The back buffer is copied into a still
 * picture and the dialog is drawn over it, so only the dialog and the crossfade advance while the
 * scene underneath is not updated. The loop closes the dialog once it is answered, and leaves when
 * the dialog is hidden again or when message processing ends.
 */
#include "game/modal_confirm.h"

#include "app/frame_controller.h"
#include "game/game.h"
#include "game/menus/yes_no_dialog.h"
#include "graphics/draw_list.h"
#include "graphics/sprite.h"
#include "platform/log.h"

namespace {

// Copies the back buffer into the still picture, which covers the whole window.
bool TakeStill(CSurface& backBuffer, CSprite& still) {
    const SIZE size = backBuffer.GetSize();
    if (!still.Create(size.cx, size.cy, backBuffer.GetBpp())) return false;
    const RECT all{0, 0, size.cx, size.cy};
    still.GetOwnSurface().Blt(&backBuffer, 0, 0, all, all);
    still.SetPos(0, 0);
    still.SetAlpha(256);
    return true;
}

}  // namespace

bool CModalConfirm::Run() {
    CYesNoDialog dialog(&m_Game);
    if (!dialog.Open(m_Type)) {
        KLOG_ERROR("the yes/no dialog %d cannot be shown; answering no", m_Type);
        return false;
    }
    CFrameController frames(m_Game.GetFrameController().GetFps());
    CSurface& backBuffer = m_Game.GetPresenter().GetBackBuffer();
    CSurfaceTransition& crossfade = m_Game.GetScreenTransition();
    CSprite still;
    TakeStill(backBuffer, still);
    CDrawList list;
    list.Add(&still, 0);
    list.Add(&dialog, 10);
    dialog.Show();
    crossfade.Start(kCrossfadeKind, kCrossfadeFrames);

    bool closing = false;
    while (m_Game.ProcessMessages()) {
        m_Game.ReadFrameInput();
        if (m_Game.IsWindowActive()) {
            frames.BeginFrame();
            list.Update();
            crossfade.Step();
            frames.CheckMove();
            // Close is started only once; the loop keeps running until the closing has finished.
            if (dialog.IsAnswered() && !closing) {
                closing = true;
                dialog.Close();
            }
            if (closing && dialog.GetPhase() == CYesNoDialog::kHidden) break;
            if (!frames.IsSkipDraw()) {
                list.DrawDirty(m_Game.GetDrawTarget());
                crossfade.Update();
                // Any presenter result other than 1 brings a scene restore, a new still and a full
                // redraw of the list.
                if (m_Game.GetPresenter().Update() != 1) {
                    m_Game.GetSceneManager().RestoreScenes();
                    TakeStill(backBuffer, still);
                    list.Invalidate();
                }
            }
        }
        frames.EndFrame();
        m_Game.NotifyFrameEnded();
    }
    crossfade.Start(kCrossfadeKind, kCrossfadeFrames);
    m_Game.GetSceneManager().Redraw();
    // Leaving the loop through ProcessMessages before an answer returns false.
    return dialog.IsAnswered() && !dialog.IsDeclined();
}
