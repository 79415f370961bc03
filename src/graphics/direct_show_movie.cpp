/*
 * Plays a movie by decoding pictures ahead of a clock and converting each due picture into the
 * sample surface. Open finds the window, _OpenStreams builds the decoder, sample and audio, and
 * the movie then listens to window messages. Update and OnDraw both call _Advance. _Advance syncs
 * the clock to the sound, keeps at most one decoded picture pending, drops pictures whose time is
 * over and shows the current one; _CheckEnd then stops playback. When the desktop's depth changes
 * or the sample is lost, Reopen rebuilds the streams at the saved time.
 */
#include "graphics/direct_show_movie.h"

#include <algorithm>

#include "app/app_manager.h"
#include "app/direct_draw.h"
#include "graphics/movie_file_source.h"
#include "graphics/pixel_format.h"
#include "graphics/surface_lock.h"
#include "platform/host.h"
#include "platform/log.h"
#include "platform/text/encoding.h"

CDirectShowMovie::~CDirectShowMovie() {
    Close();
}

bool CDirectShowMovie::Open(const std::string& fileName) {
    // Closing first means a second Open releases the previous file's listener and streams.
    Close();
    m_HWnd = CAppManager::GetInstance().GetHWnd();
    m_FileName = fileName;
    if (!_OpenStreams()) {
        // Close also destroys any DirectDraw object that _OpenStreams created, and clears the file
        // name.
        Close();
        return false;
    }
    CAppManager::GetInstance().AddWindowListener(this);
    m_ListenerAdded = true;
    return true;
}

void CDirectShowMovie::Close() {
    if (m_ListenerAdded) CAppManager::GetInstance().RemoveWindowListener(this);
    m_ListenerAdded = false;
    Stop();
    _CloseStreams();
    // Only a DirectDraw object this movie created is destroyed; one that already existed for the
    // window stays.
    if (m_OwnsDirectDraw) CDirectDrawManager::Get().Destroy(m_HWnd);
    m_OwnsDirectDraw = false;
    m_HWnd = nullptr;
    m_FileName.clear();
}

bool CDirectShowMovie::_OpenStreams() {
    const std::string shownName = platform::SjisToUtf8(m_FileName);
    CDirectDrawManager& directDraws = CDirectDrawManager::Get();
    if (!directDraws.Find(m_HWnd)) {
        if (!directDraws.Create(m_HWnd)) {
            KLOG_ERROR("%s: no DirectDraw object for the window", shownName.c_str());
            return false;
        }
        m_OwnsDirectDraw = true;
    }
    auto source = std::make_unique<CMovieFileSource>();
    if (!source->Open(m_FileName)) {
        KLOG_ERROR("%s: not found", shownName.c_str());
        return false;
    }
    m_Decoder = platform::CreateVideoDecoder();
    if (!m_Decoder) {
        KLOG_ERROR("%s: no video decoder is installed", shownName.c_str());
        return false;
    }
    // The decoder now owns the source; when its Open fails, this returns false without adding a
    // log line of its own.
    if (!m_Decoder->Open(std::move(source), shownName)) return false;
    const platform::VideoInfo& info = m_Decoder->GetInfo();
    m_Sample = std::make_unique<CDirectDrawSurface>(directDraws.Find(m_HWnd));
    if (!m_Sample->Create(info.width, info.height, 0)) {
        KLOG_ERROR("%s: no surface for %dx%d pictures", shownName.c_str(), info.width, info.height);
        return false;
    }
    // Drawing before the first converted picture copies these zeros.
    m_Sample->GetSurface().Fill(0);
    m_Size = SIZE{info.width, info.height};
    m_Audio.Open(*m_Decoder);  // without it the movie plays silently on the engine's clock
    // Recorded here so IsDepthChanged has a value to compare against.
    m_DesktopBpp = platform::GetHost().GetDesktopBitsPerPixel();
    m_Opened = true;
    // A freshly opened decoder stands at the start, so the first Play needs no seek.
    m_AtStart = true;
    m_FrameCount = 0;
    m_DepthWarned = false;
    return true;
}

