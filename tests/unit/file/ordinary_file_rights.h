// Root reads and writes every file whatever its mode, so a test of a file the player cannot
// read (mode 000) proves nothing when the tests run as root. For its life this object makes
// the calling thread check file modes as any user does: root gives up, in its effective set
// only, the two capabilities that pass them by (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH), and
// takes them back at the end. Other users have nothing to give up.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class ScopedOrdinaryFileRights {
public:
    ScopedOrdinaryFileRights() {
        if (geteuid() != 0 || syscall(SYS_capget, &m_Header, m_Saved) != 0) return;
        __user_cap_data_struct lowered[2] = {m_Saved[0], m_Saved[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_Lowered = syscall(SYS_capset, &m_Header, lowered) == 0;
    }
    ~ScopedOrdinaryFileRights() {
        if (m_Lowered) syscall(SYS_capset, &m_Header, m_Saved);
    }
    ScopedOrdinaryFileRights(const ScopedOrdinaryFileRights&) = delete;
    ScopedOrdinaryFileRights& operator=(const ScopedOrdinaryFileRights&) = delete;

    // Whether a file of mode 000 is now out of this thread's reach.
    bool Holds() const { return geteuid() != 0 || m_Lowered; }

private:
    __user_cap_header_struct m_Header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_Saved[2]{};
    bool m_Lowered = false;
};
