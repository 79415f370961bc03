// Something that sees the messages of a window. Listener lists hold plain pointers and
// never delete; an answer other than 0 consumes the message.
#pragma once

#include <cstdint>

#include "platform/messages.h"

class IWindowListener {
public:
    virtual LRESULT OnMessage(WindowHandle window, uint32_t message, WPARAM wParam,
                              LPARAM lParam) = 0;
    virtual ~IWindowListener() = default;
};

// A listener that hands every message to a member function of its owner, for classes that
// listen to their window through a member.
template <typename Owner, LRESULT (Owner::*Handler)(WindowHandle, uint32_t, WPARAM, LPARAM)>
class CForwardingListener : public IWindowListener {
public:
    explicit CForwardingListener(Owner& owner) : m_Owner(owner) {}
    LRESULT OnMessage(WindowHandle window, uint32_t message, WPARAM wParam,
                      LPARAM lParam) override {
        return (m_Owner.*Handler)(window, message, wParam, lParam);
    }

private:
    Owner& m_Owner;
};
