/*
 * Records where the program and its folder are installed, as a small text file of Program= and
 * Path= lines, and reads such records back. Writing skips a file that already holds the same text,
 * and creates the record's folder before replacing the file. Reading accepts only regular files,
 * limited to kLongestRecord bytes, whose two values are absolute single-line paths.
 * FindInstallRecord takes the first readable file from a list of candidates and reports which one
 * it used.
 */
#include "platform/app_paths.h"

#include <sys/stat.h>

#include <cstdint>
#include <string_view>

#include "platform/file_system.h"
#include "platform/log.h"

namespace platform {
namespace {

constexpr const char* kRecordName = "app-paths";
constexpr const char* kProgramKey = "Program";
constexpr const char* kFolderKey = "Path";
constexpr size_t kLongestRecord = 64 * 1024;

std::string Format(const AppPaths& paths) {
    return std::string(
               "# Where Korvane is installed; the game writes this each time it starts.\n") +
           kProgramKey + "=" + paths.program + "\n" + kFolderKey + "=" + paths.folder + "\n";
}

bool IsRecordable(const std::string& path) {
    // Each value is stored on one line, so a path that is relative or holds a line break could not
    // be read back as written.
    return !path.empty() && path[0] == '/' && path.find_first_of("\r\n") == std::string::npos;
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The record's text, when it is a regular file that can be read.
bool ReadRecordText(const std::string& file, std::vector<uint8_t>& bytes) {
    // Rejects folders, devices and missing files before reading, and passes the 64 KiB limit to
    // the read.
    return IsRegularFile(file) && ReadWholeFile(file, bytes, kLongestRecord);
}

bool ParseAppPaths(std::string_view text, AppPaths& out) {
    AppPaths found;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // After the last line, end is text.size(), so start moves past the end and the loop stops.
        start = end + 1;
        // Accepts CRLF line ends as well as LF.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const size_t equals = line.find('=');
        // Comment lines and lines without '=' are skipped. When a key repeats, the value on its
        // last line wins.
        if (line.empty() || line[0] == '#' || equals == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, equals);
        const std::string value(line.substr(equals + 1));
        if (key == kProgramKey) found.program = value;
        if (key == kFolderKey) found.folder = value;
    }
    // Both keys must be present with recordable values; otherwise out is left unchanged.
    if (!IsRecordable(found.program) || !IsRecordable(found.folder)) return false;
    out = found;
    return true;
}

}  // namespace

std::string UserAppPathsFile() {
    const std::string folder = GetUserDataFolder();
    // An empty result means there is no user data folder, and WriteAppPaths turns that into a
    // refusal.
    return folder.empty() ? folder : folder + "/" + kRecordName;
}

std::string SystemAppPathsFile() {
    return std::string("/etc/korvane/") + kRecordName;
}

bool ReadAppPaths(const std::string& file, AppPaths& out) {
    std::vector<uint8_t> bytes;
    return ReadRecordText(file, bytes) &&
           ParseAppPaths({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, out);
}

bool WriteAppPaths(const std::string& file, const AppPaths& paths) {
    if (file.empty()) return false;  // no user data folder: nowhere to record it
    if (!IsRecordable(paths.program) || !IsRecordable(paths.folder)) {
        KLOG_WARN("%s cannot be recorded in %s", paths.program.c_str(), file.c_str());
        return false;
    }
    const std::string text = Format(paths);
    std::vector<uint8_t> old;
    // A record that already holds the same text is not rewritten, so starting again with the same
    // paths leaves the file untouched.
    if (ReadWholeFile(file, old) &&
        std::string_view(reinterpret_cast<const char*>(old.data()), old.size()) == text) {
        return true;
    }
    const size_t slash = file.rfind('/');
    // A path such as "/record", whose slash is at position 0, needs no folder made.
    if (slash != std::string::npos && slash > 0) {
        const std::string folder = file.substr(0, slash);
        MakeDirectories(folder);
        if (!IsDirectory(folder)) {
            KLOG_WARN("the folder %s cannot be made", folder.c_str());
            return false;
        }
    }
    return ReplaceFile(file, text.data(), text.size());
}

bool FindInstallRecord(const std::vector<std::string>& records, AppPaths& out,
                       std::string& record) {
    for (const std::string& file : records) {
        std::vector<uint8_t> bytes;
        if (file.empty() || !ReadRecordText(file, bytes)) continue;
        record = file;
        // The first record that exists decides the result even when it fails to parse, and later
        // files in the list are not tried.
        return ParseAppPaths({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, out);
    }
    record.clear();
    return false;
}

}  // namespace platform
