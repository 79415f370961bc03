// Lets only one copy of the program run per installation: a named mutex called after the
// program's path (backslashes turned into slashes), so that copies installed in different
// folders do not block each other. Headless runs are guarded per data and save folder.
#pragma once

#include <string>
#include <string_view>

#include "platform/named_mutex.h"

class CSingleInstance {
public:
    // modulePath: the program file's full path (or a HeadlessName).
    explicit CSingleInstance(std::string_view modulePath);
    ~CSingleInstance() = default;
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    // True unless another instance holds the name. A name that cannot be opened at all
    // does not stop the program.
    bool IsFirstInstance() const { return m_First; }

    // The mutex name for a program path: every backslash that is not the second byte of a
    // two-byte character becomes a slash.
    static std::string MutexName(std::string_view modulePath);
    // What a headless run passes instead of the program path: the path with the data and save
    // folders, so that headless runs on other folders (tests, batch screenshots) do not stop
    // each other, while two on the same folders still do.
    static std::string HeadlessName(std::string_view modulePath, std::string_view dataFolder,
                                    std::string_view saveFolder);

private:
    platform::NamedMutex m_Mutex;
    bool m_First = true;
};
