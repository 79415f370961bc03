#include "tool_progress.h"

#include <unistd.h>

#include <cstdio>

namespace tool {
namespace {
constexpr auto kRedraw = std::chrono::milliseconds(100);
}

CProgress::CProgress(std::string verb, size_t total)
    : m_Verb(std::move(verb)), m_Total(total), m_Shown(isatty(STDERR_FILENO) == 1) {}

CProgress::~CProgress() {
    // The line is cleared so that what follows starts on a clean line.
    if (m_Drawn) std::fputs("\r\033[K", stderr);
}

void CProgress::Update(size_t done) {
    if (!m_Shown) return;
    const auto now = std::chrono::steady_clock::now();
    if (m_Drawn && now - m_Last < kRedraw) return;
    m_Last = now;
    std::fprintf(stderr, "\r%s %zu/%zu files", m_Verb.c_str(), done, m_Total);
    std::fflush(stderr);
    m_Drawn = true;
}

}  // namespace tool
