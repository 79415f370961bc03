// Collects the log's warning and error lines while alive, for tests of diagnostics.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "platform/log.h"

class CLogLines {
public:
    CLogLines() {
        platform::SetLogSink([this](platform::LogLevel level, std::string_view line) {
            if (level > platform::LogLevel::Warning) return;
            std::lock_guard<std::mutex> guard(m_Mutex);
            m_Text.append(line).append("\n");
            ++m_Count;
        });
    }
    ~CLogLines() { platform::SetLogSink({}); }
    CLogLines(const CLogLines&) = delete;
    CLogLines& operator=(const CLogLines&) = delete;

    // Every line so far, each ended by a newline.
    std::string Text() {
        std::lock_guard<std::mutex> guard(m_Mutex);
        return m_Text;
    }
    size_t Count() {
        std::lock_guard<std::mutex> guard(m_Mutex);
        return m_Count;
    }
    bool Has(std::string_view part) { return Text().find(part) != std::string::npos; }

private:
    std::mutex m_Mutex;
    std::string m_Text;
    size_t m_Count = 0;
};
