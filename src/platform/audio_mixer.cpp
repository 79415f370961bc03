/*
 * Implements the mixer. Each buffer the device creates owns a Voice listed in a shared MixerCore,
 * and Render walks that list under the core's one mutex: it resamples each voice with a 32.32
 * frame position, turns volume and pan into 16.16 gains, sums into a 32-bit accumulator and clips.
 * Buffers hold the core through a shared pointer, so they may outlive the AudioMixer. Writers go
 * through Lock and Unlock, which copy through a staging vector under the same mutex. The speech
 * voice sits outside the list and is mixed last at the undimmed master volume.
 */
#include "platform/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/log.h"

namespace platform {

namespace {

// The write cursor runs this far ahead of the play cursor while a buffer plays.
constexpr uint32_t kWriteLeadMs = 10;

// For a buffer's voice every field is touched with MixerCore::mutex held, except caps and the data
// size, which are fixed once CreateBuffer fills them.
struct Voice {
    WaveFormat format;
    uint32_t caps = 0;
    std::vector<uint8_t> data;
    // bytes / blockAlign rounded down: a 1001-byte stereo 16-bit buffer has 250 frames and its
    // last byte is never played.
    uint32_t frames = 0;     // whole frames in the data
    uint32_t leadBytes = 0;  // write cursor lead
    int32_t volume = 0;
    int32_t pan = 0;
    uint32_t frequency = 0;  // 0: the format's own rate
    bool playing = false;
    bool looping = false;
    bool lost = false;
    // High 32 bits are the frame index, low 32 bits the fraction, so 1.5 frames is 0x180000000.
    uint64_t position = 0;  // frames, 32.32 fixed point
    // Lock hands out a copy; Unlock stores it, so the mixer never reads half-written memory.
    std::vector<uint8_t> staging;
    // Set from Lock to Unlock; a second Lock fails meanwhile, and lockOffset and lockBytes say
    // where Unlock writes.
    bool locked = false;
    uint32_t lockOffset = 0;
    uint32_t lockBytes = 0;
};

}  // namespace

// State shared by the mixer and all its buffers; mutex guards the rest, and accumulator lives here
// so Render reuses its memory between calls.
struct MixerCore {
    std::mutex mutex;
    uint32_t outputRate = 44100;
    int32_t masterVolume = 0;
    WaveFormat primaryFormat;
    std::vector<Voice*> voices;
    std::vector<int32_t> accumulator;
    // Not in voices, so MarkAllLost never marks it and no buffer reaches it.
    Voice speech;  // the speech channel; plays once, not ducked
};

// Amplitude is 10^(dB/20) and dB is hundredths / 100, hence the divisor 2000: -600 gives 65536 *
// 10^-0.3, about 32846, roughly half.
int32_t AttenuationToGain(int32_t hundredthsDb) {
    if (hundredthsDb <= kAudioVolumeSilent) return 0;
    if (hundredthsDb >= 0) return 65536;
    return int32_t(std::lround(65536.0 * std::pow(10.0, hundredthsDb / 2000.0)));
}

namespace {

// Reads one frame as two values on a 16-bit scale; a mono frame gives the same sample to both
// sides because Channels - 1 is 0.
template <int Bits, int Channels>
inline void FetchFrame(const uint8_t* data, uint32_t frame, int32_t& left, int32_t& right) {
    constexpr int kBytes = Bits / 8 * Channels;
    const uint8_t* p = data + size_t(frame) * kBytes;
    if constexpr (Bits == 16) {
        int16_t s[Channels];
        std::memcpy(s, p, sizeof(s));
        left = s[0];
        right = s[Channels - 1];
    } else {
        // Unsigned 8-bit samples centre on 128 and are scaled by 256: 0x80 gives 0 and 255 gives
        // 32512.
        left = (int32_t(p[0]) - 128) * 256;
        right = (int32_t(p[Channels - 1]) - 128) * 256;
    }
}

// Adds the voice's next frames into the accumulator. Positions advance by `step` source
// frames per output frame; fractional positions interpolate linearly towards the next frame
// (across the end for a looping buffer, so a loop joins without a gap).
template <int Bits, int Channels>
void MixVoice(Voice& voice, int32_t* acc, uint32_t frames, uint64_t step, int32_t gainLeft,
              int32_t gainRight) {
    const uint8_t* data = voice.data.data();
    const uint32_t count = voice.frames;
    // The frame count in the same 32.32 form, so the end test below is exact.
    const uint64_t end = uint64_t(count) << 32;
    uint64_t position = voice.position;
    for (uint32_t i = 0; i < frames; ++i) {
        const uint32_t index = uint32_t(position >> 32);
        int32_t left, right;
        FetchFrame<Bits, Channels>(data, index, left, right);
        // Only the top 16 bits of the fraction are kept so the blend fits in 64 bits; a fraction
        // of 0.25 gives 16384 and moves a quarter of the way to the next frame.
        const int64_t frac = int64_t(uint32_t(position) >> 16);
        if (frac != 0) {
            uint32_t next = index + 1;
            // Past the last frame a looping voice blends towards frame 0, a one-shot voice towards
            // itself, which leaves the sample unchanged.
            if (next >= count) next = voice.looping ? 0 : index;
            int32_t nextLeft, nextRight;
            FetchFrame<Bits, Channels>(data, next, nextLeft, nextRight);
            left += int32_t((int64_t(nextLeft - left) * frac) >> 16);
            right += int32_t((int64_t(nextRight - right) * frac) >> 16);
        }
        // Gains are 16.16, so the shift returns the product to the sample scale; sums are clipped
        // only in Render.
        acc[2 * i] += (left * gainLeft) >> 16;
        acc[2 * i + 1] += (right * gainRight) >> 16;
        position += step;
        // A one-shot voice at its end stops, rewinds to 0 and adds nothing to the rest of this
        // call; a looping one wraps by the remainder, keeping its fraction.
        if (position >= end) {
            if (!voice.looping) {
                voice.playing = false;
                position = 0;
                break;
            }
            position %= end;
        }
    }
    voice.position = position;
}

using MixFunction = void (*)(Voice&, int32_t*, uint32_t, uint64_t, int32_t, int32_t);

// Anything but 16 bits is mixed as 8 and anything but two channels as mono, which covers every
// format IsPlayablePcm admits.
MixFunction ChooseMix(const WaveFormat& format) {
    const bool stereo = format.channels == 2;
    if (format.bitsPerSample == 16) return stereo ? MixVoice<16, 2> : MixVoice<16, 1>;
    return stereo ? MixVoice<8, 2> : MixVoice<8, 1>;
}

// Step is source frames per output frame in 32.32: 22050 Hz into 44100 Hz output gives 2^31, half
// a frame each. Pan only lowers one side: pan 3000 subtracts 3000 from the left and nothing from
// the right. masterVolume may already include the speech duck.
void MixOne(Voice& voice, int32_t* acc, uint32_t frames, uint32_t outputRate,
            int32_t masterVolume) {
    const uint32_t rate = voice.frequency ? voice.frequency : voice.format.samplesPerSec;
    const uint64_t step = (uint64_t(rate) << 32) / outputRate;
    const int32_t base = voice.volume + masterVolume;
    const int32_t gainLeft = AttenuationToGain(base - std::max(voice.pan, 0));
    const int32_t gainRight = AttenuationToGain(base - std::max(-voice.pan, 0));
    ChooseMix(voice.format)(voice, acc, frames, step, gainLeft, gainRight);
}

// A secondary buffer: its voice lives in the mixer's list while the buffer exists.
class MixerBuffer final : public AudioBuffer {
public:
    // Listing the voice under the mutex makes it part of the next Render; the held core keeps this
    // working after the AudioMixer is gone.
    MixerBuffer(std::shared_ptr<MixerCore> core, std::unique_ptr<Voice> voice)
        : m_Core(std::move(core)), m_Voice(std::move(voice)) {
        std::lock_guard lock(m_Core->mutex);
        m_Core->voices.push_back(m_Voice.get());
    }

