// CDirectShowMovie: plays a movie file found through the file layer. The platform's video
// decoder reads it; each picture is converted into a DirectDraw surface of the window (the
// sample) at the desktop's depth, from which OnDraw copies it into a game surface. The sound
// plays through the mixer and is the movie's clock: Update shows the picture due at the time
// heard. Losing the window's focus pauses the movie and regaining it resumes; a change of
// the desktop's depth reopens the movie at the same time. Everything runs on the window
// thread, so a headless run on the virtual clock repeats exactly.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/window_listener.h"
#include "graphics/direct_draw_surface.h"
#include "graphics/movie_audio_stream.h"
#include "graphics/movie_clock.h"
#include "graphics/surface.h"
#include "platform/video_decoder.h"

class CDirectShowMovie : public IWindowListener {
public:
    CDirectShowMovie() = default;
    ~CDirectShowMovie() override;
    CDirectShowMovie(const CDirectShowMovie&) = delete;
    CDirectShowMovie& operator=(const CDirectShowMovie&) = delete;

    // Opens a resource (loose, packed or in an archive) for the calling thread's application
    // window, stopped at its start. Uses the window's DirectDraw object, or makes one that it
    // destroys on Close. False (with a diagnostic) when it cannot be played.
    bool Open(const std::string& fileName);
    void Close();
    // From the start.
    void Play();
    void Stop();
    void Pause();
    void Resume();
    bool IsPlaying() const { return m_Playing; }
    bool IsPaused() const { return m_Paused; }
    // True when the desktop's depth changed since the last look, or the sample was lost.
    bool IsDepthChanged();
    // Opens the same file again at the same time and in the same state (playing, paused).
    void Reopen();
    bool IsOpened();
    SIZE GetSize() const { return m_Size; }
    void GetSize(int32_t& width, int32_t& height) const;

    // Copies the current picture into the rectangle of the target, stretched when the sizes
    // differ (only the sample's depth can be copied). Advances the movie first, like Update.
    void OnDraw(CSurface* target, int32_t left, int32_t top, int32_t right, int32_t bottom);
    void OnDraw(CSurface* target);
    // Brings the sample to the picture due now; false once the movie has ended.
    bool Update();
    CDirectDrawSurface* GetSurface() { return m_Sample.get(); }

    // The movie's time (ms) and the number of pictures shown so far.
    uint32_t GetTime() const;
    uint32_t GetFrameCount() const { return m_FrameCount; }

    // WM_ACTIVATE pauses and resumes; never consumes a message.
    LRESULT OnMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) override;

private:
    // The decoder, the sample and the sound for m_FileName; false with a diagnostic.
    bool _OpenStreams();
    void _CloseStreams();
    // Runs from `ms`.
    void _Start(uint32_t ms);
    // The clock takes the sound's position while there is sound to hear.
    void _SyncClock();
    void _Advance();
    void _ShowPending();
    void _CheckEnd(uint32_t now);

    WindowHandle m_HWnd = nullptr;
    bool m_OwnsDirectDraw = false;
    bool m_ListenerAdded = false;
    std::string m_FileName;
    int m_DesktopBpp = 0;

    std::unique_ptr<platform::VideoDecoder> m_Decoder;
    std::unique_ptr<CDirectDrawSurface> m_Sample;
    CMovieAudioStream m_Audio;
    CMovieClock m_Clock;
    SIZE m_Size{};

    bool m_Opened = false;
    bool m_Playing = false;
    bool m_Paused = false;
    bool m_AtStart = false;  // the decoder stands at the start: Play needs no seek

    // The next picture, decoded and not yet shown.
    bool m_HasPending = false;
    uint32_t m_PendingMs = 0;
    uint32_t m_PendingLength = 0;
    bool m_PicturesEnded = false;
    uint32_t m_PicturesEndMs = 0;
    uint32_t m_FrameCount = 0;
    bool m_DepthWarned = false;
};
