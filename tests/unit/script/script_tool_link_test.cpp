// The game's side of the script-tool link, seen from the tool's side of the block: every
// field is checked at its byte offset, as an authoring tool reads it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "script/script_tool_link_shm.h"
#include "unit/log_lines.h"

namespace {

// Plays the tool's side of the link. Each test creates a 544-byte shared block under a name built
// from the process id and the test name, so concurrent runs and tests do not share a block.
class ScriptToolLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Name = "korvane test link " + std::to_string(::getpid()) + " " +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_TRUE(m_Tool.Create(m_Name, 544, 0));
    }

    // Runs access on the tool's view of the block.
    template <typename Access>
    void Tool(Access access) {
        // The block is mapped for each access and unmapped after it, so every read sees its
        // current contents. The null check comes after Unmap so that a failed map is still
        // unmapped.
        auto* block = static_cast<uint8_t*>(m_Tool.Map());
        if (block) access(block);
        m_Tool.Unmap();
        ASSERT_NE(block, nullptr);
    }
    uint8_t Byte(size_t offset) {
        uint8_t value = 0;
        Tool([&](uint8_t* block) { value = block[offset]; });
        return value;
    }
    int32_t Int(size_t offset) {
        int32_t value = 0;
        Tool([&](uint8_t* block) { std::memcpy(&value, block + offset, 4); });
        return value;
    }
    // Reads a NUL-terminated text starting at the offset.
    std::string Text(size_t offset) {
        std::string value;
        Tool([&](uint8_t* block) { value = reinterpret_cast<const char*>(block + offset); });
        return value;
    }
    // Writes a request where the game reads it: the scene path at byte 4, the run mode as a 32-bit
    // value at 272 and the flow path at 276.
    void Request(const char* scene, int32_t mode, const char* flow) {
        Tool([&](uint8_t* block) {
            std::strcpy(reinterpret_cast<char*>(block + 4), scene);
            std::memcpy(block + 272, &mode, 4);
            std::strcpy(reinterpret_cast<char*>(block + 276), flow);
        });
    }

    std::string m_Name;
    CSharedMemory m_Tool;
};

TEST_F(ScriptToolLinkTest, AGameTheToolDidNotStartLeavesTheBlockAlone) {
    Request("cfg\\scene\\a.txt", 1, "cfg\\flow\\0.txt");
    {
        CScriptToolLink link(m_Name);
        // Any argument other than exactly "SCRIPT_TOOL_EXECUTE" leaves the link inactive: the
        // empty one, the lower-case one and one with a trailing space.
        for (const char* argument : {"", "script_tool_execute", "SCRIPT_TOOL_EXECUTE "}) {
            EXPECT_FALSE(link.Start(argument)) << argument;
            EXPECT_FALSE(link.IsActive());
        }
        EXPECT_EQ(Byte(1), 0);
        EXPECT_EQ(link.GetRequestedScene(), "");
        EXPECT_EQ(link.GetRequestedFlow(), "");
        EXPECT_EQ(link.GetRunMode(), 0);
        // Reports on an inactive link change nothing. Byte 4 keeps the tool's scene request, and
        // the command fields at 264 and 536 and the flags at 268, 269 and 542 stay zero.
        link.ReportSceneFile("cfg\\scene\\b.txt");
        link.ReportSceneCommand(5);
        link.ReportFlowCommand(6);
        link.Finish();
    }
    EXPECT_EQ(Byte(1), 0);
    EXPECT_EQ(Text(4), "cfg\\scene\\a.txt");
    EXPECT_EQ(Int(264), 0);
    EXPECT_EQ(Int(536), 0);
    for (size_t offset : {268, 269, 542}) EXPECT_EQ(Byte(offset), 0) << offset;

    // Without a tool the block and its journal are not even made.
    {
        // With a name no tool created, Start fails, and neither the block nor its journal exists
        // afterwards.
        CScriptToolLink link(m_Name + " of nobody");
        EXPECT_FALSE(link.Start(""));
    }
    platform::SharedMemory none;
    EXPECT_FALSE(none.Open(m_Name + " of nobody"));
    EXPECT_FALSE(none.Open(script_tool::JournalName(m_Name + " of nobody")));
}

