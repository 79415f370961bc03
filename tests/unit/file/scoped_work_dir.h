// A fresh temporary working folder for one test: created and entered on construction,
// left and removed on destruction. Helpers write files into it.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/file_system.h"

// Tests on one thread only: the process's current directory changes for the object's whole life.
class ScopedWorkDir {
public:
    // The previous directory is saved before anything else, so the destructor can return to it.
    ScopedWorkDir() : m_Previous(std::filesystem::current_path()) {
        // mkdtemp rewrites the X's in place, so the pattern must be a writable array and not a
        // string literal.
        char pattern[] = "/tmp/korvane-test-XXXXXX";
        m_Path = mkdtemp(pattern);
        std::filesystem::current_path(m_Path);
        // The save folder setting is reset here and again in the destructor, so no test inherits
        // another's.
        platform::SetSaveFolder("");
    }
    ~ScopedWorkDir() {
        // The test goes back to the previous directory before the removal, so the process is not
        // left inside a deleted folder.
        std::filesystem::current_path(m_Previous);
        platform::SetSaveFolder("");
        // The error_code overload keeps a failed cleanup from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    // Copies are deleted because each copy would remove the same folder on destruction.
    ScopedWorkDir(const ScopedWorkDir&) = delete;
    ScopedWorkDir& operator=(const ScopedWorkDir&) = delete;

    const std::string& Path() const { return m_Path; }

    // Writes a file (host path relative to the folder), making its folders.
    void Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
        std::filesystem::path path = std::filesystem::path(m_Path) / relative;
        // Missing parent folders are created first, so "cfg/list.txt" works in a new folder.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    void Write(const std::string& relative, const std::string& text) const {
        Write(relative, std::vector<uint8_t>(text.begin(), text.end()));
    }
    std::vector<uint8_t> Read(const std::string& relative) const {
        std::vector<uint8_t> bytes;
        // A missing or unreadable file gives an empty vector, which looks the same as an empty
        // file.
        if (!platform::ReadWholeFile(m_Path + "/" + relative, bytes)) bytes.clear();  // missing
        return bytes;
    }
    bool Exists(const std::string& relative) const {
        return std::filesystem::exists(std::filesystem::path(m_Path) / relative);
    }

private:
    std::filesystem::path m_Previous;
    std::string m_Path;
};

inline std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}