    // Unlisting under the mutex before m_Voice is freed keeps Render from walking a destroyed
    // voice.
    ~MixerBuffer() override {
        std::lock_guard lock(m_Core->mutex);
        std::erase(m_Core->voices, m_Voice.get());
    }

    bool SetFormat(const WaveFormat&) override { return false; }

    bool GetFormat(WaveFormat& format) override {
        std::lock_guard lock(m_Core->mutex);
        format = m_Voice->format;
        return true;
    }

    // The data is sized once in CreateBuffer and never resized, so no lock is needed.
    uint32_t GetSize() override { return uint32_t(m_Voice->data.size()); }

    bool SetVolume(int32_t volume) override {
        if (volume < kAudioVolumeSilent || volume > kAudioVolumeFull) return false;
        std::lock_guard lock(m_Core->mutex);
        m_Voice->volume = volume;
        return true;
    }

    bool GetVolume(int32_t& volume) override {
        std::lock_guard lock(m_Core->mutex);
        volume = m_Voice->volume;
        return true;
    }

    // Caps are fixed at creation, so they are checked without the lock; a buffer made without
    // kAudioCapsPan refuses both reading and setting pan.
    bool SetPan(int32_t pan) override {
        if (!(m_Voice->caps & kAudioCapsPan) || pan < kAudioPanLeft || pan > kAudioPanRight)
            return false;
        std::lock_guard lock(m_Core->mutex);
        m_Voice->pan = pan;
        return true;
    }

