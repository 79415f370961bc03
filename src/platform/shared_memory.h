// A block of memory shared by name between processes (POSIX shared memory), the way a
// named file mapping works: it lives while any process has it open and is freed with its
// last user. Every opener holds a shared lock on the block; the last one to close removes
// the name, and a block whose users all died (no lock left on it) counts as gone: Open
// fails on it and Create starts it afresh, zero-filled. No exclusion between users: that
// is the named mutex's job.
//
// Another user can make a block under this user's name first: a block that is not this
// user's, or that others can write, is refused. A process of this user can still cut the
// block short at any moment; accesses past the cut then read zeros and write nowhere instead
// of ending the program, and WasCut tells.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class SharedMemory {
public:
    SharedMemory() = default;
    ~SharedMemory();
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    // Closes what is open, then opens the block of that name, making it (zero-filled) when
    // nobody has it open; grows it to `size` bytes when it is smaller. False on failure.
    // Views are `size` bytes.
    bool Create(std::string_view name, size_t size);
    // Closes what is open, then opens a block that another process has open. False when
    // there is none. Views have the size the block has now.
    bool Open(std::string_view name);
    // Maps the block; null when nothing is open, when the block is smaller now than its
    // views (cut by another process) or when mapping fails. Any earlier view is unmapped
    // first.
    void* Map();
    void Unmap();
    // True when another process cut the block short: the last Map found it so, or an access
    // to the view (current or last) went past the cut. That view then reads zeros and keeps
    // its writes to itself. A Map that maps clears it.
    bool WasCut() const;
    // Unmaps and closes; the block is removed when this was its last user.
    void Close();

    bool IsOpen() const { return m_Fd >= 0; }
    // Bytes of the current view (0 when not mapped).
    size_t GetViewSize() const { return m_View ? m_Size : 0; }

    // The system's name of the block for a name (any bytes): per user, from a hash.
    static std::string ObjectName(std::string_view name);

private:
    enum class Mode { Create, Open };
    bool _Open(std::string_view name, Mode mode, size_t size);

    int m_Fd = -1;
    std::string m_Object;
    size_t m_Size = 0;  // of every view
    void* m_View = nullptr;
    int m_Watch = -1;  // keeps a cut from ending the program while mapped
    bool m_Cut = false;
};

}  // namespace platform
