// Sound jobs: effects from sox recipes, music from our note data through fluidsynth, voices
// through espeak-ng's Japanese voice; all encoded to Ogg Vorbis here.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "audio_codec.h"
#include "demo_build.h"
#include "music.h"
#include "process.h"

namespace fs = std::filesystem;

namespace {

// A fixed sound font path, passed to fluidsynth for every track.
constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr uint32_t kMusicRate = 44100;

// The split is on whitespace only, with no quoting, so no single recipe argument can contain a
// space.
std::vector<std::string> SplitWords(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// A missing file means the outside tool wrote nothing.
bool ReadWavFile(const std::string& path, SPcm& pcm, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "no output from the tool";
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return ParseWav(bytes, pcm, why);
}

}  // namespace

// The Ogg serial number is a hash of the game name, so each file gets the same serial on every
// run.
bool CDemoBuild::_EncodeWavFile(const std::string& name, const std::string& wavPath,
                                float quality) {
    SPcm pcm;
    std::string why;
    if (!ReadWavFile(wavPath, pcm, why)) return _Error(name + ": " + why);
    std::vector<uint8_t> ogg;
    if (!EncodeOggVorbis(pcm, quality, DemoNameHash(name), ogg, why))
        return _Error(name + ": " + why);
    return _Write(name, ogg);
}

bool CDemoBuild::_MakeEffect(const std::string& name, const std::string& recipe) {
    const std::string wav = _WorkFile(name) + ".wav";
    // -R: sox's random numbers (noise, dither) repeat on every run.
    std::vector<std::string> argv = {"sox", "-R", "-n", "-r", "44100", "-c", "1", "-b", "16", wav};
    for (const std::string& w : SplitWords(recipe)) argv.push_back(w);
    std::string output;
    if (!RunProgram(argv, output)) return _Error(name + ": sox failed: " + output);
    // Effects are encoded at quality 0.4, music at 0.1 and voices at 0.0.
    return _EncodeWavFile(name, wav, 0.4f);
}

bool CDemoBuild::_MakeMusic(const std::string& name, const std::string& notes) {
    std::string text, why;
    if (!_ReadSource("story/music/" + notes + ".txt", text)) return false;
    SSong song;
    if (!BuildSong(text, song, why)) return _Error("story/music/" + notes + ".txt: " + why);
    const std::string midi = _WorkFile(name) + ".mid", wav = _WorkFile(name) + ".wav";
    {
        std::ofstream out(midi, std::ios::binary);
        out.write(reinterpret_cast<const char*>(song.midi.data()),
                  static_cast<std::streamsize>(song.midi.size()));
    }
    // Fixed rate, no reverb or chorus, one thread: the same samples on every run.
    const std::vector<std::string> argv = {"fluidsynth", "-n",
                                           "-i",         "-q",
                                           "-R",         "0",
                                           "-C",         "0",
                                           "-g",         "0.5",
                                           "-r",         std::to_string(kMusicRate),
                                           "-o",         "synth.cpu-cores=1",
                                           "-T",         "wav",
                                           "-O",         "s16",
                                           "-F",         wav,
                                           kSoundFont,   midi};
    std::string output;
    if (!RunProgram(argv, output)) return _Error(name + ": fluidsynth failed: " + output);
    SPcm pcm;
    if (!ReadWavFile(wav, pcm, why)) return _Error(name + ": " + why);
    // Cut to whole bars so that the loop comes round on the beat.
    const size_t frames = static_cast<size_t>(song.lengthSeconds * pcm.rate);
    if (pcm.samples.size() > frames * pcm.channels) pcm.samples.resize(frames * pcm.channels);
    std::vector<uint8_t> ogg;
    if (!EncodeOggVorbis(pcm, 0.1f, DemoNameHash(name), ogg, why)) return _Error(name + ": " + why);
    return _Write(name, ogg);
}

bool CDemoBuild::_MakeVoice(const SVoiceLine& line) {
    const auto style = m_VoiceStyles.find(line.speaker);
    // These defaults match the ones in _PlanAssets and apply to speakers with no voice row.
    std::string pitch = "50", speed = "160";
    if (style != m_VoiceStyles.end()) {
        std::istringstream in(style->second);
        in >> pitch >> speed;
    }
    const std::string wav = _WorkFile(line.file) + ".wav";
    // "--" ends the options, so a reading that starts with '-' is still spoken as text.
    const std::vector<std::string> argv = {"espeak-ng", "-v", "ja", "-p", pitch,       "-s",
                                           speed,       "-w", wav,  "--", line.reading};
    std::string output;
    if (!RunProgram(argv, output)) return _Error(line.file + ": espeak-ng failed: " + output);
    return _EncodeWavFile(line.file, wav, 0.0f);
}
