#include "patch/patcher.h"

#include <filesystem>
#include <system_error>

#include "patch/patch_messages.h"
#include "platform/app_paths.h"
#include "platform/file_install.h"
#include "platform/named_mutex.h"
#include "platform/running_programs.h"
#include "platform/text/encoding.h"

int CPatcher::Run() {
    m_Messages.Show(PatchMessage::Start);
    std::string program;
    if (!_FindGame(program)) {
        m_Messages.Show(PatchMessage::GameNotFound);
        return kGameNotFound;
    }
    // The game holds this name while it runs; holding it here keeps the game from starting
    // while its program is being replaced. A copy run headless guards its own folders under
    // another name, so the running processes are asked as well.
    platform::NamedMutex instance;
    platform::NamedMutex::OpenResult opened =
        instance.Open(platform::ProgramInstanceName(platform::Utf8ToSjis(program)));
    if (platform::IsProgramRunning(program))
        opened = platform::NamedMutex::OpenResult::AlreadyExisted;
    switch (opened) {
        case platform::NamedMutex::OpenResult::AlreadyExisted:
            m_Messages.Explain(program, "the game is running; close it and start the patch again");
            m_Messages.Show(PatchMessage::CopyFailed);
            return kGameRunning;
        case platform::NamedMutex::OpenResult::Failed:
            m_Messages.Explain(program, "cannot tell whether the game is running; patching anyway");
            break;
        case platform::NamedMutex::OpenResult::Created:
            break;
    }
    return _Replace(program);
}

bool CPatcher::_FindGame(std::string& program) {
    platform::AppPaths paths;
    if (!m_Options.installFolder.empty()) {
        paths.program = m_Options.installFolder + "/" + kProgramName;
    } else if (!platform::FindInstalledProgram(m_Options.records, paths)) {
        std::string where;
        for (const std::string& record : m_Options.records)
            where += (where.empty() ? "" : ", ") + record;
        m_Messages.Explain(where, "no record names an installed game");
        return false;
    }
    std::error_code error;
    const std::filesystem::path found = std::filesystem::canonical(paths.program, error);
    if (error || !std::filesystem::is_regular_file(found, error)) {
        m_Messages.Explain(paths.program, error ? error.message() : "not a regular file");
        return false;
    }
    program = found.string();
    return true;
}

int CPatcher::_Replace(const std::string& program) {
    const platform::InstallOutcome outcome = platform::InstallFile(m_Options.replacement, program);
    switch (outcome.result) {
        case platform::InstallResult::Installed:
            m_Messages.Show(PatchMessage::Copied);
            return kPatched;
        case platform::InstallResult::SourceUnreadable:
            m_Messages.Explain(outcome.file, outcome.reason);
            m_Messages.Show(PatchMessage::CopyFailed);
            return kReplacementUnreadable;
        case platform::InstallResult::TargetFailed:
            break;
    }
    m_Messages.Explain(outcome.file, outcome.reason);
    m_Messages.Show(PatchMessage::CopyFailed);
    return kCopyFailed;
}