void CDirectShowMovie::_CloseStreams() {
    m_Audio.Close();
    m_Sample.reset();
    m_Decoder.reset();
    m_Opened = false;
    m_Playing = false;
    m_Paused = false;
    m_HasPending = false;
    m_Size = SIZE{};
}

bool CDirectShowMovie::IsOpened() {
    return m_Opened && m_HWnd && CDirectDrawManager::Get().Find(m_HWnd) && m_Sample &&
           m_Sample->IsCreated();
}

void CDirectShowMovie::GetSize(int32_t& width, int32_t& height) const {
    width = m_Size.cx;
    height = m_Size.cy;
}

void CDirectShowMovie::Play() {
    if (!IsOpened()) return;
    // After any earlier run the decoder must seek back to 0; a failed seek leaves the movie
    // stopped.
    if (!m_AtStart && !m_Decoder->Seek(0)) return;
    _Start(0);
}

void CDirectShowMovie::_Start(uint32_t ms) {
    m_AtStart = false;
    m_HasPending = false;
    m_PicturesEnded = false;
    // The end time starts at the start position, so a movie with no pictures ends as soon as its
    // sound has finished.
    m_PicturesEndMs = ms;
    m_Audio.Start(ms);
    m_Clock.Start(ms);
    m_Playing = true;
    m_Paused = false;
}

void CDirectShowMovie::Stop() {
    m_Audio.Stop();
    m_Playing = false;
    m_Paused = false;
}

void CDirectShowMovie::Pause() {
    if (!IsOpened() || !m_Playing || m_Paused) return;
    m_Audio.Pause();
    // The clock takes the sound's position before it pauses, so the paused time matches what was
    // heard.
    _SyncClock();
    m_Clock.Pause();
    m_Paused = true;
}

void CDirectShowMovie::Resume() {
    if (!m_Paused) return;
    m_Audio.Resume();
    m_Clock.Resume();
    m_Paused = false;
}

uint32_t CDirectShowMovie::GetTime() const {
    return m_Playing ? m_Clock.Now() : 0;
}

bool CDirectShowMovie::IsDepthChanged() {
    if (!m_Opened) return false;
    const int depth = platform::GetHost().GetDesktopBitsPerPixel();
    // A lost sample also counts as a change, so Reopen rebuilds it.
    const bool changed = depth != m_DesktopBpp || !m_Sample || !m_Sample->IsCreated();
    // The new depth is stored, so each change is reported only once.
    m_DesktopBpp = depth;
    return changed;
}

void CDirectShowMovie::Reopen() {
    if (!m_Opened) return;
    const bool playing = m_Playing;
    const bool paused = m_Paused;
    // These are saved first because _CloseStreams clears the playing and paused state.
    const uint32_t time = GetTime();
    _CloseStreams();
    // If reopening fails, m_Opened stays false and later Update calls return false.
    if (!_OpenStreams() || !playing) return;
    // For example, a movie at 12 s reopens, seeks to 12000 ms and runs from there, pausing again
    // if it was paused.
    if (time > 0 && !m_Decoder->Seek(time)) return;
    _Start(time);
    // Pause requires m_Playing, which _Start has just set.
    if (paused) Pause();
}

bool CDirectShowMovie::Update() {
    if (!IsOpened() || !m_Playing) return false;
    if (IsDepthChanged()) {
        Reopen();
        // Reports the state after Reopen, which may have failed.
        return m_Playing;
    }
    if (!m_Paused) _Advance();
    return m_Playing;
}

void CDirectShowMovie::_SyncClock() {
    // Without sound, or once the sound has finished, the clock runs on its own.
    if (m_Audio.IsOpen() && !m_Audio.IsFinished()) m_Clock.Set(m_Audio.GetPlayedMs());
}

