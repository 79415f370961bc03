// The scene command set: what each kind of a scene script does to the message window, the
// stage's layers and channels, the screen and the current-play store.
#include <iterator>

#include "platform/log.h"
#include "script/adv_command.h"
#include "script/adv_command_control.h"
#include "script/adv_jump.h"
#include "script/adv_play_context.h"
#include "script/adv_stage.h"
#include "script/adv_translator_set.h"
#include "script/play_variables.h"
#include "script/variable_store.h"

namespace {

using Context = IAdvPlayContext;
using Command = CAdvCommand;

// The fade-out time EndScene applies to every channel.
constexpr int32_t kEndSceneFadeMs = 300;
constexpr int kFlashKind = -1;
constexpr int kFlashFrames = 3;
// Already in frames: it goes to SetWaitFrames without passing through Frames.
constexpr int32_t kFlashWait = 7;
// The transition kind that loads the rule named by str[0] before it starts.
constexpr int kRuleTransition = 2;

int32_t Config(Context& c, int index) {
    return c.GetConfigStore().Int(index);
}

// Frames for a time in ms at the game's frame rate; a negative time counts as 0.
int32_t Frames(Context& c, int32_t ms) {
    if (ms <= 0) return 0;
    // The 64-bit product keeps fps times ms from overflowing. The result rounds down: at 60 fps,
    // 500 ms gives 60*500/1000 = 30 frames, and 10 ms gives 0.
    return int32_t(int64_t(c.GetFps()) * ms / 1000);
}

// Channel numbers: num[0] names channel 0..9 of the music or the sound-effect group; any
// other number names no channel (the stage refuses -1 with a log line).
int MusicChannel(const Command& cmd) {
    return cmd.num[0] >= 0 && cmd.num[0] < IAdvStageSound::kGroupSize ? cmd.num[0] : -1;
}
int SoundChannel(const Command& cmd) {
    const int channel = MusicChannel(cmd);
    // The sound-effect group starts at kSoundBase, so num[0] = 2 names kSoundBase + 2. -1 passes
    // through unchanged, so a bad number does not land on a channel below the group.
    return channel < 0 ? -1 : IAdvStageSound::kSoundBase + channel;
}

// num[1] > 0 fades out over num[1] ms; otherwise stops and unloads.
void StopChannel(Context& c, int channel, int32_t fadeMs) {
    if (fadeMs > 0) {
        c.GetSound().FadeOut(channel, fadeMs);
    } else {
        c.GetSound().Stop(channel);
        // Only the no-fade branch also unloads the channel; the fading branch calls FadeOut alone.
        c.GetSound().Unload(channel);
    }
}
void StopChannels(Context& c, int first, int count, int32_t fadeMs) {
    // Covers channels first through first + count - 1.
    for (int channel = first; channel < first + count; ++channel) StopChannel(c, channel, fadeMs);
}

void StartChannel(Context& c, int channel, const Command& cmd, int32_t times) {
    IAdvStageSound& sound = c.GetSound();
    // Layout: str[0] the file, num[1] the volume, num[2] the pan, num[3] the fade-in in ms (0 or
    // less plays at once). times is passed on as given: music passes 0, sounds pass num[4].
    sound.Load(channel, cmd.str[0]);
    sound.SetVolume(channel, cmd.num[1]);
    sound.SetPan(channel, cmd.num[2]);
    if (cmd.num[3] > 0) {
        sound.PlayFadeIn(channel, times, cmd.num[3]);
    } else {
        sound.Play(channel, times);
    }
}

void ChangeVolume(Context& c, int channel, const Command& cmd) {
    // num[1] is the target value; a positive num[2] moves to it over num[2] ms instead of at once.
    // ChangePan follows the same layout.
    if (cmd.num[2] > 0) {
        c.GetSound().FadeVolume(channel, cmd.num[1], cmd.num[2]);
    } else {
        c.GetSound().SetVolume(channel, cmd.num[1]);
    }
}
void ChangePan(Context& c, int channel, const Command& cmd) {
    if (cmd.num[2] > 0) {
        c.GetSound().FadePan(channel, cmd.num[1], cmd.num[2]);
    } else {
        c.GetSound().SetPan(channel, cmd.num[1]);
    }
}

// The character position num[0] (0..2) as a layer (1..3), or -1.
int CharacterLayer(const Command& cmd) {
    // num[0] = 1 gives layer 2; num[0] = 3 gives -1, and Character and ClearCharacter then do
    // nothing.
    return cmd.num[0] >= 0 && cmd.num[0] <= 2 ? cmd.num[0] + 1 : -1;
}

int Comment(Context&, const Command&) {
    // Shared by kinds 0, 1 and 13; each one only yields.
    return kAdvStepYield;
}

int Message(Context& c, const Command& cmd) {
    c.ShowMessage(cmd.str[0], cmd.str[1]);
    // Mirrored in the current-play store, so a save records whether the window is shown.
    c.GetPlayStore().Int(play_var::kWindowShown) = 1;
    std::string voice = cmd.str[2];
    // When the voice fails to play, the backlog entry gets an empty voice instead of one that was
    // never heard.
    if (!voice.empty() &&
        !AdvPlayVoice(c.GetSound(), c.GetConfigStore(), voice, cmd.num[0], cmd.num[1])) {
        voice.clear();
    }
    c.AddBacklog(cmd.str[0], cmd.str[1], voice, cmd.num[0], cmd.num[1]);
    return kAdvStepYield;
}

int ShowWindow(Context& c, const Command&) {
    c.ShowWindow();
    c.GetPlayStore().Int(play_var::kWindowShown) = 1;
    return kAdvStepContinue;
}

int HideWindow(Context& c, const Command&) {
    c.HideWindow();
    c.GetPlayStore().Int(play_var::kWindowShown) = 0;
    return kAdvStepContinue;
}

int Background(Context& c, const Command& cmd) {
    c.GetLayers().SetLayerImage(IAdvStageLayers::kBackground, cmd.str[0]);
    // Kinds 5 and 6 both record the image as seen each time it is shown.
    c.MarkCgSeen(cmd.str[0]);
    return kAdvStepContinue;
}

int ClearBackground(Context& c, const Command&) {
    c.GetLayers().ClearLayer(IAdvStageLayers::kBackground);
    return kAdvStepContinue;
}

int Character(Context& c, const Command& cmd) {
    const int layer = CharacterLayer(cmd);
    if (layer > 0) c.GetLayers().SetLayerImage(layer, cmd.str[0]);
    return kAdvStepContinue;
}

int ClearCharacter(Context& c, const Command& cmd) {
    const int layer = CharacterLayer(cmd);
    if (layer > 0) c.GetLayers().ClearLayer(layer);
    return kAdvStepContinue;
}

int ClearCharacters(Context& c, const Command&) {
    c.GetLayers().ClearCharacters();
    return kAdvStepContinue;
}

int ClearAll(Context& c, const Command&) {
    c.GetLayers().ClearAll();
    return kAdvStepContinue;
}

int Transition(Context& c, const Command& cmd) {
    // With transitions turned off in the configuration, or while skipping, the transition runs
    // with kind 0 and no frames. The command still yields.
    if (Config(c, play_var::kTransitionsOn) == 0 || c.IsSkipping()) {
        c.GetLayers().Transition(0, 0);
        return kAdvStepYield;
    }
    // Only kRuleTransition loads a rule; num[2] goes along with the rule name.
    if (cmd.num[0] == kRuleTransition) c.LoadTransitionRule(cmd.str[0], cmd.num[2]);
    c.GetLayers().Transition(cmd.num[0], Frames(c, cmd.num[1]));
    return kAdvStepYield;
}

int PlayMusic(Context& c, const Command& cmd) {
    StartChannel(c, MusicChannel(cmd), cmd, 0);
    c.MarkMusicHeard(cmd.str[0]);
    return kAdvStepContinue;
}

int PlaySound(Context& c, const Command& cmd) {
    // Unlike music, sounds take their times from num[4].
    StartChannel(c, SoundChannel(cmd), cmd, cmd.num[4]);
    return kAdvStepContinue;
}

// The commands on one channel of the music group (15, 17, 18) and of the sound-effect group
// (20, 22, 23) differ only in how num[0] names the channel.
using ChannelOf = int (*)(const Command&);

// The channel mapping is a template parameter, so kinds 15 and 20 share one body and differ only
// in MusicChannel versus SoundChannel.
template <ChannelOf channel>
int StopOne(Context& c, const Command& cmd) {
    StopChannel(c, channel(cmd), cmd.num[1]);
    return kAdvStepContinue;
}

template <ChannelOf channel>
int Volume(Context& c, const Command& cmd) {
    ChangeVolume(c, channel(cmd), cmd);
    return kAdvStepContinue;
}

template <ChannelOf channel>
int Pan(Context& c, const Command& cmd) {
    ChangePan(c, channel(cmd), cmd);
    return kAdvStepContinue;
}

// StopAllMusic (16), StopAllSounds (21), StopAllChannels (24): channels first..first + count.
template <int first, int count>
int StopAll(Context& c, const Command& cmd) {
    // A positive num[1] fades each channel out over num[1] ms; otherwise each is stopped and
    // unloaded.
    StopChannels(c, first, count, cmd.num[1]);
    return kAdvStepContinue;
}

int Wait(Context& c, const Command& cmd) {
    // num[0] is in ms and is converted at the current frame rate; 0 or less waits 0 frames.
    c.SetWaitFrames(Frames(c, cmd.num[0]));
    return kAdvStepYield;
}

int Flash(Context& c, const Command&) {
    c.StartScreenTransition(kFlashKind, kFlashFrames);
    c.SetWaitFrames(kFlashWait);
    return kAdvStepYield;
}

int Shake(Context& c, const Command& cmd) {
    if (Config(c, play_var::kTransitionsOn) != 0) {
        // The store keeps num[0] with kShakeActive or-ed in, so a save can restore the shake. With
        // transitions off the shake is neither started nor recorded.
        c.GetPlayStore().Int(play_var::kShake) = cmd.num[0] | play_var::kShakeActive;
        c.StartShake(cmd.num[0]);
    }
    return kAdvStepYield;
}

int StopShake(Context& c, const Command&) {
    // The store's mirror is cleared together with the shake, as in EndScene.
    c.GetPlayStore().Int(play_var::kShake) = 0;
    c.StopShake();
    return kAdvStepYield;
}

int EndScene(Context& c, const Command&) {
    // The shake ends with its mirror, so that the screen and a save made now agree.
    c.GetPlayStore().Int(play_var::kShake) = 0;
    c.StopShake();
    c.ClearMessage();
    c.GetLayers().ClearAll();
    c.GetSound().FadeOutAll(kEndSceneFadeMs);
    return kAdvStepYield;
}

int ReplayJumpScene(Context& c, const Command& cmd) {
    return AdvReplayJump(c, c.GetSceneControl(), cmd);
}

// Maps each command kind to its handler for this set. Kinds 30 to 37 have no entry here.
const SAdvCommandEntry kSceneCommands[] = {
    {0, Comment},
    {1, Comment},
    {2, Message},
    {3, ShowWindow},
    {4, HideWindow},
    {5, Background},
    {6, Background},
    {7, ClearBackground},
    {8, Character},
    {9, ClearCharacter},
    {10, ClearCharacters},
    {11, ClearAll},
    {12, Transition},
    {13, Comment},  // Pause
    {14, PlayMusic},
    {15, StopOne<MusicChannel>},
    {16, StopAll<IAdvStageSound::kMusicBase, IAdvStageSound::kGroupSize>},
    {17, Volume<MusicChannel>},
    {18, Pan<MusicChannel>},
    {19, PlaySound},
    {20, StopOne<SoundChannel>},
    {21, StopAll<IAdvStageSound::kSoundBase, IAdvStageSound::kGroupSize>},
    {22, Volume<SoundChannel>},
    {23, Pan<SoundChannel>},
    {24, StopAll<0, IAdvStageSound::kChannelCount>},
    {25, Wait},
    {26, Flash},
    {27, Shake},
    {28, StopShake},
    {29, EndScene},
    {38, ReplayJumpScene},
};

}  // namespace

// Hands the table and its entry count to CAdvTranslatorSet under kSceneSet.
CSceneTranslatorFactory::CSceneTranslatorFactory(IAdvPlayContext* context)
    : CAdvTranslatorSet(context, kSceneSet, kSceneCommands, std::size(kSceneCommands)) {}
