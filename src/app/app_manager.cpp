/*
 * Keeps a vector of per-thread Record entries, each holding non-owning pointers to a thread's
 * application, client, presenter and sound owner plus a user value. Three member-pointer templates
 * serve the set, get and clear requests for all four pointer kinds. Each public call holds m_Lock
 * for its whole list operation, and _Find and _FindOrAdd are called only with it held. A Set
 * through a window key that matches no record adds a record for the calling thread, not for the
 * window's thread.
 */
#include "app/app_manager.h"

#include <algorithm>

#include "app/app_base.h"
#include "app/critical_lock.h"
#include "app/window.h"

CAppManager& CAppManager::GetInstance() {
    // Function-local statics are created once under the runtime's own lock.
    static CAppManager instance;
    return instance;
}

// A null key matches the record of the calling thread; any other key matches the first record
// whose window owner reports that handle. A record without a window owner can therefore be found
// only by thread.
CAppManager::Record* CAppManager::_Find(WindowHandle key) {
    for (Record& record : m_Records) {
        if (key == nullptr) {
            if (record.thread == std::this_thread::get_id()) return &record;
        } else if (record.windowOwner && record.windowOwner->GetHWnd() == key) {
            return &record;
        }
    }
    return nullptr;
}

CAppManager::Record& CAppManager::_FindOrAdd(WindowHandle key) {
    if (Record* record = _Find(key)) return *record;
    // emplace_back may reallocate and so invalidate earlier Record pointers; every use here stays
    // inside one hold of the lock.
    Record& record = m_Records.emplace_back();
    record.thread = std::this_thread::get_id();
    return record;
}

template <typename T>
void CAppManager::_Set(T* Record::*field, T* object, WindowHandle key) {
    CCriticalLock lock(m_Lock);
    _FindOrAdd(key).*field = object;
}

template <typename T>
T* CAppManager::_Get(T* Record::*field, WindowHandle key) {
    CCriticalLock lock(m_Lock);
    Record* record = _Find(key);
    return record ? record->*field : nullptr;
}

template <typename T>
void CAppManager::_Clear(T* Record::*field, T* object) {
    // A null object is ignored, so that clearing does not match the null fields of unrelated
    // records.
    if (!object) return;
    CCriticalLock lock(m_Lock);
    for (Record& record : m_Records) {
        if (record.*field == object) record.*field = nullptr;
    }
    // IsEmpty does not look at userValue, so a record that holds only a user value is dropped and
    // its value is lost once its four pointers are cleared.
    std::erase_if(m_Records, [](const Record& record) { return record.IsEmpty(); });
}

void CAppManager::SetWindowOwner(CAppBase* app, WindowHandle key) {
    _Set(&Record::windowOwner, app, key);
}
CAppBase* CAppManager::GetWindowOwner(WindowHandle key) {
    return _Get(&Record::windowOwner, key);
}
void CAppManager::ClearWindowOwner(CAppBase* app) {
    _Clear(&Record::windowOwner, app);
}

void CAppManager::SetClient(CAppClient* client, WindowHandle key) {
    _Set(&Record::client, client, key);
}
CAppClient* CAppManager::GetClient(WindowHandle key) {
    return _Get(&Record::client, key);
}
void CAppManager::ClearClient(CAppClient* client) {
    _Clear(&Record::client, client);
}

void CAppManager::SetPresenter(CPresenter* presenter, WindowHandle key) {
    _Set(&Record::presenter, presenter, key);
}
CPresenter* CAppManager::GetPresenter(WindowHandle key) {
    return _Get(&Record::presenter, key);
}
void CAppManager::ClearPresenter(CPresenter* presenter) {
    _Clear(&Record::presenter, presenter);
}

void CAppManager::SetSoundOwner(void* owner, WindowHandle key) {
    _Set(&Record::soundOwner, owner, key);
}
void* CAppManager::GetSoundOwner(WindowHandle key) {
    return _Get(&Record::soundOwner, key);
}
void CAppManager::ClearSoundOwner(void* owner) {
    _Clear(&Record::soundOwner, owner);
}

void CAppManager::SetUserValue(int32_t value, WindowHandle key) {
    CCriticalLock lock(m_Lock);
    _FindOrAdd(key).userValue = value;
}

int32_t CAppManager::GetUserValue(WindowHandle key) {
    CCriticalLock lock(m_Lock);
    Record* record = _Find(key);
    // Without a matching record the answer is 0, the same as a stored 0.
    return record ? record->userValue : 0;
}

WindowHandle CAppManager::GetHWnd() {
    CCriticalLock lock(m_Lock);
    Record* record = _Find(nullptr);
    return record && record->windowOwner ? record->windowOwner->GetHWnd() : nullptr;
}

// The lock is released when this returns, so the caller's use of the window is not guarded by the
// registry.
CWindow* CAppManager::_FindWindow(WindowHandle key) {
    CCriticalLock lock(m_Lock);
    Record* record = _Find(key);
    return record && record->windowOwner ? record->windowOwner->GetWindow() : nullptr;
}

// The window's listener lock is taken without holding the registry's: listeners run under
// the listener lock and may look things up here.
void CAppManager::AddWindowListener(IWindowListener* listener, WindowHandle key) {
    if (CWindow* window = _FindWindow(key)) window->AddListener(listener);
}

void CAppManager::RemoveWindowListener(IWindowListener* listener, WindowHandle key) {
    if (CWindow* window = _FindWindow(key)) window->RemoveListener(listener);
}