TEST_F(ScriptToolLinkTest, AnActiveLinkReportsAtTheFieldsAndInTheJournal) {
    Request("cfg\\scene\\a.txt", 1, "cfg\\flow\\0.txt");
    // The tool's own bytes and the reserved byte are never written by the game.
    Tool([](uint8_t* block) {
        // 0x5A marks bytes the game must leave alone; they are checked again after the link is
        // gone.
        for (size_t offset : {0, 2, 3, 540, 541, 543}) block[offset] = 0x5A;
    });
    {
        CScriptToolLink link(m_Name);
        ASSERT_TRUE(link.Start("SCRIPT_TOOL_EXECUTE"));
        // Starting with the exact argument activates the link and sets byte 268 to 1.
        EXPECT_EQ(Byte(268), 1);
        EXPECT_EQ(link.GetRequestedScene(), "cfg\\scene\\a.txt");
        EXPECT_EQ(link.GetRequestedFlow(), "cfg\\flow\\0.txt");
        EXPECT_EQ(link.GetRunMode(), 1);

        link.ReportFlowFile("cfg\\flow\\1.txt");
        link.ReportFlowCommand(1);
        link.ReportSceneFile("cfg\\scene\\b.txt");
        link.ReportSceneCommand(1);
        link.ReportSceneCommand(-7);
        link.ReportFlowCommand(0x12345678);
        // Each report overwrites its field: flow file at 276, scene file at 4, scene command at
        // 264 and flow command at 536. Only the last report of each kind remains, and byte 269
        // stays 0 while the run goes on.
        EXPECT_EQ(Text(276), "cfg\\flow\\1.txt");
        EXPECT_EQ(Text(4), "cfg\\scene\\b.txt");
        EXPECT_EQ(Int(264), -7);
        EXPECT_EQ(Int(536), 0x12345678);
        EXPECT_EQ(Byte(269), 0);

        platform::SharedMemory journal;
        ASSERT_TRUE(journal.Open(script_tool::JournalName(m_Name)));
        const auto* view = static_cast<const uint8_t*>(journal.Map());
        ASSERT_NE(view, nullptr);
        using script_tool::Report;
        // The journal keeps every report in order, unlike the block fields. File reports carry id
        // 0 and command reports carry an empty path.
        const script_tool::JournalEntry expected[] = {
            {Report::FlowFile, 0, "cfg\\flow\\1.txt"},
            {Report::FlowCommand, 1, ""},
            {Report::SceneFile, 0, "cfg\\scene\\b.txt"},
            {Report::SceneCommand, 1, ""},
            {Report::SceneCommand, -7, ""},
            {Report::FlowCommand, 0x12345678, ""},
        };
        ASSERT_EQ(script_tool::JournalCount(view), std::size(expected));
        for (size_t i = 0; i < std::size(expected); ++i) {
            const script_tool::JournalEntry entry = script_tool::ReadJournal(view, i);
            EXPECT_EQ(entry.what, expected[i].what) << i;
            EXPECT_EQ(entry.id, expected[i].id) << i;
            EXPECT_EQ(entry.path, expected[i].path) << i;
        }
    }
    // Leaving finishes the run.
    EXPECT_EQ(Byte(269), 1);
    EXPECT_EQ(Byte(542), 1);
    EXPECT_EQ(Byte(1), 0);
    for (size_t offset : {0, 2, 3, 540, 541, 543}) EXPECT_EQ(Byte(offset), 0x5A) << offset;
}

