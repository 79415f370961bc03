// Named shared memory between two processes (the game and the script tool), every access
// bracketed by a named mutex: Map takes the mutex named after the mapping (the mapping's
// name followed by "MutexName") and Unmap gives it back, so the views of two processes
// never exist at the same time. A process that dies holding the mutex frees it with its
// death. Map blocks without a time limit while another process holds the view.
#pragma once

#include <cstdint>
#include <string>

#include "platform/named_mutex.h"
#include "platform/shared_memory.h"

// Holds a named mutex from Acquire to Release. The name stays open between the two, so that
// taking the mutex again costs no lock files opened and removed; Close lets it go.
class CMutexGuard {
public:
    // Opens the mutex unless it is open under that name already; when another holder owns
    // it, waits until it is free. False when the mutex cannot be made at all (the caller then
    // goes on without exclusion).
    bool Acquire(const std::string& name);
    void Release() { m_Mutex.Unlock(); }
    void Close() { m_Mutex.Close(); }

private:
    platform::NamedMutex m_Mutex;
    std::string m_Name;  // the name m_Mutex has open, when it is open
};

class CSharedMemory {
public:
    CSharedMemory() = default;
    virtual ~CSharedMemory();
    CSharedMemory(const CSharedMemory&) = delete;
    CSharedMemory& operator=(const CSharedMemory&) = delete;

    // Opens the mapping of that name, making it when nobody has it open. The size comes in
    // two halves, low and high 32 bits. False (and closed) on failure.
    bool Create(const std::string& name, uint32_t sizeLow, uint32_t sizeHigh);
    // Opens a mapping another process made. False (and closed) when there is none.
    bool Open(const std::string& name);
    // Takes the mutex (waiting for it), then maps the whole block: the view, or null
    // without a mapping. Any earlier view is unmapped and its mutex released first.
    void* Map();
    // Unmaps the view and releases the mutex.
    void Unmap();
    void Close();

    const std::string& GetName() const { return m_Name; }
    // Bytes of the current view (0 when not mapped).
    size_t GetViewSize() const { return m_Mapping.GetViewSize(); }
    // True when another process cut the block short under the last Map (see
    // platform::SharedMemory): what that view read was zeros, and what it wrote went nowhere.
    bool WasCut() const { return m_Mapping.WasCut(); }

    static std::string MutexName(const std::string& mappingName) {
        return mappingName + "MutexName";
    }

private:
    std::string m_Name;
    platform::SharedMemory m_Mapping;  // the mapping and its view
    CMutexGuard m_Guard;
};