    bool GetPan(int32_t& pan) override {
        if (!(m_Voice->caps & kAudioCapsPan)) return false;
        std::lock_guard lock(m_Core->mutex);
        pan = m_Voice->pan;
        return true;
    }

    // 0 is accepted: MixOne then falls back to the format's samplesPerSec.
    bool SetFrequency(uint32_t frequency) override {
        if (!(m_Voice->caps & kAudioCapsFrequency)) return false;
        if (frequency != 0 && (frequency < kAudioFrequencyMin || frequency > kAudioFrequencyMax))
            return false;
        std::lock_guard lock(m_Core->mutex);
        m_Voice->frequency = frequency;
        return true;
    }

    bool GetFrequency(uint32_t& frequency) override {
        if (!(m_Voice->caps & kAudioCapsFrequency)) return false;
        std::lock_guard lock(m_Core->mutex);
        frequency = m_Voice->frequency ? m_Voice->frequency : m_Voice->format.samplesPerSec;
        return true;
    }

    // The offset is rounded down to a whole frame and the fraction cleared: with blockAlign 4,
    // 1003 becomes frame 250, byte 1000.
    bool SetCurrentPosition(uint32_t playBytes) override {
        if (playBytes >= m_Voice->data.size()) return false;
        std::lock_guard lock(m_Core->mutex);
        m_Voice->position = uint64_t(playBytes / m_Voice->format.blockAlign) << 32;
        return true;
    }

    bool GetCurrentPosition(uint32_t* play, uint32_t* write) override {
        std::lock_guard lock(m_Core->mutex);
        const Voice& voice = *m_Voice;
        // Counts whole frames only, so the write cursor wraps before any trailing partial frame.
        const uint32_t size = voice.frames * voice.format.blockAlign;
        const uint32_t playBytes = uint32_t(voice.position >> 32) * voice.format.blockAlign;
        if (play) *play = playBytes;
        // In a 4000-byte buffer with play at 3000 and a 1764-byte lead, the write cursor wraps to
        // 764.
        if (write) *write = voice.playing ? (playBytes + voice.leadBytes) % size : playBytes;
        return true;
    }