TEST_F(ScriptToolLinkTest, APathTooLongForItsFieldIsNotCutIntoAnotherName) {
    CScriptToolLink link(m_Name);
    ASSERT_TRUE(link.Start("SCRIPT_TOOL_EXECUTE"));
    // No tool wrote a request: an empty scene in run mode 0.
    EXPECT_EQ(link.GetRequestedScene(), "");
    EXPECT_EQ(link.GetRunMode(), 0);
    link.ReportSceneCommand(42);
    // The scene field runs from byte 4 to 263, 260 bytes, so 259 characters plus the NUL fit. At
    // 260 characters the field is emptied rather than cut short.
    link.ReportSceneFile(std::string(259, 'a'));
    EXPECT_EQ(Text(4), std::string(259, 'a'));
    link.ReportSceneFile(std::string(260, 'b'));
    EXPECT_EQ(Text(4), "");
    EXPECT_EQ(Int(264), 42);  // the next field is untouched
}

// Another process cuts the block or the journal short while the game runs (ftruncate to 0,
// or to 0 and back): the game goes on to its end, says once that the tool lost its reports,
// and reports again once the block has its size back.
TEST_F(ScriptToolLinkTest, ABlockOrJournalCutShortByAnotherProcessDoesNotStopTheGame) {
    struct Case {
        const char* what;
        bool journal;  // the journal, else the block
        bool grownBack;
        const char* logged;
    };
    const Case cases[] = {
        {"block cut to nothing", false, false, "cut the block"},
        {"block cut and grown back", false, true, nullptr},
        {"journal cut to nothing", true, false, "cut the report journal"},
        {"journal cut and grown back", true, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own block name, so a cut from an earlier case does not carry over.
        ASSERT_TRUE(m_Tool.Create(m_Name + c.what, 544, 0));
        Request("cfg\\scene\\a.txt", 0, "");
        CLogLines log;
        {
            CScriptToolLink link(m_Tool.GetName());
            ASSERT_TRUE(link.Start("SCRIPT_TOOL_EXECUTE"));
            link.ReportSceneFile("cfg\\scene\\a.txt");
            // The platform object name is what shm_open expects, for either the journal or the
            // block.
            const std::string object = platform::SharedMemory::ObjectName(
                c.journal ? script_tool::JournalName(m_Tool.GetName()) : m_Tool.GetName());
            const size_t size = c.journal ? script_tool::kJournalSize : script_tool::kBlockSize;
            // A child process does the cut and leaves with _exit, so it runs none of the parent's
            // test teardown. Its status is 0 only if the open and every truncate succeeded.
            const pid_t other = ::fork();
            if (other == 0) {
                const int fd = ::shm_open(object.c_str(), O_RDWR, 0);
                const bool cut = fd >= 0 && ::ftruncate(fd, 0) == 0 &&
                                 (!c.grownBack || ::ftruncate(fd, off_t(size)) == 0);
                ::_exit(cut ? 0 : 1);
            }
            int status = 0;
            ::waitpid(other, &status, 0);
            ASSERT_EQ(status, 0);
            // 48 rounds of reports after the cut; the game must keep going through all of them.
            for (int id = 2; id < 50; ++id) {
                link.ReportSceneCommand(id);
                link.ReportFlowFile("cfg\\flow\\1.txt");
            }
            // The scene request taken at Start is still returned after the block has lost its
            // contents.
            EXPECT_EQ(link.GetRequestedScene(), "cfg\\scene\\a.txt");
            if (c.grownBack || c.journal) {
                // When the block has its size back, or only the journal was cut, the last scene
                // command, 49, reaches its field.
                EXPECT_EQ(Int(264), 49);  // reports reach the block
            }
            link.Finish();
        }
        // A cut that stays at zero size is logged exactly once despite the 96 reports made
        // afterwards; a cut that is grown back logs nothing.
        if (c.logged) {
            EXPECT_TRUE(log.Has(c.logged)) << log.Text();
            EXPECT_EQ(log.Count(), 1u) << log.Text();
        } else {
            EXPECT_EQ(log.Text(), "");
        }
    }
}

}  // namespace
