/*
 * Runs scene and flow commands through their translators inside a fake play context, then checks
 * the calls they log, the value they return and the store slots they leave behind. Cmd builds a
 * command record and RunOne asks a factory for the translator of that command's kind. RunCases
 * gives every table row a fresh context, applies its setUp, runs the command through the scene or
 * the flow factory, then compares the result and the log and runs the row's check. The last tests
 * parse whole scripts in text form into a command controller and execute them, so jumps,
 * conditions and replay branches are followed across several commands.
 */
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "script_text.h"
#include "unit/script/play_context_fake.h"

namespace {

using translator_test::FakePlayContext;
using translator_test::FakeToolLink;

// Copies nums into num[0], num[1] and so on, and strs into str in the same way, leaving later
// slots at their defaults; the lists must not outgrow those arrays. Rows that assert on the logged
// or recorded id pass their own; the rest get 7.
CAdvCommand Cmd(int32_t kind, std::initializer_list<int32_t> nums = {},
                std::initializer_list<const char*> strs = {}, uint32_t id = 7) {
    CAdvCommand cmd;
    cmd.id = id;
    cmd.kind = kind;
    int i = 0;
    for (int32_t n : nums) cmd.num[i++] = n;
    i = 0;
    for (const char* s : strs) cmd.str[i++] = s;
    return cmd;
}

// Runs one command through its set's translator; -1 when the set has none for its kind.
int RunOne(FakePlayContext& c, IAdvTranslatorFactory& factory, const CAdvCommand& cmd) {
    // A null translator means the kind belongs to the other set, which lets rows assert that a
    // flow kind given to the scene set, or the reverse, is not run at all.
    IAdvTranslator* translator = factory.Create(cmd.kind);
    return translator ? translator->Execute(cmd) : -1;
}

// One table row. what labels each failure; setUp, when set, adjusts the fresh context before the
// run; calls is the expected log with entries joined by "; "; result is the expected return;
// check, when set, inspects the stores afterwards.
struct Case {
    const char* what;
    CAdvCommand cmd;
    std::function<void(FakePlayContext&)> setUp;
    const char* calls;
    int result;
    std::function<void(FakePlayContext&)> check;
};

// No tool link is set here, so the log holds only the command's own calls and none of the
// SceneCommand or FlowCommand reports that the prologue test expects.
void RunCases(const std::vector<Case>& cases, bool sceneSet) {
    for (const Case& c : cases) {
        FakePlayContext context;
        if (c.setUp) c.setUp(context);
        // The cast gives both branches of the conditional the same base reference type, because
        // the two factories are different classes.
        IAdvTranslatorFactory& factory =
            sceneSet ? static_cast<IAdvTranslatorFactory&>(context.m_SceneFactory)
                     : context.m_FlowFactory;
        EXPECT_EQ(RunOne(context, factory, c.cmd), c.result) << c.what;
        // Take hands back only what was logged since the previous take, so each comparison covers
        // just this command.
        EXPECT_EQ(context.m_Log.Take(), c.calls) << c.what;
        if (c.check) c.check(context);
    }
}

// Captures by copy so the returned check can run after this call has returned; failures print the
// slot as L(index).
auto PlayInt(int index, int32_t value) {
    return
        [=](FakePlayContext& c) { EXPECT_EQ(c.m_Play.Int(index), value) << "L(" << index << ")"; };
}

// Play slot 159 follows the message window: a message or ShowWindow sets it to 1 and HideWindow
// sets it to 0. Shake stores 0x10000 plus its strength in play slot 109 (strength 2 gives
// 0x10002), and StopShake or the end of a scene puts 0 back. With config slot 1 at 0 a shake makes
// no call and leaves the slot at 0. A voice takes its master volume from config slot 9 (100 with
// the fake's defaults), and a voice that fails to load leaves its file out of the backlog entry.
TEST(SceneCommands, EachKindActsOnTheStageWindowAndStores) {
    // Times in milliseconds become frames at 60 a second: 500 ms gives Transition 1 30, 1000 ms
    // gives 60 and a negative time gives 0. With config slot 1 at 0, or while skipping, a
    // transition is sent as type 0 over 0 frames. Music uses channels 0 to 9, so channel 12 is
    // sent as -1; sound index n plays on channel n + 10 (2 gives 12, 9 gives 19) and a voice plays
    // on 20. Character position 1 uses layer 2, position 0 uses layer 1, and position 3 draws
    // nothing. Kind 99 runs as a comment here.
    const std::vector<Case> cases = {
        {"comment", Cmd(0), nullptr, "", 1, nullptr},
        {"message with a voice of speaker group 0",
         Cmd(2, {80, -10}, {"Aya", "Hi", "voice\\atu_01.ogg"}),
         [](FakePlayContext& c) { c.m_Config.Int(9) = 50; },
         "ShowMessage Aya|Hi; SetVoiceMaster 50; Load 20 voice\\atu_01.ogg; SetVolume 20 80; "
         "SetPan 20 -10; Play 20 1; AddBacklog Aya|Hi|voice\\atu_01.ogg 80 -10",
         1, PlayInt(159, 1)},
        {"message whose voice cannot load", Cmd(2, {80, 0}, {"Aya", "Hi", "v.ogg"}),
         [](FakePlayContext& c) { c.m_Sound.m_LoadWorks = false; },
         "ShowMessage Aya|Hi; SetVoiceMaster 100; Load 20 v.ogg; AddBacklog Aya|Hi| 80 0", 1,
         nullptr},
        {"message without a voice", Cmd(2, {}, {"", "text"}), nullptr,
         "ShowMessage |text; AddBacklog |text| 0 0", 1, nullptr},
        {"show window", Cmd(3), nullptr, "ShowWindow", 2, PlayInt(159, 1)},
        {"hide window", Cmd(4), [](FakePlayContext& c) { c.m_Play.Int(159) = 1; }, "HideWindow", 2,
         PlayInt(159, 0)},
        {"background", Cmd(6, {}, {"bg\\a.bmp"}), nullptr,
         "SetLayerImage 0 bg\\a.bmp; MarkCgSeen bg\\a.bmp", 2, nullptr},
        {"clear background", Cmd(7), nullptr, "ClearLayer 0", 2, nullptr},
        {"character left", Cmd(8, {1}, {"ch.bmp"}), nullptr, "SetLayerImage 2 ch.bmp", 2, nullptr},
        {"character at position 3", Cmd(8, {3}, {"ch.bmp"}), nullptr, "", 2, nullptr},
        {"clear character centre", Cmd(9, {0}), nullptr, "ClearLayer 1", 2, nullptr},
        {"clear characters", Cmd(10), nullptr, "ClearCharacters", 2, nullptr},
        {"clear all", Cmd(11), nullptr, "ClearAll", 2, nullptr},
        {"transition over 500 ms", Cmd(12, {1, 500}), nullptr, "Transition 1 30", 1, nullptr},
        {"rule transition", Cmd(12, {2, 1000, 10}, {"rule.bmp"}), nullptr,
         "LoadTransitionRule rule.bmp 10; Transition 2 60", 1, nullptr},
        {"transition with transitions off", Cmd(12, {1, 500}),
         [](FakePlayContext& c) { c.m_Config.Int(1) = 0; }, "Transition 0 0", 1, nullptr},
        {"transition while skipping", Cmd(12, {1, 500}),
         [](FakePlayContext& c) { c.m_Skipping = true; }, "Transition 0 0", 1, nullptr},
        {"transition with a negative time", Cmd(12, {1, -5}), nullptr, "Transition 1 0", 1,
         nullptr},
        {"pause", Cmd(13), nullptr, "", 1, nullptr},
        {"play music", Cmd(14, {3, 80, 5, 0}, {"bgm\\a.ogg"}), nullptr,
         "Load 3 bgm\\a.ogg; SetVolume 3 80; SetPan 3 5; Play 3 0; MarkMusicHeard bgm\\a.ogg", 2,
         nullptr},
        {"play music fading in", Cmd(14, {0, 80, 0, 500}, {"m.ogg"}), nullptr,
         "Load 0 m.ogg; SetVolume 0 80; SetPan 0 0; PlayFadeIn 0 0 500; MarkMusicHeard m.ogg", 2,
         nullptr},
        {"play music on channel 12", Cmd(14, {12, 80}, {"m.ogg"}), nullptr,
         "Load -1 m.ogg; SetVolume -1 80; SetPan -1 0; Play -1 0; MarkMusicHeard m.ogg", 2,
         nullptr},
        {"stop music", Cmd(15, {2, 0}), nullptr, "Stop 2; Unload 2", 2, nullptr},
        {"stop music fading", Cmd(15, {2, 300}), nullptr, "FadeOut 2 300", 2, nullptr},
        {"music volume", Cmd(17, {1, 50, 0}), nullptr, "SetVolume 1 50", 2, nullptr},
        {"music volume fading", Cmd(17, {1, 50, 200}), nullptr, "FadeVolume 1 50 200", 2, nullptr},
        {"music pan fading", Cmd(18, {1, -40, 200}), nullptr, "FadePan 1 -40 200", 2, nullptr},
        {"sound played three times", Cmd(19, {2, 70, 0, 0, 3}, {"se.wav"}), nullptr,
         "Load 12 se.wav; SetVolume 12 70; SetPan 12 0; Play 12 3", 2, nullptr},
        {"stop sound", Cmd(20, {0, 0}), nullptr, "Stop 10; Unload 10", 2, nullptr},
        {"sound volume", Cmd(22, {9, 30, 0}), nullptr, "SetVolume 19 30", 2, nullptr},
        {"sound pan", Cmd(23, {9, 30, 0}), nullptr, "SetPan 19 30", 2, nullptr},
        {"wait a second", Cmd(25, {1000}), nullptr, "SetWaitFrames 60", 1, nullptr},
        {"flash", Cmd(26), nullptr, "StartScreenTransition -1 3; SetWaitFrames 7", 1, nullptr},
        {"shake", Cmd(27, {2}), nullptr, "StartShake 2", 1, PlayInt(109, 0x10002)},
        {"shake with effects off", Cmd(27, {2}), [](FakePlayContext& c) { c.m_Config.Int(1) = 0; },
         "", 1, PlayInt(109, 0)},
        {"stop shake", Cmd(28), [](FakePlayContext& c) { c.m_Play.Int(109) = 0x10001; },
         "StopShake", 1, PlayInt(109, 0)},
        {"end scene", Cmd(29), [](FakePlayContext& c) { c.m_Play.Int(109) = 0x10001; },
         "StopShake; ClearMessage; ClearAll; FadeOutAll 300", 1, PlayInt(109, 0)},
        {"replay jump outside replay", Cmd(38), nullptr, "", 2, nullptr},
        {"a flow kind is skipped", Cmd(33, {}, {"a"}), nullptr, "", -1, nullptr},
        {"kind 99 runs as a comment", Cmd(99), nullptr, "", 1, nullptr},
    };
    // true selects the scene factory.
    RunCases(cases, true);
}

// Kind 16 fades music channels 0 to 9, kind 21 fades sound channels 10 to 19, and kind 24 fades
// all 30 channels from 0 to 29, each over the time in num[1].
TEST(SceneCommands, StopAllFamiliesCoverTheirChannels) {
    struct Group {
        int32_t kind;
        int first, count;
    };
    for (const Group& g : {Group{16, 0, 10}, Group{21, 10, 10}, Group{24, 0, 30}}) {
        FakePlayContext context;
        // num[1] is the fade time, 250 ms; num[0] is left at 0.
        EXPECT_EQ(RunOne(context, context.m_SceneFactory, Cmd(g.kind, {0, 250})), 2);
        std::string expected;
        for (int ch = g.first; ch < g.first + g.count; ++ch)
            expected += (expected.empty() ? "" : "; ") + ("FadeOut " + std::to_string(ch)) + " 250";
        EXPECT_EQ(context.m_Log.Take(), expected) << g.kind;
    }
}

// With a tool link set, each scene command is first reported to the link as "SceneCommand id" and
// its id goes into the read record. An armed replay end is compared against the kind and texts of
// later commands: a match logs ReplayEndReached before the command's own calls, and the command
// still runs with its own numbers.
TEST(SceneCommands, PrologueReportsMarksReadAndSpotsTheReplayEnd) {
    FakePlayContext context;
    // The link writes into the same log, so its reports are interleaved in order with the
    // command's calls.
    FakeToolLink link(context.m_Log);
    context.m_Link = &link;
    context.m_ReplayEnd.Arm(Cmd(2, {1}, {"Aya", "the end"}));
    // A pause logs nothing itself, so the link's report is the only entry.
    RunOne(context, context.m_SceneFactory, Cmd(13, {}, {}, 41));
    EXPECT_EQ(context.m_Log.Take(), "SceneCommand 41");
    EXPECT_TRUE(context.m_ReadRecord.Contains(41));
    // Numbers do not count; the texts and the kind do.
    RunOne(context, context.m_SceneFactory, Cmd(2, {9}, {"Aya", "the end"}, 42));
    // The backlog shows 9 0, the numbers of command 42 itself and not those of the armed command.
    EXPECT_EQ(context.m_Log.Take(),
              "SceneCommand 42; ReplayEndReached; ShowMessage Aya|the end; AddBacklog "
              "Aya|the end| 9 0");
    RunOne(context, context.m_SceneFactory, Cmd(2, {1}, {"Aya", "other"}, 43));
    EXPECT_EQ(context.m_Log.Take().find("ReplayEndReached"), std::string::npos);
    // Flow commands report through the flow field and are not marked read.
    RunOne(context, context.m_FlowFactory, Cmd(0, {}, {}, 44));
    EXPECT_EQ(context.m_Log.Take(), "FlowCommand 44");
    EXPECT_FALSE(context.m_ReadRecord.Contains(44));
}

// Play slot 145 holds the sub scene: PlayScene sets 1, a choice 2, the day counter 4 and the image
// sequence 5. Go to flow asks for flow action 1 and call flow for action 2, both returning 3; with
// play slot 142 at 20 the call is refused with no log and result 2. SetVariable reads num as
// target kind, target index, operation, source kind and source value. Kind 0 means the global
// store, kind 1 VAR[n] in play slot 50 + n, kind 2 FLG[n] in play slot n, and source kind 3 the
// constant itself. Operations 0, 1 and 2 set, add and subtract.
TEST(FlowCommands, EachKindActsOnThePlaySceneAndStores) {
    // Kind 1 is a comment in the flow set and returns 2, while kind 99 and scene kinds get no
    // translator and give -1.
    const std::vector<Case> cases = {
        {"comment", Cmd(1), nullptr, "", 2, nullptr},
        {"play scene", Cmd(30, {}, {"scn\\a.txt"}), nullptr,
         "LoadSceneScript scn\\a.txt 1; SetSubScene 1", 1, PlayInt(145, 1)},
        {"go to flow", Cmd(31, {}, {"f.txt"}), nullptr, "SetFlowAction 1 f.txt", 3, nullptr},
        {"call flow", Cmd(32, {}, {"f.txt"}), nullptr, "SetFlowAction 2 f.txt", 3, nullptr},
        {"call flow 20 deep", Cmd(32, {}, {"f.txt"}),
         [](FakePlayContext& c) { c.m_Play.Int(142) = 20; }, "", 2, nullptr},
        {"choice", Cmd(33, {}, {"Go", "Stay"}, 12), nullptr,
         "SetSubScene 2; StartScreenTransition 1 20", 1,
         [](FakePlayContext& c) {
             // Options go to play text slots 40 and up, and their count to slot 144; slot 157
             // keeps the choice's command id.
             EXPECT_EQ(c.m_Play.Str(40), "Go");
             EXPECT_EQ(c.m_Play.Str(41), "Stay");
             EXPECT_EQ(c.m_Play.Int(144), 2);
             EXPECT_EQ(c.m_Play.Int(157), 12);
             EXPECT_EQ(c.m_Play.Int(145), 2);
         }},
        {"choice without options", Cmd(33), [](FakePlayContext& c) { c.m_Play.Int(60) = 3; }, "", 2,
         PlayInt(60, 0)},
        {"replayed choice picked once before", Cmd(33, {}, {"Go", "Stay", "Run"}, 12),
         [](FakePlayContext& c) {
             // Play slot 147 at 1 marks replay mode. Command 12 was answered "Run" once before, so
             // the choice is not shown and play slot 60 receives that option's index, 2.
             c.m_Play.Int(147) = 1;
             c.m_Choices.Add(12, "Run");
         },
         "", 2, PlayInt(60, 2)},
        {"replayed choice never picked", Cmd(33, {}, {"Go", "Stay"}, 12),
         [](FakePlayContext& c) { c.m_Play.Int(147) = 1; }, "", 2, PlayInt(60, 0)},
        {"replayed choice picked both ways", Cmd(33, {}, {"Go", "Stay"}, 12),
         [](FakePlayContext& c) {
             // With two recorded answers there is no single one to reuse, so the choice is shown
             // as in normal play.
             c.m_Play.Int(147) = 1;
             c.m_Choices.Add(12, "Go");
             c.m_Choices.Add(12, "Stay");
         },
         "SetSubScene 2; StartScreenTransition 1 20", 1, nullptr},
        {"set global", Cmd(35, {0, 5, 0, 3, 7}), nullptr, "", 2,
         [](FakePlayContext& c) { EXPECT_EQ(c.m_Global.Int(5), 7); }},
        {"add global to VAR", Cmd(35, {1, 2, 1, 0, 4}),
         [](FakePlayContext& c) {
             // VAR[2] is play slot 52 and global slot 4 holds 5: 10 + 5 = 15.
             c.m_Play.Int(52) = 10;
             c.m_Global.Int(4) = 5;
         },
         "", 2, PlayInt(52, 15)},
        {"subtract FLG from FLG", Cmd(35, {2, 3, 2, 2, 4}),
         [](FakePlayContext& c) {
             // FLG[3] - FLG[4] = 10 - 3 = 7.
             c.m_Play.Int(3) = 10;
             c.m_Play.Int(4) = 3;
         },
         "", 2, PlayInt(3, 7)},
        {"source of an unknown kind counts 0", Cmd(35, {2, 3, 0, 9, 4}),
         [](FakePlayContext& c) { c.m_Play.Int(3) = 10; }, "", 2, PlayInt(3, 0)},
        {"unknown operation changes nothing", Cmd(35, {2, 3, 5, 3, 4}),
         [](FakePlayContext& c) { c.m_Play.Int(3) = 10; }, "", 2, PlayInt(3, 10)},
        {"sums wrap around", Cmd(35, {2, 3, 1, 3, 1}),
         [](FakePlayContext& c) { c.m_Play.Int(3) = INT32_MAX; }, "", 2, PlayInt(3, INT32_MIN)},
        {"unknown target kind", Cmd(35, {7, 3, 0, 3, 4}), nullptr, "", 2, nullptr},
        {"replay point", Cmd(36, {4, 2}), nullptr, "", 2,
         [](FakePlayContext& c) {
             // A replay point stores 1 and then its two numbers in play slots 192 to 194.
             EXPECT_EQ(c.m_Play.Int(192), 1);
             EXPECT_EQ(c.m_Play.Int(193), 4);
             EXPECT_EQ(c.m_Play.Int(194), 2);
         }},
        {"replay end in replay mode", Cmd(37),
         [](FakePlayContext& c) {
             // Replay mode with a replay point stored. The end logs slots 194 and 193 in that
             // order as MarkReplayPassed 2 4.
             c.m_Play.Int(147) = 1;
             c.m_Play.Int(192) = 1;
             c.m_Play.Int(193) = 4;
             c.m_Play.Int(194) = 2;
         },
         "LeaveReplay; MarkReplayPassed 2 4", 2,
         [](FakePlayContext& c) {
             // All four slots, including the replay-mode flag, are zeroed afterwards.
             for (int i : {147, 192, 193, 194}) EXPECT_EQ(c.m_Play.Int(i), 0) << i;
         }},
        {"replay end in a normal play", Cmd(37), nullptr, "", 2, nullptr},
        {"day counter", Cmd(39), nullptr, "SetSubScene 4; StartScreenTransition 1 30", 1,
         PlayInt(145, 4)},
        {"image sequence", Cmd(40), nullptr, "SetSubScene 5; StartScreenTransition 1 30", 1,
         PlayInt(145, 5)},
        {"a scene kind is skipped", Cmd(2, {}, {"a", "b"}), nullptr, "", -1, nullptr},
        {"kind 99 is skipped", Cmd(99), nullptr, "", -1, nullptr},
    };
    // false selects the flow factory.
    RunCases(cases, false);
}

// Loads a script written in the text form into a controller.
void LoadText(CAdvCommandControl& control, const std::string& text) {
    std::vector<CAdvCommand> records;
    std::vector<ScriptTextError> errors;
    // The error text is streamed only on failure, so errors.front() is read only then.
    ASSERT_TRUE(ParseScriptText(text, records, errors)) << errors.front().message;
    // Clearing first makes a second load on the same controller replace the earlier script instead
    // of adding to it.
    control.Clear();
    for (const CAdvCommand& record : records) control.Add(record);
    control.Jump(kAdvStartId);
}

// SetVariable with target kind 1 writes VAR[3] (play slot 53) with the constant 2, so "VAR[3]>=2"
// holds and the If jumps past no.txt straight to the line labelled yes.
TEST(FlowCommands, IfJumpsWhenTheConditionHolds) {
    const char* flow = R"(
        SetVariable targetKind=1 targetIndex=3 operation=0 sourceKind=3 sourceValue=2
        If condition="VAR[3]>=2" target=yes
        PlayScene scene="no.txt" next=none
        yes: PlayScene scene="yes.txt"
    )";
    FakePlayContext context;
    LoadText(context.m_FlowControl, flow);
    uint32_t last = 0;
    EXPECT_TRUE(context.m_FlowControl.Execute(last));
    EXPECT_EQ(context.m_Log.Take(), "LoadSceneScript yes.txt 1; SetSubScene 1");

