// korvane-script run, driven as a script author drives it: the tool starts the game
// (headless, clicking through the lines) on a script of the demo game, and the test reads
// what the tool prints. The order printed is compared with the script's own order, taken
// from the tool's disassembly. A second process takes the shared block's mutex, tools and
// holders die in the middle of a run, and another process cuts the shared memory short.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/shared_memory.h"
#include "e2e/process_test_util.h"
#include "platform/shared_memory.h"
#include "script/script_tool_block.h"
#include "unit/file/scoped_work_dir.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool StartsWith(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0;
}

class ScriptRun : public ::testing::Test {
protected:
    void SetUp() override {
        // A link of this test's own, so that games and tools run by other tests or other
        // checkouts on the machine never share its block.
        setenv("KORVANE_SCRIPT_TOOL_LINK", ("KorvaneTestLink" + std::to_string(getpid())).c_str(),
               1);
        // Clicks through every line, long after the script has ended; the frame limit only
        // stops a game that never closes.
        std::ofstream input(Path("clicks.txt"));
        for (int frame = 30; frame < 20000; frame += 20) input << frame << " click 400 300\n";
        fs::create_directories(Path("save"));
    }

    std::string Path(const std::string& name) const { return (m_Root / name).string(); }

    std::vector<std::string> ToolArguments(const std::string& script, const std::string& data,
                                           bool flow = false) const {
        std::vector<std::string> arguments{
            KORVANE_SCRIPT_PATH, "run", script, "--data", data, "--game", KORVANE_PATH};
        if (flow) arguments.push_back("--flow");
        for (const char* argument :
             {"--", "--headless", "--frames", "20000", "--log-level", "info"})
            arguments.push_back(argument);
        arguments.insert(arguments.end(),
                         {"--input", Path("clicks.txt"), "--save-dir", Path("save")});
        return arguments;
    }
    platform::ChildOptions Options(const std::string& out) const {
        return {.environment = {"XDG_DATA_HOME=" + Path("xdg")},
                .out = Path(out),
                .err = Path(out + ".err")};
    }

    // The script's commands in its own order, as `disasm` writes them: the start marker
    // (which only marks where the script begins) left out. The scripts used here run
    // straight through: no command links anywhere but to the line below.
    std::vector<std::string> ScriptOrder(const std::string& file) {
        EXPECT_EQ(platform::ChildProcess::Run({KORVANE_SCRIPT_PATH, "disasm", file},
                                              {.out = Path("script.txt")}),
                  0);
        std::vector<std::string> order;
        bool inBlock = false;  // a long command: "@id Kind {", its fields, "}" (one line in run)
        for (const std::string& line : Lines(e2e::ReadText(Path("script.txt")))) {
            EXPECT_EQ(line.find("next="), std::string::npos) << line;
            if (inBlock) {
                inBlock = line != "}";
                if (inBlock) order.back() += " " + line.substr(line.find_first_not_of(' '));
            } else if (StartsWith(line, "@") && !StartsWith(line, "@1 ")) {
                inBlock = line.ends_with(" {");
                order.push_back(inBlock ? line.substr(0, line.size() - 2) : line);
            }
        }
        EXPECT_FALSE(order.empty());
        return order;
    }

    ScopedWorkDir m_Work;
    fs::path m_Root = m_Work.Path();
};

TEST_F(ScriptRun, PrintsEachCommandInTheOrderTheGameExecutesItAndEndsWithTheGame) {
    const std::string demo = KORVANE_DEMO_DIR;
    const std::vector<std::string> scene = ScriptOrder(demo + "/data/scn/s01.txt");
    const std::vector<std::string> after = ScriptOrder(demo + "/data/scn/after.txt");
    const std::vector<std::string> flow = ScriptOrder(demo + "/data/cfg/flow/1_1.txt");
    struct Case {
        const char* name;
        std::string script, data;
        bool flow;
        std::vector<std::string> expected;
    };
    std::vector<std::string> sceneRun{"scene scn\\s01.txt"};
    for (const std::string& line : scene) sceneRun.push_back("scene " + line);
    // The flow's scene runs whole where the flow names it; the flow goes on after it.
    std::vector<std::string> flowRun{"flow cfg\\flow\\1_1.txt"};
    for (const std::string& line : flow) {
        flowRun.push_back("flow " + line);
        if (line.find("PlayScene") == std::string::npos) continue;
        flowRun.push_back("scene scn\\after.txt");
        for (const std::string& sceneLine : after) flowRun.push_back("scene " + sceneLine);
    }
    const Case cases[] = {
        {"scene, loose files", "scn\\s01.txt", demo + "/data", false, sceneRun},
        {"scene, packed", "scn\\s01.txt", demo + "/data-packed", false, sceneRun},
        {"flow by its file", demo + "/data/cfg/flow/1_1.txt", demo + "/data", true, flowRun},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int code =
            platform::ChildProcess::Run(ToolArguments(c.script, c.data, c.flow), Options("out"));
        EXPECT_EQ(code, 0) << e2e::ReadText(Path("out.err"));
        EXPECT_EQ(Lines(e2e::ReadText(Path("out"))), c.expected);
        // The game closed by itself at the end of the script, long before the frame limit.
        const std::string log = e2e::ReadText(Path("out.err"));
        EXPECT_NE(log.find("ran "), std::string::npos);
        EXPECT_EQ(log.find("ran 20000 frames"), std::string::npos);
    }
}

