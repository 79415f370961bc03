#include "platform/named_mutex.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/posix/name_hash.h"
#include "unit/another_user.h"
#include "unit/file/scoped_work_dir.h"
#include "unit/log_lines.h"
#include "unit/scoped_env.h"

namespace {

namespace fs = std::filesystem;
using platform::NamedMutex;
using Result = NamedMutex::OpenResult;

std::string UniqueName(const char* what) {
    return std::string("korvane test ") + what + " " + std::to_string(::getpid());
}

std::string OwnerPath(const std::string& lockPath) {
    return lockPath.substr(0, lockPath.size() - 5) + ".own";
}

// Runs body in a child process and returns its exit code.
template <typename Body>
int InChild(Body body) {
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Makes (or opens) a lock file and locks it exclusively; what another copy does first.
bool HoldLockFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0666);
    return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

TEST(NamedMutex, SecondOpenSeesTheFirst) {
    const std::string name = UniqueName("second");
    NamedMutex first, second;
    EXPECT_EQ(first.Open(name), Result::Created);
    EXPECT_TRUE(first.IsOwned());
    EXPECT_EQ(second.Open(name), Result::AlreadyExisted);
    EXPECT_FALSE(second.IsOwned());
    EXPECT_FALSE(second.Lock(0));  // the first still owns it
    first.Unlock();
    EXPECT_TRUE(second.Lock(0));
    // Opened by someone, even unowned, the name still exists.
    NamedMutex third;
    EXPECT_EQ(third.Open(name), Result::AlreadyExisted);
    first.Close();
    second.Close();
    third.Close();
    EXPECT_EQ(first.Open(name), Result::Created);
}

TEST(NamedMutex, DifferentNamesDoNotMeet) {
    NamedMutex a, b;
    EXPECT_EQ(a.Open(UniqueName("a") + "/game/Korvane.exe"), Result::Created);
    EXPECT_EQ(b.Open(UniqueName("a") + "/other/Korvane.exe"), Result::Created);
    EXPECT_NE(NamedMutex::LockPath("x"), NamedMutex::LockPath("y"));
}

TEST(NamedMutex, AcrossProcesses) {
    const std::string name = UniqueName("process");
    NamedMutex held;
    ASSERT_EQ(held.Open(name), Result::Created);
    EXPECT_EQ(InChild([&] {
                  NamedMutex other;
                  return int(other.Open(name));
              }),
              int(Result::AlreadyExisted));
    held.Close();
    EXPECT_EQ(InChild([&] {
                  NamedMutex other;
                  return int(other.Open(name));
              }),
              int(Result::Created));
}

TEST(NamedMutex, ACrashedHolderDoesNotBlockTheName) {
    const std::string name = UniqueName("crash");
    // The child takes the name and dies without closing anything.
    EXPECT_EQ(InChild([&] {
                  auto* leaked = new NamedMutex;
                  return int(leaked->Open(name));
              }),
              int(Result::Created));
    NamedMutex after;
    EXPECT_EQ(after.Open(name), Result::Created);
}

// Lock files go to a folder of the test's own: TMPDIR is a folder made like /tmp (everyone
// may write it), XDG_RUNTIME_DIR is unset unless a test sets it.
class LockFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::chmod(m_Work.Path().c_str(), 0755);  // the other user reaches the folders inside
        fs::create_directory(m_Temp);
        ::chmod(m_Temp.c_str(), 01777);
    }
    // The folder the lock files go to without XDG_RUNTIME_DIR.
    std::string Private() const { return m_Temp + "/korvane-" + std::to_string(::getuid()); }
    // Makes a folder of this user's with that mode (the umask left out).
    static const std::string& Folder(const std::string& path, mode_t mode) {
        fs::create_directories(path);
        ::chmod(path.c_str(), mode);
        return path;
    }

    ScopedWorkDir m_Work;
    std::string m_Temp = m_Work.Path() + "/tmp";
    CScopedEnv m_TempEnv{"TMPDIR", m_Temp.c_str()};
    CScopedEnv m_RuntimeEnv{"XDG_RUNTIME_DIR", nullptr};
};

