// A file a tool writes in pieces, with a way back to fill in what is known only at the end
// (the packing tool's sizes and offsets), so that a file of any size never has to be whole
// in memory. The old file is replaced only by a complete new one: the pieces go to a
// temporary file in the same folder (NAME.tmp, or a short hashed name; see
// platform::TemporaryNameFor), which Commit renames over it; a file never committed leaves
// no temporary behind, and Ctrl-C waits until one or the other has happened. "-" is
// standard output, and a device or a pipe named as the path is written into as it stands;
// as neither can go back, a patchable one is gathered in an unnamed temporary file first
// and copied out by Commit. Every failure is reported as "PROGRAM: FILE: reason".
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/folder_handle.h"
#include "tool_files.h"

namespace tool {

class COutputFile {
public:
    COutputFile() = default;
    ~COutputFile();
    COutputFile(const COutputFile&) = delete;
    COutputFile& operator=(const COutputFile&) = delete;

    // patchable: WriteAt will be called.
    bool Open(const std::string& path, bool patchable);
    // The file `name` inside an open folder, named `shown` in messages. What is there under
    // that name (a link too) is replaced, never written through.
    bool OpenIn(const platform::FolderHandle& folder, const std::string& name,
                const std::string& shown, bool patchable);

    bool Write(const void* data, size_t size);
    // Writes over bytes written before (a patchable file only).
    bool WriteAt(uint64_t offset, const void* data, size_t size);
    // Bytes written so far.
    uint64_t Size() const { return m_Size; }
    // The file as messages name it.
    const std::string& Shown() const { return m_Shown; }

    // Puts the complete file in place; with sync, on the disk first.
    bool Commit(bool sync);

private:
    bool _Refuse(int error);
    bool _CreateTemporary(bool patchable);
    void _Discard();

    std::string m_Shown;
    platform::FolderHandle m_Folder;  // the temporary's folder
    std::string m_Name, m_Temp;       // set while a temporary waits to be renamed
    int m_Fd = -1;                    // where the pieces go
    bool m_OwnsFd = false;
    int m_CopyTo = -1;  // the stream a gathered file is copied to, or -1
    bool m_OwnsCopyTo = false;
    std::FILE* m_Gathered = nullptr;  // the unnamed temporary file
    uint64_t m_Size = 0;
    std::optional<CDeferInterrupts> m_Defer;
};

}  // namespace tool
