// Per-thread records of the services an engine object may need: the application that
// drives the thread's window, the game object (client), the presenter and the sound-device
// owner. Lookups take key 0 for the calling thread, or a window handle for the thread whose
// application owns that window. The list does not own what it holds.
#pragma once

#include <cstdint>
#include <thread>
#include <vector>

#include "app/critical_section.h"
#include "platform/messages.h"

class CAppBase;
class CAppClient;
class CPresenter;
class CWindow;
class IWindowListener;

class CAppManager {
public:
    // Created on first use, destroyed at process exit.
    static CAppManager& GetInstance();

    CAppManager(const CAppManager&) = delete;
    CAppManager& operator=(const CAppManager&) = delete;

    // Set stores into the record the key selects, or into a new record of the calling
    // thread when there is none; Clear removes the object from whichever record holds it
    // and drops a record once it holds nothing.
    void SetWindowOwner(CAppBase* app, WindowHandle key = nullptr);
    CAppBase* GetWindowOwner(WindowHandle key = nullptr);
    void ClearWindowOwner(CAppBase* app);

    void SetClient(CAppClient* client, WindowHandle key = nullptr);
    CAppClient* GetClient(WindowHandle key = nullptr);
    void ClearClient(CAppClient* client);

    void SetPresenter(CPresenter* presenter, WindowHandle key = nullptr);
    CPresenter* GetPresenter(WindowHandle key = nullptr);
    void ClearPresenter(CPresenter* presenter);

    // The sound-device owner is the sound room's own type; it is kept untyped here.
    void SetSoundOwner(void* owner, WindowHandle key = nullptr);
    void* GetSoundOwner(WindowHandle key = nullptr);
    void ClearSoundOwner(void* owner);

    void SetUserValue(int32_t value, WindowHandle key = nullptr);
    int32_t GetUserValue(WindowHandle key = nullptr);

    // The calling thread's application window, or null.
    WindowHandle GetHWnd();
    // Adds the listener to (removes it from) the window of the key's application; nothing
    // happens without an application or a window. Called on the window's thread.
    void AddWindowListener(IWindowListener* listener, WindowHandle key = nullptr);
    void RemoveWindowListener(IWindowListener* listener, WindowHandle key = nullptr);

private:
    struct Record {
        std::thread::id thread;
        CAppBase* windowOwner = nullptr;
        CAppClient* client = nullptr;
        CPresenter* presenter = nullptr;
        void* soundOwner = nullptr;
        int32_t userValue = 0;

        bool IsEmpty() const { return !windowOwner && !client && !presenter && !soundOwner; }
    };

    CAppManager() = default;
    ~CAppManager() = default;

    Record* _Find(WindowHandle key);
    Record& _FindOrAdd(WindowHandle key);
    // The window of the key's application, or null.
    CWindow* _FindWindow(WindowHandle key);
    template <typename T>
    void _Set(T* Record::*field, T* object, WindowHandle key);
    template <typename T>
    T* _Get(T* Record::*field, WindowHandle key);
    template <typename T>
    void _Clear(T* Record::*field, T* object);

    std::vector<Record> m_Records;
    CCriticalSection m_Lock;
};
