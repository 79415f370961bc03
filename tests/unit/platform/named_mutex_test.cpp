#include "platform/named_mutex.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

using platform::NamedMutex;
using Result = NamedMutex::OpenResult;

std::string UniqueName(const char* what) {
    return std::string("korvane test ") + what + " " + std::to_string(::getpid());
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

}  // namespace
