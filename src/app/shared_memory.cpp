/*
 * Wraps a platform mapping and a named mutex. Create or Open attaches to the mapping. Map takes
 * the mutex named by MutexName before mapping the view, and Unmap drops the view before releasing
 * that mutex. Close undoes all of these and forgets the name.
 */
#include "app/shared_memory.h"

#include "platform/clock.h"
#include "platform/log.h"

bool CMutexGuard::Acquire(const std::string& name) {
    // The mutex is reopened only when none is open or the name has changed, so repeated Map calls
    // on one mapping reuse the open mutex.
    if (!m_Mutex.IsOpen() || m_Name != name) {
        m_Name = name;
        if (m_Mutex.Open(name) == platform::NamedMutex::OpenResult::Failed) return false;
    }
    return m_Mutex.Lock(platform::kInfinite);  // at once when opening made this the owner
}

CSharedMemory::~CSharedMemory() {
    Close();
}

bool CSharedMemory::Create(const std::string& name, uint32_t sizeLow, uint32_t sizeHigh) {
    Close();
    // The high half is shifted into place: high 1 and low 16 give 4294967312 bytes.
    const uint64_t size = (uint64_t(sizeHigh) << 32) | sizeLow;
    if (!m_Mapping.Create(name, size_t(size))) return false;
    m_Name = name;
    return true;
}

bool CSharedMemory::Open(const std::string& name) {
    Close();
    if (!m_Mapping.Open(name)) return false;
    m_Name = name;
    return true;
}

void* CSharedMemory::Map() {
    Unmap();
    if (!m_Mapping.IsOpen()) return nullptr;
    // Mapping goes ahead without exclusion when the mutex cannot be had at all.
    if (!m_Guard.Acquire(MutexName(m_Name)))
        KLOG_WARN("no mutex for %s; going on without it", m_Name.c_str());
    return m_Mapping.Map();
}

void CSharedMemory::Unmap() {
    // The view goes before the mutex is released, so a waiting process cannot map while this view
    // still exists.
    m_Mapping.Unmap();
    m_Guard.Release();
}

void CSharedMemory::Close() {
    Unmap();
    m_Guard.Close();
    m_Mapping.Close();
    m_Name.clear();
}