void CDirectShowMovie::_Advance() {
    m_Audio.Update();
    _SyncClock();
    // One time value serves the whole step, so decoding and the end check agree.
    const uint32_t now = m_Clock.Now();
    // For example, with 40 ms pictures at 0, 40 and 80 and now at 95, the first two end by 80 and
    // are dropped, and the one at 80 is shown. A picture starting after now stays pending for a
    // later call.
    for (;;) {
        if (!m_HasPending) {
            if (m_PicturesEnded) break;
            if (!m_Decoder->DecodeFrame(m_PendingMs, m_PendingLength)) {
                m_PicturesEnded = true;
                break;
            }
            m_HasPending = true;
            // Tracks the latest end of any decoded picture for _CheckEnd.
            m_PicturesEndMs = std::max(m_PicturesEndMs, m_PendingMs + m_PendingLength);
        }
        if (m_PendingMs > now) break;
        // A picture whose time is already over is passed over without converting it.
        if (m_PendingMs + m_PendingLength > now) {
            _ShowPending();
            break;
        }
        // An overdue picture is dropped and the next one is decoded.
        m_HasPending = false;
    }
    _CheckEnd(now);
}

void CDirectShowMovie::_ShowPending() {
    // Pending is cleared even when locking fails, so that picture is lost, not retried.
    m_HasPending = false;
    if (!m_Sample->Lock()) return;
    platform::PixelTarget target;
    target.pixels = m_Sample->GetBits();
    target.pitch = m_Sample->GetPitch();
    target.width = m_Size.cx;
    target.height = m_Size.cy;
    target.bitsPerPixel = m_Sample->GetBpp();
    const bool converted = m_Decoder->ConvertFrame(target);
    m_Sample->Unlock();
    // Only successfully converted pictures are counted.
    if (converted) ++m_FrameCount;
}

void CDirectShowMovie::_CheckEnd(uint32_t now) {
    // The movie is over once the pictures are exhausted, the last one's time has passed and any
    // sound has finished.
    const bool over = m_PicturesEnded && !m_HasPending && now >= m_PicturesEndMs &&
                      (!m_Audio.IsOpen() || m_Audio.IsFinished());
    // A decoder failure stops playback even before that point.
    if (!over && !m_Decoder->HasFailed()) return;
    Stop();
}

void CDirectShowMovie::OnDraw(CSurface* target, int32_t left, int32_t top, int32_t right,
                              int32_t bottom) {
    if (!IsOpened() || !m_Playing || !target || !target->IsCreated()) return;
    if (IsDepthChanged()) {
        Reopen();
        return;
    }
    if (!m_Paused) _Advance();
    CSurface& sample = m_Sample->GetSurface();
    // Right after a depth change the target may still have the old depth until the
    // presenter has rebuilt it.
    if (DepthClass(target->GetBpp()) != DepthClass(sample.GetBpp())) {
        // Logged once per open, because _OpenStreams resets m_DepthWarned.
        if (!m_DepthWarned) {
            KLOG_DEBUG("the target has %d bpp, the movie %d bpp: not drawn", target->GetBpp(),
                       sample.GetBpp());
        }
        m_DepthWarned = true;
        return;
    }
    const RECT source{0, 0, m_Size.cx, m_Size.cy};
    const SIZE targetSize = target->GetSize();
    const RECT clip{0, 0, targetSize.cx, targetSize.cy};
    // An equal size copies directly and any other size stretches; both are clipped to the whole
    // target.
    if (right - left == m_Size.cx && bottom - top == m_Size.cy)
        target->Blt(&sample, left, top, source, clip);
    else
        target->StretchBlt(&sample, RECT{left, top, right, bottom}, source, clip);
}

void CDirectShowMovie::OnDraw(CSurface* target) {
    // Draws at the origin at the movie's own size, so the unstretched copy is used.
    OnDraw(target, 0, 0, m_Size.cx, m_Size.cy);
}

LRESULT CDirectShowMovie::OnMessage(WindowHandle window, uint32_t message, WPARAM wParam,
                                    LPARAM lParam) {
    // Only WM_ACTIVATE for the movie's own window is handled.
    if (message != WM_ACTIVATE || window != m_HWnd) return 0;
    if (LOWORD(wParam) == WA_INACTIVE) {
        Pause();
    } else if (m_Paused) {
        // The depth may have changed while inactive. Reopen keeps the paused state, so the Resume
        // that follows continues playback.
        if (IsDepthChanged()) Reopen();
        Resume();
    }
    return 0;
}
