#include "patch/patcher.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "patch/patch_messages.h"
#include "platform/app_paths.h"
#include "platform/file_install.h"
#include "platform/named_mutex.h"
#include "platform/running_programs.h"
#include "platform/text/encoding.h"

namespace fs = std::filesystem;

int CPatcher::Run() {
    m_Messages.Show(PatchMessage::Start);
    std::string folder;
    if (!_FindGame(folder)) {
        m_Messages.Show(PatchMessage::GameNotFound);
        return kGameNotFound;
    }
    // The game holds this name while it runs; holding it here keeps the game from starting
    // while its program is being replaced. A copy run headless guards its own folders under
    // another name, so the running processes are asked as well.
    const std::string program = (fs::path(folder) / kProgramName).string();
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
    return _Replace(folder);
}

bool CPatcher::_FindGame(std::string& folder) {
    if (m_Options.installFolder.empty()) {
        if (!_ReadRecords(folder)) return false;
    } else {
        // A folder typed on the command line must hold the game: a mistyped one is not
        // given a new program.
        folder = m_Options.installFolder;
        const fs::path program = fs::path(folder) / kProgramName;
        std::error_code error;
        if (!fs::exists(fs::symlink_status(program, error))) {
            m_Messages.Explain(program.string(), error ? error.message() : std::strerror(ENOENT));
            return false;
        }
    }
    // The game's guard is named after its program's full path with links resolved. A folder
    // that is gone stays as recorded: the copy then fails on it.
    std::error_code error;
    const fs::path found = fs::canonical(folder, error);
    if (!error) folder = found.string();
    return true;
}

bool CPatcher::_ReadRecords(std::string& folder) {
    platform::AppPaths paths;
    std::string record;
    if (!platform::FindInstallRecord(m_Options.records, paths, record)) {
        if (!record.empty()) {
            m_Messages.Explain(record, "Program= or Path= is missing or not a full path");
            return false;
        }
        std::string where;
        for (const std::string& file : m_Options.records)
            if (!file.empty()) where += (where.empty() ? "" : ", ") + file;
        m_Messages.Explain(where, "no record names an installed game");
        return false;
    }
    // Only the program of the recorded folder is ever replaced, whatever else Program= says.
    const fs::path expected = (fs::path(paths.folder) / kProgramName).lexically_normal();
    if (fs::path(paths.program).lexically_normal() != expected) {
        m_Messages.Explain(record, "Program=" + paths.program + " is not " + expected.string() +
                                       ", the program of the folder Path= names; refused");
        return false;
    }
    folder = paths.folder;
    return true;
}

int CPatcher::_Replace(const std::string& folder) {
    const platform::InstallOutcome outcome =
        platform::InstallProgram(m_Options.replacement, folder, kProgramName);
    if (outcome.result == platform::InstallResult::Installed) {
        m_Messages.Show(PatchMessage::Copied);
        return kPatched;
    }
    m_Messages.Explain(outcome.file, outcome.reason);
    m_Messages.Show(PatchMessage::CopyFailed);
    return outcome.result == platform::InstallResult::SourceRefused ? kReplacementUnreadable
                                                                    : kCopyFailed;
}
