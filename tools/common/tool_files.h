// Whole files in and out of a tool. "-" is standard input where a file is read and standard
// output where one is written; pipes and /dev/stdin work. Every failure is reported as
// "PROGRAM: FILE: reason" before false is returned.
#pragma once

#include <signal.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tool {

bool IsStandardStream(const std::string& path);
// How a file is named in messages: "-" is "standard input" or "standard output".
std::string InputName(const std::string& path);
std::string OutputName(const std::string& path);

// Reads a whole file (a folder or a missing file is refused with the system's reason).
bool ReadInput(const std::string& path, std::vector<uint8_t>& bytes);
bool ReadInput(const std::string& path, std::string& text);

// Writes a whole file: the old file is replaced only once the new contents are complete
// (and, with sync, on the disk); an interruption never leaves a temporary file behind. A
// device or a pipe given as the path is written into as it stands, never replaced. A file
// written in pieces: COutputFile (tool_output_file.h).
bool WriteOutput(const std::string& path, const void* data, size_t size, bool sync = true);

// Holds back Ctrl-C and the like while it lives, so that a file being written is finished
// (or its temporary removed) before the program ends; the signal then takes effect.
class CDeferInterrupts {
public:
    CDeferInterrupts();
    ~CDeferInterrupts();
    CDeferInterrupts(const CDeferInterrupts&) = delete;
    CDeferInterrupts& operator=(const CDeferInterrupts&) = delete;

    // True once one of the signals held back has arrived: a long piece of work stops early.
    bool Pending() const;

private:
    sigset_t m_Old;
};

// Pushes what was written without sync to the disk of the file system holding `path`.
bool SyncFileSystem(const std::string& path);

}  // namespace tool
