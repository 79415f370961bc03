// Lets only one copy of the program run per installation: a named mutex called after the
// program's path (backslashes turned into slashes), so that copies installed in different
// folders do not block each other.
#pragma once

#include <string>
#include <string_view>

#include "platform/named_mutex.h"

class CSingleInstance {
public:
    // modulePath: the program file's full path.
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

private:
    platform::NamedMutex m_Mutex;
    bool m_First = true;
};
