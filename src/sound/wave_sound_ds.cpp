/*
 * Opens a sound by probing its length with a CWaveSource and handing that open source to either a
 * streaming or a whole-in-memory buffer. Construction and destruction add and remove this object
 * in the registry.
 */
#include "sound/wave_sound_ds.h"

#include "sound/sound_registry.h"
#include "sound/wave_sound_ds_static.h"
#include "sound/wave_sound_ds_stream.h"
#include "sound/wave_source.h"

CWaveSoundDS::CWaveSoundDS(CDirectSound* device) : m_Device(device) {
    CSoundRegistry::Get().Add(device, this);
}

CWaveSoundDS::~CWaveSoundDS() {
    CSoundRegistry::Get().Remove(this);
}

bool CWaveSoundDS::Open(const std::string& name) {
    Close();
    CWaveSource probe;
    if (!probe.Open(name)) return false;
    if (probe.GetLength() >= kStreamFromMs)
        m_Inner = std::make_unique<CWaveSoundDSStream>(m_Device);
    else
        m_Inner = std::make_unique<CWaveSoundDSStatic>(m_Device);
    if (!m_Inner->OpenWithDecoder(name, probe)) {
        Close();
        return false;
    }
    return true;
}