TEST_F(ScriptRun, ADeadToolOrMutexHolderLocksNobodyOut) {
    const std::string data = std::string(KORVANE_DEMO_DIR) + "/data";
    auto printed = [&] { return Lines(e2e::ReadText(Path("first"))).size(); };
    platform::ChildProcess first;
    ASSERT_TRUE(first.Start(ToolArguments("scn\\s01.txt", data), Options("first")));
    ASSERT_TRUE(e2e::WaitFor([&] { return printed() >= 3; }));

    // The test keeps the block open to read the game's last word after the tool is gone.
    CSharedMemory block;
    ASSERT_TRUE(block.Open(script_tool::LinkMappingName()));

    // A second process takes the block's mutex: the game and the tool wait for it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        CSharedMemory mine;
        const char held = mine.Open(script_tool::LinkMappingName()) && mine.Map() ? 1 : 0;
        if (::write(ready[1], &held, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_EQ(held, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const size_t whileHeld = printed();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(printed(), whileHeld) << "the run went on while another process held the block";

    // The tool dies while the game waits for the block, then the holder dies holding it.
    first.Signal(SIGKILL);
    EXPECT_EQ(first.Wait(), 128 + SIGKILL);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);

    // The game goes on to the end of the script, closes, and says so in the block.
    auto gameState = [&](size_t offset) {
        const auto* view = static_cast<const uint8_t*>(block.Map());
        const uint8_t value = view ? view[offset] : 0xFF;
        block.Unmap();
        return value;
    };
    EXPECT_TRUE(e2e::WaitFor([&] {
        return gameState(script_tool::kRunOver) == 1 && gameState(script_tool::kGamePresent) == 0;
    }));
    block.Close();

    // The next tool runs the same script from start to end.
    EXPECT_EQ(platform::ChildProcess::Run(ToolArguments("scn\\s01.txt", data), Options("second")),
              0);
    const std::vector<std::string> lines = Lines(e2e::ReadText(Path("second")));
    const std::vector<std::string> scene = ScriptOrder(data + "/scn/s01.txt");
    ASSERT_EQ(lines.size(), scene.size() + 1);
    EXPECT_EQ(lines.back(), "scene " + scene.back());
}

TEST_F(ScriptRun, AnotherProcessCuttingTheSharedMemoryShortDoesNotStopTheGame) {
    const std::string data = std::string(KORVANE_DEMO_DIR) + "/data";
    const std::string link = script_tool::LinkMappingName();
    struct Case {
        const char* what;
        std::string object;
        const char* logged;  // the game's word for it
    };
    const Case cases[] = {
        {"the report journal", script_tool::JournalName(link), "cut the report journal short"},
        {"the block", link, "cut the block"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Path("save"));
        fs::create_directories(Path("save"));
        platform::ChildProcess tool;
        ASSERT_TRUE(tool.Start(ToolArguments("scn\\s01.txt", data), Options("out")));
        ASSERT_TRUE(e2e::WaitFor([&] { return Lines(e2e::ReadText(Path("out"))).size() >= 3; }));
        const int fd = ::shm_open(platform::SharedMemory::ObjectName(c.object).c_str(), O_RDWR, 0);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::ftruncate(fd, 0), 0);
        ::close(fd);
        // The game plays the script to its end and closes as usual, saving on the way out.
        EXPECT_EQ(tool.Wait(), 0);
        const std::string log = e2e::ReadText(Path("out.err"));
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_NE(log.find("ran "), std::string::npos) << log;
        EXPECT_TRUE(fs::exists(Path("save/global.sav")));
    }
}

}  // namespace
