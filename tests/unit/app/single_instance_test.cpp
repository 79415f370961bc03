/*
 * Checks that CSingleInstance builds its mutex name from the program path by turning each
 * backslash into a slash. A byte with the backslash value is left alone when it is the second byte
 * of a two-byte character. The tests also check that a second object for the same path is not the
 * first instance, while a different path is.
 */
#include "app/single_instance.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace {

TEST(SingleInstance, MutexNameTurnsBackslashesIntoSlashesButNotTrailBytes) {
    struct Case {
        std::string path, name;
    };
    const Case cases[] = {
        {"C:\\Games\\Korvane\\Korvane.exe", "C:/Games/Korvane/Korvane.exe"},
        {"/usr/games/korvane", "/usr/games/korvane"},
        // 0x95 0x5C is one two-byte character whose second byte is not a separator.
        {"C:\\\x95\x5C\\k.exe", "C:/\x95\x5C/k.exe"},
        {"\\\\server\\share\\k.exe", "//server/share/k.exe"},
    };
    for (const Case& c : cases) EXPECT_EQ(CSingleInstance::MutexName(c.path), c.name) << c.path;
}

TEST(SingleInstance, SecondInstanceOfTheSamePathIsNotFirst) {
    // The process id keeps the path unique to this test run.
    const std::string path = "/korvane-test/" + std::to_string(::getpid()) + "/bin/korvane";
    CSingleInstance first(path);
    EXPECT_TRUE(first.IsFirstInstance());
    {
        CSingleInstance second(path);
        EXPECT_FALSE(second.IsFirstInstance());
        // Another installation path is another program.
        CSingleInstance elsewhere(path + "2");
        EXPECT_TRUE(elsewhere.IsFirstInstance());
    }
}

}  // namespace
