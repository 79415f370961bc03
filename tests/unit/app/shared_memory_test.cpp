#include "app/shared_memory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "unit/another_user.h"
#include "unit/log_lines.h"

namespace {

constexpr uint32_t kSize = 544;

std::string UniqueName(const char* what) {
    return std::string("korvane test block ") + what + " " + std::to_string(::getpid());
}

// A child process that talks back through a pipe: one byte per step it reaches.
class CChild {
public:
    template <typename Body>
    explicit CChild(Body body) {
        EXPECT_EQ(::pipe(m_Pipe), 0);
        m_Pid = ::fork();
        if (m_Pid == 0) {
            ::close(m_Pipe[0]);
            ::_exit(body(m_Pipe[1]));
        }
        ::close(m_Pipe[1]);
    }
    ~CChild() {
        if (m_Pid > 0) {
            ::kill(m_Pid, SIGKILL);
            Wait();
        }
        ::close(m_Pipe[0]);
    }

    static void Say(int pipe) {
        const char step = 1;
        EXPECT_EQ(::write(pipe, &step, 1), 1);
    }
    // True when the child reached its next step within the time.
    bool Heard(int milliseconds) {
        pollfd wait{m_Pipe[0], POLLIN, 0};
        char step = 0;
        return ::poll(&wait, 1, milliseconds) == 1 && ::read(m_Pipe[0], &step, 1) == 1;
    }
    int Wait() {
        int status = 0;
        ::waitpid(m_Pid, &status, 0);
        m_Pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    void Kill() { ::kill(m_Pid, SIGKILL); }

private:
    pid_t m_Pid = -1;
    int m_Pipe[2] = {-1, -1};
};

TEST(SharedMemory, NamesAndObjectsThatAreNotOpen) {
    EXPECT_EQ(CSharedMemory::MutexName("ScriptToolInterfaceShareMapping"),
              "ScriptToolInterfaceShareMappingMutexName");
    CSharedMemory none;
    none.Close();
    EXPECT_EQ(none.Map(), nullptr);
    EXPECT_FALSE(none.Open(UniqueName("nobody made it")));
    EXPECT_EQ(none.GetName(), "");
}

TEST(SharedMemory, TwoProcessesTakeTurnsOnTheBlock) {
    const std::string name = UniqueName("turns");
    CSharedMemory tool;
    ASSERT_TRUE(tool.Create(name, kSize, 0));
    EXPECT_EQ(tool.GetName(), name);
    auto* view = static_cast<char*>(tool.Map());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(tool.GetViewSize(), kSize);
    EXPECT_EQ(view[0], 0);  // a new block is zero-filled
    // Mapping twice releases the first view's mutex before taking it again.
    view = static_cast<char*>(tool.Map());
    ASSERT_NE(view, nullptr);
    platform::NamedMutex probe;
    probe.Open(CSharedMemory::MutexName(name));
    EXPECT_FALSE(probe.Lock(0));
    probe.Close();

    CChild game([&](int pipe) {
        CSharedMemory block;
        if (!block.Open(name)) return 1;
        CChild::Say(pipe);
        auto* mine = static_cast<char*>(block.Map());  // waits for the tool's Unmap
        CChild::Say(pipe);
        if (!mine || std::strcmp(mine, "request") != 0) return 2;
        std::strcpy(mine, "answer");
        block.Unmap();
        return 0;
    });
    ASSERT_TRUE(game.Heard(5000));
    EXPECT_FALSE(game.Heard(200)) << "the game mapped the block while the tool had it";
    std::strcpy(view, "request");
    tool.Unmap();
    EXPECT_TRUE(game.Heard(5000));
    EXPECT_EQ(game.Wait(), 0);
    view = static_cast<char*>(tool.Map());
    EXPECT_STREQ(view, "answer");
    tool.Unmap();
}

TEST(SharedMemory, AHolderKilledWithSigkillDoesNotLockTheOtherOut) {
    const std::string name = UniqueName("killed holder");
    CSharedMemory game;
    ASSERT_TRUE(game.Create(name, kSize, 0));
    CChild tool([&](int pipe) {
        CSharedMemory block;
        auto* view = block.Open(name) ? static_cast<char*>(block.Map()) : nullptr;
        if (!view) return 1;
        std::strcpy(view, "written before dying");
        CChild::Say(pipe);
        ::pause();  // holds the view until killed
        return 0;
    });
    ASSERT_TRUE(tool.Heard(5000));
    platform::NamedMutex probe;
    probe.Open(CSharedMemory::MutexName(name));
    EXPECT_FALSE(probe.Lock(0));
    tool.Kill();
    EXPECT_EQ(tool.Wait(), 128 + SIGKILL);
    EXPECT_TRUE(probe.Lock(5000));
    probe.Close();
    auto* view = static_cast<char*>(game.Map());
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view, "written before dying");
    game.Unmap();
}

TEST(SharedMemory, TheBlockLivesAsLongAsItsUsers) {
    const std::string name = UniqueName("lifetime");
    CSharedMemory first, second, third;
    ASSERT_TRUE(first.Create(name, kSize, 0));
    std::strcpy(static_cast<char*>(first.Map()), "kept");
    first.Unmap();
    ASSERT_TRUE(second.Open(name));
    first.Close();
    ASSERT_TRUE(third.Open(name));  // the second still holds it
    EXPECT_STREQ(static_cast<char*>(third.Map()), "kept");
    third.Unmap();
    second.Close();
    third.Close();
    EXPECT_FALSE(first.Open(name));

    // Users that die without closing leave no block behind for the next ones.
    CChild crashed([&](int pipe) {
        auto* block = new CSharedMemory;  // never closed
        if (!block->Create(name, kSize, 0)) return 1;
        std::strcpy(static_cast<char*>(block->Map()), "stale");
        return 0;
    });
    EXPECT_EQ(crashed.Wait(), 0);
    EXPECT_FALSE(first.Open(name));
    ASSERT_TRUE(first.Create(name, kSize, 0));
    EXPECT_EQ(static_cast<char*>(first.Map())[0], 0);
    first.Unmap();
}

// What another process does to the block's size: an ftruncate through a descriptor of its own.
bool ResizeElsewhere(const std::string& name, off_t size) {
    CChild other([&](int) {
        const int fd = ::shm_open(platform::SharedMemory::ObjectName(name).c_str(), O_RDWR, 0);
        return fd >= 0 && ::ftruncate(fd, size) == 0 ? 0 : 1;
    });
    return other.Wait() == 0;
}

TEST(SharedMemory, AnotherProcessCuttingTheBlockShortCostsNoFault) {
    struct Case {
        const char* what;
        uint32_t size;
        off_t cutTo;
        size_t touched;  // a byte in a page past the cut
    };
    const Case cases[] = {
        {"cut to nothing", kSize, 0, 0},
        {"cut below a later page", 64 * 1024, 4096, 40000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = UniqueName("cut");
        CSharedMemory block;
        ASSERT_TRUE(block.Create(name, c.size, 0));
        auto* view = static_cast<volatile uint8_t*>(block.Map());
        ASSERT_NE(view, nullptr);
        view[c.touched] = 1;
        EXPECT_FALSE(block.WasCut());

        // Cut while mapped: the next access would end the program with SIGBUS.
        ASSERT_TRUE(ResizeElsewhere(name, c.cutTo));
        EXPECT_EQ(view[c.touched], 0);
        view[c.touched] = 2;
        EXPECT_TRUE(block.WasCut());
        block.Unmap();
        EXPECT_TRUE(block.WasCut());
        // A block smaller than its views is not mapped again.
        EXPECT_EQ(block.Map(), nullptr);
        EXPECT_TRUE(block.WasCut());
        block.Unmap();

        // Grown back, it maps again, zero-filled past the cut.
        ASSERT_TRUE(ResizeElsewhere(name, c.size));
        view = static_cast<volatile uint8_t*>(block.Map());
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(block.WasCut());
        EXPECT_EQ(view[c.touched], 0);
        block.Unmap();
    }
}

TEST(SharedMemory, AFaultOutsideTheBlocksStillEndsTheProgram) {
    const std::string name = UniqueName("other fault");
    constexpr int kSurvived = 0, kNotSetUp = 100;
    CChild child([&](int) {
        CSharedMemory block;  // a watched view: the bus error handler is in place
        if (!block.Create(name, kSize, 0) || !block.Map()) return kNotSetUp;
        std::FILE* file = std::tmpfile();
        if (!file || ::ftruncate(::fileno(file), 4096) != 0) return kNotSetUp;
        auto* mapped = static_cast<volatile char*>(
            ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, ::fileno(file), 0));
        if (mapped == MAP_FAILED || ::ftruncate(::fileno(file), 0) != 0) return kNotSetUp;
        mapped[0] = 1;  // past the end of a file that is no block
        return kSurvived;
    });
    // Ended by SIGBUS, or by the report of a sanitizer whose handler was there first.
    const int code = child.Wait();
    EXPECT_NE(code, kSurvived);
    EXPECT_NE(code, kNotSetUp);
    // What the child died with goes with the next user.
    platform::NamedMutex left;
    EXPECT_EQ(left.Open(CSharedMemory::MutexName(name)), platform::NamedMutex::OpenResult::Created);
    CSharedMemory stale;
    EXPECT_FALSE(stale.Open(name));
}

TEST(SharedMemory, ABlockOthersCanWriteIsRefused) {
    const std::string name = UniqueName("open to others");
    const std::string object = platform::SharedMemory::ObjectName(name);
    const int fd = ::shm_open(object.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::fchmod(fd, 0666), 0);
    ASSERT_EQ(::ftruncate(fd, kSize), 0);
    CLogLines log;
    CSharedMemory block;
    EXPECT_FALSE(block.Create(name, kSize, 0));
    EXPECT_FALSE(block.Open(name));
    EXPECT_TRUE(log.Has("writable by other users; refused")) << log.Text();
    ::close(fd);
    ::shm_unlink(object.c_str());
}

TEST(SharedMemory, ABlockOfAnotherUserIsRefused) {
    if (const char* why = CAnotherUser::Unavailable()) GTEST_SKIP() << why;
    const std::string name = UniqueName("another user's");
    const std::string object = platform::SharedMemory::ObjectName(name);  // this user's name
    CAnotherUser other;
    ASSERT_TRUE(other.Run([&] {
        const int fd = ::shm_open(object.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
        return fd >= 0 && ::ftruncate(fd, kSize) == 0 && ::flock(fd, LOCK_SH) == 0;
    }));
    CLogLines log;
    CSharedMemory block;
    EXPECT_FALSE(block.Create(name, kSize, 0));
    EXPECT_FALSE(block.Open(name));
    EXPECT_TRUE(log.Has("owned by another user; refused")) << log.Text();
    other.Stop();
    ::shm_unlink(object.c_str());
}

}  // namespace
