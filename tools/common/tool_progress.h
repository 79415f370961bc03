// Progress of a long run ("extracting 1200/3000 files"), shown on stderr only when stderr is
// a terminal: nothing reaches a pipe or a log file. Redrawn at most a few times a second.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace tool {

class CProgress {
public:
    // verb: what is being done ("packing"); total: how many items there are.
    CProgress(std::string verb, size_t total);
    ~CProgress();
    CProgress(const CProgress&) = delete;
    CProgress& operator=(const CProgress&) = delete;

    // `done` items are finished.
    void Update(size_t done);

private:
    std::string m_Verb;
    size_t m_Total;
    bool m_Shown;
    bool m_Drawn = false;
    std::chrono::steady_clock::time_point m_Last;
};

}  // namespace tool
