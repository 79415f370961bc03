// The layer bound to one device: it picks the buffer kind by the sound's length (2000 ms or
// more streams, anything shorter is held whole) and registers itself so that the device can
// close it before it goes away.
#pragma once

#include "sound/sound.h"

class CDirectSound;

class CWaveSoundDS : public CSoundForwarder<IWaveSoundBuffer> {
public:
    static constexpr uint32_t kStreamFromMs = 2000;

    explicit CWaveSoundDS(CDirectSound* device);
    ~CWaveSoundDS() override;

    [[nodiscard]] bool Open(const std::string& name) override;

private:
    CDirectSound* m_Device;
};