    // Keeps the cursor, so Play after Stop resumes where the voice paused; a lost voice refuses to
    // start.
    AudioResult Play(bool looping) override {
        std::lock_guard lock(m_Core->mutex);
        if (m_Voice->lost) return AudioResult::Lost;
        m_Voice->looping = looping;
        m_Voice->playing = true;
        return AudioResult::Ok;
    }

    bool Stop() override {
        std::lock_guard lock(m_Core->mutex);
        m_Voice->playing = false;
        return true;
    }

    // Checks that need no lock come first; a region may not be larger than the whole buffer.
    AudioResult Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* size1, void** part2,
                     uint32_t* size2) override {
        const uint32_t size = uint32_t(m_Voice->data.size());
        if (!part1 || !size1 || offset >= size || bytes == 0 || bytes > size)
            return AudioResult::Failed;
        std::lock_guard lock(m_Core->mutex);
        Voice& voice = *m_Voice;
        if (voice.lost) return AudioResult::Lost;
        if (voice.locked) return AudioResult::Failed;
        // Splits at the buffer's end: size 1000, offset 900, bytes 300 gives first 100 and second
        // 200, taken from the start.
        const uint32_t first = std::min(bytes, size - offset);
        const uint32_t second = bytes - first;
        // Without a second part a caller can only lock a region that does not wrap.
        if (second && (!part2 || !size2)) return AudioResult::Failed;
        // The staging copy starts as the current bytes, so parts the caller leaves alone are
        // stored back unchanged.
        voice.staging.resize(bytes);
        std::memcpy(voice.staging.data(), voice.data.data() + offset, first);
        std::memcpy(voice.staging.data() + first, voice.data.data(), second);
        voice.locked = true;
        voice.lockOffset = offset;
        voice.lockBytes = bytes;
        *part1 = voice.staging.data();
        *size1 = first;
        if (part2) *part2 = second ? voice.staging.data() + first : nullptr;
        if (size2) *size2 = second;
        return AudioResult::Ok;
    }

    // Takes back only the staging pointer Lock handed out, and no more bytes than were locked.
    bool Unlock(void* part1, uint32_t size1, void* part2, uint32_t size2) override {
        std::lock_guard lock(m_Core->mutex);
        Voice& voice = *m_Voice;
        if (!voice.locked || part1 != voice.staging.data() || size1 + size2 > voice.lockBytes)
            return false;
        // Cleared before the lost check so a Lock after Restore can succeed.
        voice.locked = false;
        if (voice.lost) return true;  // the memory went away meanwhile: nothing to store
        const uint32_t size = uint32_t(voice.data.size());
        const uint32_t first = std::min(size1, size - voice.lockOffset);
        std::memcpy(voice.data.data() + voice.lockOffset, voice.staging.data(), first);
        if (size2) std::memcpy(voice.data.data(), voice.staging.data() + first, size2);
        return true;
    }

    // Looping is reported only while playing; a lost voice still reports its playing bits beside
    // kAudioStatusLost.
    AudioResult GetStatus(uint32_t& status) override {
        std::lock_guard lock(m_Core->mutex);
        status = 0;
        if (m_Voice->playing) status |= kAudioStatusPlaying;
        if (m_Voice->playing && m_Voice->looping) status |= kAudioStatusLooping;
        if (m_Voice->lost) {
            status |= kAudioStatusLost;
            return AudioResult::Lost;
        }
        return AudioResult::Ok;
    }

    // Refills with silence and clears lost but keeps playing, looping and the cursor, so a voice
    // left playing is heard again from its old position; a voice that is not lost is untouched.
    AudioResult Restore() override {
        std::lock_guard lock(m_Core->mutex);
        if (m_Voice->lost) {
            std::fill(m_Voice->data.begin(), m_Voice->data.end(), SilenceByte(m_Voice->format));
            m_Voice->lost = false;
        }
        return AudioResult::Ok;
    }

