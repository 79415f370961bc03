/*
 * Opens the instance mutex under the platform's name for the given path and records whether the
 * mutex already existed. Headless runs pass a composite name built by HeadlessName.
 */
#include "app/single_instance.h"

#include "platform/log.h"

std::string CSingleInstance::MutexName(std::string_view modulePath) {
    return platform::ProgramInstanceName(modulePath);
}

CSingleInstance::CSingleInstance(std::string_view modulePath) {
    using Result = platform::NamedMutex::OpenResult;
    Result result = m_Mutex.Open(MutexName(modulePath));
    if (result == Result::Failed) {
        KLOG_WARN(
            "the instance lock cannot be opened; "
            "running without it");
    }
    m_First = result != Result::AlreadyExisted;
}

std::string CSingleInstance::HeadlessName(std::string_view modulePath, std::string_view dataFolder,
                                          std::string_view saveFolder) {
    std::string name(modulePath);
    // Newlines separate the parts: path "/g" with folders "d" and "s" gives
    // "/g\n--headless\nd\ns".
    name.append("\n--headless\n").append(dataFolder).append("\n").append(saveFolder);
    return name;
}
