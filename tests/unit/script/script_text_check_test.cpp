// korvane-script check: the problems it finds in a script's records.
#include <gtest/gtest.h>

#include "script_check.h"
#include "script_text.h"

namespace {

// Parses the text (the parse itself must succeed) and returns CheckScript's problem lines for the
// given set. The records carry the ids the parser assigned: the start marker @1 first, then @3
// onward. That is why the loops in the cases below are reported as @3 @4.
std::vector<std::string> Problems(const std::string& text, CommandSet set) {
    std::vector<CAdvCommand> records;
    std::vector<ScriptTextError> errors;
    EXPECT_TRUE(ParseScriptText(text, records, errors)) << text;
    return CheckScript(records, set);
}

}  // namespace

TEST(ScriptCheck, FindsEachKindOfProblem) {
    struct Case {
        const char* text;
        CommandSet set;
        std::vector<std::string> problems;  // a part of each expected line, in order
    };
    // One case per kind of problem, plus cases that must report nothing. The empty expectation
    // marks a text that is fine in that set.
    const Case cases[] = {
        {"Background image=\"a\"\nMessage text=\"hi\"\nEndScene", CommandSet::Scene, {}},
        // A loop through a command that yields is fine.
        {"top: Background\nMessage text=\"x\" next=top", CommandSet::Scene, {}},
        {"@3 Message", CommandSet::Scene, {"no start marker"}},
        {"@1 Comment\n@3 Message\n@3 Wait", CommandSet::Scene, {"duplicate id @3"}},
        {"Message next=@9\nWait branch[15]=@8",
         CommandSet::Scene,
         {"next names @9", "branch[15] names @8"}},
        {"top: ShowWindow\nBackground next=top",
         CommandSet::Scene,
         {"never yields to the frame: @3 @4"}},
        // The start marker always goes on at once.
        {"@1 Comment next=@1", CommandSet::Scene, {"never yields to the frame: @1"}},
        // Comments yield in the scene set and go on in the flow set.
        {"top: Comment\nComment next=top", CommandSet::Scene, {}},
        {"top: Comment\nComment next=top", CommandSet::Flow, {"never yields to the frame: @3 @4"}},
        // If jumps along branch[0] in the flow set.
        {"top: SetVariable\nIf target=top\nPlayScene scene=\"a\"",
         CommandSet::Flow,
         {"never yields to the frame: @3 @4"}},
        {"top: SetVariable\nIf target=top next=none", CommandSet::Scene, {}},
        {"Choice choice0=\"a\" next=@1", CommandSet::Flow, {}},
        {"ReplayJump target=@1", CommandSet::Scene, {"never yields to the frame: @1 @3"}},
    };
    // The number of problems must match exactly, and each actual line must contain its expected
    // fragment, in the same order.
    for (const Case& c : cases) {
        const std::vector<std::string> problems = Problems(c.text, c.set);
        // On a count mismatch the first actual problem is printed, so an unexpected report is
        // visible.
        ASSERT_EQ(c.problems.size(), problems.size()) << c.text << "\n"
                                                      << (problems.empty() ? "" : problems[0]);
        for (size_t i = 0; i < problems.size(); ++i)
            EXPECT_NE(std::string::npos, problems[i].find(c.problems[i]))
                << c.text << ": " << problems[i];
    }
}

TEST(ScriptCheck, LongChainsAndLoopsWithoutRecursion) {
    // 50000 ShowWindow records form one straight chain; with nothing looping back, no problem is
    // found.
    std::string text;
    for (int i = 0; i < 50000; ++i) text += "ShowWindow\n";
    EXPECT_TRUE(Problems(text, CommandSet::Scene).empty());
    // HideWindow next=@1 closes a loop back to the start marker. The loop spans the marker, the
    // 50000 ShowWindow records and the HideWindow, 50002 in all, and it is reported as one problem
    // naming that count.
    text += "HideWindow next=@1\n";
    const std::vector<std::string> problems = Problems(text, CommandSet::Scene);
    ASSERT_EQ(1u, problems.size());
    EXPECT_NE(std::string::npos, problems[0].find("(50002 commands)"));
}

TEST(ScriptCheck, GuessesTheCommandSet) {
    // With kinds 35 and 0 and the third record left at its default kind, the guess is Flow. Once
    // the third takes kind 2, the kind the text form names Message, the guess becomes Scene.
    std::vector<CAdvCommand> records(3);
    records[0].kind = 35;
    records[1].kind = 0;
    EXPECT_EQ(CommandSet::Flow, GuessCommandSet(records));
    records[2].kind = 2;
    EXPECT_EQ(CommandSet::Scene, GuessCommandSet(records));
}