TEST_F(LockFolderTest, OnlyAFolderOfThisUsersAloneHoldsLocks) {
    enum class Where { Runtime, Private, Nowhere };
    struct Case {
        const char* what;
        int runtimeMode;                // XDG_RUNTIME_DIR: a folder with that mode; -1: unset
        std::function<void()> prepare;  // the private folder as found
        Where expected;
        const char* logged;  // part of the diagnostic, or null for none
    };
    const std::string runtime = m_Work.Path() + "/run";
    const Case cases[] = {
        {"XDG_RUNTIME_DIR of this user", 0700, {}, Where::Runtime, nullptr},
        {"XDG_RUNTIME_DIR others can write", 0777, {}, Where::Private, "writable by other users"},
        {"no XDG_RUNTIME_DIR: a private folder is made", -1, {}, Where::Private, nullptr},
        {"the private folder open to others", -1, [&] { Folder(Private(), 0777); }, Where::Nowhere,
         "writable by other users"},
        {"the private folder a link to a folder of this user's", -1,
         [&] { fs::create_directory_symlink(Folder(runtime, 0700), Private()); }, Where::Nowhere,
         "not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Private());
        fs::remove_all(runtime);
        if (c.runtimeMode >= 0) Folder(runtime, mode_t(c.runtimeMode));
        if (c.prepare) c.prepare();
        CScopedEnv env("XDG_RUNTIME_DIR", c.runtimeMode >= 0 ? runtime.c_str() : nullptr);
        CLogLines log;
        const std::string path = NamedMutex::LockPath("x");
        NamedMutex mutex;
        if (c.expected == Where::Nowhere) {
            EXPECT_EQ(path, "");
            EXPECT_EQ(mutex.Open("x"), Result::Failed);
        } else {
            const std::string folder = c.expected == Where::Runtime ? runtime : Private();
            EXPECT_EQ(fs::path(path).parent_path(), folder);
            EXPECT_EQ(mutex.Open("x"), Result::Created);
            struct stat info {};
            ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
            EXPECT_TRUE(S_ISDIR(info.st_mode));
            EXPECT_EQ(info.st_mode & 077, 0u) << std::oct << info.st_mode;
        }
        if (c.logged) {
            EXPECT_TRUE(log.Has(c.logged)) << log.Text();
        } else {
            EXPECT_EQ(log.Text(), "");
        }
    }
}

TEST_F(LockFolderTest, TheLastHolderToCloseRemovesTheFiles) {
    const std::string name = UniqueName("leaving");
    NamedMutex first, second;
    ASSERT_EQ(first.Open(name), Result::Created);
    ASSERT_EQ(second.Open(name), Result::AlreadyExisted);
    const std::string lock = NamedMutex::LockPath(name);
    EXPECT_TRUE(fs::exists(lock));
    EXPECT_TRUE(fs::exists(OwnerPath(lock)));
    first.Close();
    EXPECT_TRUE(fs::exists(lock)) << "removed while the second still holds the name";
    second.Close();
    EXPECT_TRUE(fs::is_empty(Private()));

    // A holder that dies without closing leaves the files; they go with the next clean close.
    EXPECT_EQ(InChild([&] {
                  auto* leaked = new NamedMutex;
                  return int(leaked->Open(name));
              }),
              int(Result::Created));
    EXPECT_TRUE(fs::exists(lock));
    NamedMutex after;
    EXPECT_EQ(after.Open(name), Result::Created);
    after.Close();
    EXPECT_TRUE(fs::is_empty(Private()));
}

TEST_F(LockFolderTest, OneOwnerAtATimeWhileHoldersComeAndGo) {
    // Processes open, own and close one name over and over, so that its files are removed
    // by one and made again by the next all the time: two owners at once would be counted.
    const std::string name = UniqueName("turns");
    void* shared = ::mmap(nullptr, 2 * sizeof(std::atomic<int>), PROT_READ | PROT_WRITE,
                          MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* owners = new (shared) std::atomic<int>[2] {};  // owners now, overlaps seen
    std::vector<pid_t> children;
    for (int child = 0; child < 4; ++child) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            for (int round = 0; round < 300; ++round) {
                NamedMutex mutex;
                const Result result = mutex.Open(name);
                if (result == Result::Failed) ::_exit(1);
                if (result == Result::AlreadyExisted && !mutex.Lock(platform::kInfinite))
                    ::_exit(2);
                if (owners[0].fetch_add(1) != 0) owners[1].fetch_add(1);
                owners[0].fetch_sub(1);
            }
            ::_exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_EQ(owners[1].load(), 0);
    EXPECT_TRUE(fs::is_empty(Private()));
    ::munmap(shared, 2 * sizeof(std::atomic<int>));
}

TEST_F(LockFolderTest, AnotherUserCannotMakeTheNameLookTaken) {
    if (const char* why = CAnotherUser::Unavailable()) GTEST_SKIP() << why;
    const std::string name = UniqueName("taken");
    const std::string object = platform::posix_names::UserObjectName(name);
    const std::string runtime = m_Work.Path() + "/run";
    const std::string privateFolder = Private();  // named after this user, not the other
    struct Case {
        const char* what;
        bool runtimeFolder;  // XDG_RUNTIME_DIR set to a folder of this user's
        // Prepares (as this user) and then squats (as the other): the files it holds.
        std::function<std::vector<std::string>()> prepare;
        bool squatted;  // whether the other user manages to make and hold them
        Result expected;
        const char* logged;
    };
    const Case cases[] = {
        // The guard's files are made first and held where this user keeps them.
        {"guard files made first", false,
         [&] {
             const std::string lock = NamedMutex::LockPath(name);
             return std::vector<std::string>{lock, OwnerPath(lock)};
         },
         false, Result::Created, nullptr},
        // Files of the other user's, open to everyone, in this user's own folder.
        {"guard files of the other user in this user's folder", true,
         [&] {
             const std::string lock = NamedMutex::LockPath(name);
             for (const std::string& path : {lock, OwnerPath(lock)}) {
                 const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0666);
                 EXPECT_EQ(::fchown(fd, CAnotherUser::kId, CAnotherUser::kId), 0);
                 EXPECT_EQ(::fchmod(fd, 0666), 0);
                 ::close(fd);
             }
             return std::vector<std::string>{lock, OwnerPath(lock)};
         },
         true, Result::Failed, "owned by another user"},
        // The private folder itself, made first by the other user.
        {"the private folder made first", false,
         [&] {
             return std::vector<std::string>{privateFolder, privateFolder + "/" + object + ".lock",
                                             privateFolder + "/" + object + ".own"};
         },
         true, Result::Failed, "owned by another user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Private());
        fs::remove_all(runtime);
        if (c.runtimeFolder) Folder(runtime, 0711);
        CScopedEnv env("XDG_RUNTIME_DIR", c.runtimeFolder ? runtime.c_str() : nullptr);
        const std::vector<std::string> paths = c.prepare();
        CAnotherUser other;
        EXPECT_EQ(other.Run([&] {
            for (const std::string& path : paths) {
                const bool made =
                    path == privateFolder ? ::mkdir(path.c_str(), 0777) == 0 : HoldLockFile(path);
                if (!made) return false;
            }
            return true;
        }),
                  c.squatted);
        CLogLines log;
        NamedMutex mutex;
        EXPECT_EQ(mutex.Open(name), c.expected);
        if (c.logged) {
            EXPECT_TRUE(log.Has(c.logged)) << log.Text();
        }
    }
}

}  // namespace
