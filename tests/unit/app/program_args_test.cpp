#include "app/program_args.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

TEST(SplitCommandLine, Cases) {
    struct Case {
        const char* line;
        Args expected;
    };
    const Case cases[] = {
        {"game.exe", {"game.exe"}},
        {"game.exe \"a b\" c", {"game.exe", "a b", "c"}},
        {"game.exe  c", {"game.exe", "", "c"}},
        {"\"C:\\Program Files\\game.exe\" SCRIPT_TOOL_EXECUTE",
         {"C:\\Program Files\\game.exe", "SCRIPT_TOOL_EXECUTE"}},
        // A quote inside a quoted argument ends it only when a blank or the end follows.
        {"game.exe \"say \"hi\"there\" x", {"game.exe", "say \"hi\"there", "x"}},
        // An unterminated quote runs to the end of the line.
        {"game.exe \"open end", {"game.exe", "open end"}},
        {"game.exe \"\" x", {"game.exe", "", "x"}},
        // One trailing blank ends the line; a quote in the middle of a word is kept.
        {"game.exe a ", {"game.exe", "a"}},
        {"game.exe a\"b", {"game.exe", "a\"b"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitCommandLine(c.line), c.expected) << c.line;
    }
}

TEST(ProgramArgs, PublishedForItsLifetimeAndCopiesArguments) {
    EXPECT_EQ(CProgramArgs::Get(), nullptr);
    {
        CProgramArgs args("game.exe \"a b\" c");
        EXPECT_EQ(CProgramArgs::Get(), &args);
        EXPECT_EQ(args.GetArgumentCount(), 3);
        EXPECT_EQ(args.GetArgument(1), "a b");
        EXPECT_EQ(args.GetArgument(3), "");
        EXPECT_EQ(args.GetArgument(-1), "");
    }
    EXPECT_EQ(CProgramArgs::Get(), nullptr);
}

TEST(ProgramArgs, CallbacksRunInOrderOnceThenCleared) {
    std::vector<int> ran;
    CProgramArgs::AddStartupCallback([&] { ran.push_back(1); });
    CProgramArgs::AddStartupCallback([&] { ran.push_back(2); });
    CProgramArgs::AddShutdownCallback([&] { ran.push_back(9); });
    {
        CProgramArgs args(Args{"game"});
        EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    }
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 9}));
    { CProgramArgs again(Args{"game"}); }
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 9}));
}

}  // namespace