    // A broken condition does not hold; a jump to a missing id ends the flow.
    const char* broken = R"(
        If condition="VAR[3==2" target=@99
        If condition="1" target=@99
        PlayScene scene="never.txt"
    )";
    LoadText(context.m_FlowControl, broken);
    // The first If falls through; the second jumps to an id that is not in the script. That call
    // still returns true with nothing logged, the next call returns false, and never.txt is never
    // reached.
    EXPECT_TRUE(context.m_FlowControl.Execute(last));
    EXPECT_EQ(context.m_Log.Take(), "");
    EXPECT_FALSE(context.m_FlowControl.Execute(last));
}

// With play slot 147 at 1 the jump skips the first message; otherwise it falls through to it.
TEST(FlowCommands, ReplayJumpFollowsItsTargetOnlyInReplayMode) {
    const char* scene = R"(
        ReplayJump target=skip
        Message text="only outside replay"
        skip: Message text="always"
    )";
    for (int32_t replay : {0, 1}) {
        FakePlayContext context;
        context.m_Play.Int(147) = replay;
        LoadText(context.m_SceneControl, scene);
        uint32_t last = 0;
        context.m_SceneControl.Execute(last);
        // A message logs "speaker|text" and the speaker is empty here, so the leading "|" matches
        // the message's own log entry.
        EXPECT_EQ(context.m_Log.Take().find(replay ? "|always" : "|only outside replay") !=
                      std::string::npos,
                  true)
            << replay;
    }
}

}  // namespace