    // Render skips a lost voice, so its cursor stands still until Restore.
    void MarkLost() override {
        std::lock_guard lock(m_Core->mutex);
        m_Voice->lost = true;
    }

private:
    std::shared_ptr<MixerCore> m_Core;
    std::unique_ptr<Voice> m_Voice;
};

// The primary buffer: the output format asked for and the master volume.
class PrimaryBuffer final : public AudioBuffer {
public:
    // Holds no samples: it edits the core's primary format and master volume, and its other calls
    // give fixed answers.
    explicit PrimaryBuffer(std::shared_ptr<MixerCore> core) : m_Core(std::move(core)) {}

    // Stored for GetFormat only; Render keeps producing stereo 16-bit at the rate fixed in the
    // constructor.
    bool SetFormat(const WaveFormat& format) override {
        if (!IsPlayablePcm(format)) return false;
        std::lock_guard lock(m_Core->mutex);
        m_Core->primaryFormat = format;
        return true;
    }
    bool GetFormat(WaveFormat& format) override {
        std::lock_guard lock(m_Core->mutex);
        format = m_Core->primaryFormat;
        return true;
    }
    uint32_t GetSize() override { return 0; }
    bool SetVolume(int32_t volume) override {
        if (volume < kAudioVolumeSilent || volume > kAudioVolumeFull) return false;
        std::lock_guard lock(m_Core->mutex);
        m_Core->masterVolume = volume;
        return true;
    }
    bool GetVolume(int32_t& volume) override {
        std::lock_guard lock(m_Core->mutex);
        volume = m_Core->masterVolume;
        return true;
    }
    bool SetPan(int32_t) override { return false; }
    bool GetPan(int32_t&) override { return false; }
    bool SetFrequency(uint32_t) override { return false; }
    bool GetFrequency(uint32_t&) override { return false; }
    bool SetCurrentPosition(uint32_t) override { return false; }
    bool GetCurrentPosition(uint32_t*, uint32_t*) override { return false; }
    AudioResult Play(bool) override { return AudioResult::Ok; }
    bool Stop() override { return true; }
    AudioResult Lock(uint32_t, uint32_t, void**, uint32_t*, void**, uint32_t*) override {
        return AudioResult::Failed;
    }
    bool Unlock(void*, uint32_t, void*, uint32_t) override { return false; }
    // Always playing and looping, as the output never stops.
    AudioResult GetStatus(uint32_t& status) override {
        status = kAudioStatusPlaying | kAudioStatusLooping;
        return AudioResult::Ok;
    }
    AudioResult Restore() override { return AudioResult::Ok; }
    void MarkLost() override {}

private:
    std::shared_ptr<MixerCore> m_Core;
};

}  // namespace

// The clamp keeps outputRate non-zero, which MixOne divides by; 0 becomes 100. The primary format
// starts as stereo 16-bit at that rate, 4 bytes per frame.
AudioMixer::AudioMixer(uint32_t outputRate) : m_Core(std::make_shared<MixerCore>()) {
    m_Core->outputRate = std::clamp(outputRate, kAudioFrequencyMin, kAudioFrequencyMax);
    WaveFormat& primary = m_Core->primaryFormat;
    primary.formatTag = kWaveFormatPcm;
    primary.channels = kOutputChannels;
    primary.samplesPerSec = m_Core->outputRate;
    primary.bitsPerSample = 16;
    primary.blockAlign = 4;
    primary.avgBytesPerSec = m_Core->outputRate * 4;
}

AudioMixer::~AudioMixer() = default;

uint32_t AudioMixer::OutputRate() const {
    return m_Core->outputRate;
}

