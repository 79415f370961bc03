/*
 * Keeps the process's sound device in an atomic pointer, stored with release and read with
 * acquire, and decides which PCM formats buffers can hold.
 */
#include "platform/audio_device.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<AudioDevice*> g_device{nullptr};

}  // namespace

bool IsPlayablePcm(const WaveFormat& format) {
    if (format.formatTag != kWaveFormatPcm) return false;
    if (format.channels != 1 && format.channels != 2) return false;
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16) return false;
    if (format.samplesPerSec < kAudioFrequencyMin || format.samplesPerSec > kAudioFrequencyMax)
        return false;
    // Stereo 16-bit needs 2 * 16 / 8 = 4 bytes per frame; any other block align is refused.
    return format.blockAlign == format.channels * format.bitsPerSample / 8;
}

AudioDevice* GetAudioDevice() {
    return g_device.load(std::memory_order_acquire);
}

void SetAudioDevice(AudioDevice* device) {
    g_device.store(device, std::memory_order_release);
}

}  // namespace platform