// Speech is checked first so every buffer can be ducked: with master -500, buffers mix at -1700
// and speech at -500. Stopped, lost or empty voices are skipped and their cursors stay put.
void AudioMixer::Render(int16_t* out, uint32_t frames) {
    std::lock_guard lock(m_Core->mutex);
    std::vector<int32_t>& acc = m_Core->accumulator;
    acc.assign(size_t(frames) * kOutputChannels, 0);
    Voice& speech = m_Core->speech;
    const bool speaking = speech.playing && speech.frames > 0;
    const int32_t others = m_Core->masterVolume + (speaking ? kSpeechDuck : 0);
    for (Voice* voice : m_Core->voices) {
        if (voice->playing && !voice->lost && voice->frames > 0)
            MixOne(*voice, acc.data(), frames, m_Core->outputRate, others);
    }
    if (speaking) MixOne(speech, acc.data(), frames, m_Core->outputRate, m_Core->masterVolume);
    // Sums past 16 bits are clipped, not wrapped: 40000 becomes 32767.
    for (size_t i = 0; i < acc.size(); ++i) out[i] = int16_t(std::clamp(acc[i], -32768, 32767));
}

// An unplayable rate or no samples stops current speech; otherwise the new samples replace the old
// ones from their start.
void AudioMixer::Speak(std::vector<int16_t> samples, uint32_t rate, int32_t volume) {
    WaveFormat format{kWaveFormatPcm, 1, rate, rate * 2, 2, 16, 0};
    if (!IsPlayablePcm(format) || samples.empty()) {
        StopSpeaking();
        return;
    }
    std::vector<uint8_t> data(samples.size() * 2);
    // The copy is made before taking the mutex, so Render waits only for the swap.
    std::memcpy(data.data(), samples.data(), data.size());
    std::lock_guard lock(m_Core->mutex);
    Voice& speech = m_Core->speech;
    speech.format = format;
    speech.data = std::move(data);
    speech.frames = uint32_t(samples.size());
    speech.volume = std::clamp(volume, kAudioVolumeSilent, kAudioVolumeFull);
    speech.position = 0;
    speech.playing = true;
}

void AudioMixer::StopSpeaking() {
    std::lock_guard lock(m_Core->mutex);
    m_Core->speech.playing = false;
}

// Turns false after StopSpeaking or once MixVoice reaches the end of the one-shot speech.
bool AudioMixer::IsSpeaking() const {
    std::lock_guard lock(m_Core->mutex);
    return m_Core->speech.playing;
}

// Unplayable formats and sizes outside 4..0x0FFFFFFF bytes give a warning and null.
std::unique_ptr<AudioBuffer> AudioMixer::CreateBuffer(const WaveFormat& format, uint32_t bytes,
                                                      uint32_t caps) {
    if (!IsPlayablePcm(format)) {
        KLOG_WARN("unplayable format (tag %u, %u ch, %u Hz, %u bits)", format.formatTag,
                  format.channels, format.samplesPerSec, format.bitsPerSample);
        return nullptr;
    }
    if (bytes < kAudioBufferMinBytes || bytes > kAudioBufferMaxBytes) {
        KLOG_WARN("size %u out of range", bytes);
        return nullptr;
    }
    auto voice = std::make_unique<Voice>();
    voice->format = format;
    // Recomputed from rate and block align, so the caller's value is not kept.
    voice->format.avgBytesPerSec = format.samplesPerSec * format.blockAlign;
    voice->caps = caps;
    voice->data.assign(bytes, SilenceByte(format));
    voice->frames = bytes / format.blockAlign;
    // Ten milliseconds of frames, at least one: 44100 Hz stereo 16-bit gives 441 frames, 1764
    // bytes; 100 Hz gives 1 frame.
    voice->leadBytes =
        std::max<uint32_t>(1, format.samplesPerSec * kWriteLeadMs / 1000) * format.blockAlign;
    return std::make_unique<MixerBuffer>(m_Core, std::move(voice));
}

std::unique_ptr<AudioBuffer> AudioMixer::CreatePrimaryBuffer() {
    return std::make_unique<PrimaryBuffer>(m_Core);
}

// Only listed voices are marked, so speech keeps playing; each buffer answers Lost until its own
// Restore.
void AudioMixer::MarkAllLost() {
    std::lock_guard lock(m_Core->mutex);
    for (Voice* voice : m_Core->voices) voice->lost = true;
}

}  // namespace platform
