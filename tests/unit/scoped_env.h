// Sets an environment variable (or unsets it, for null) for the life of the object, then
// puts back what was there.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

class CScopedEnv {
public:
    CScopedEnv(const char* name, const char* value) : m_Name(name) {
        if (const char* old = std::getenv(name)) m_Old = old;
        Set(value);
    }
    ~CScopedEnv() { Set(m_Old ? m_Old->c_str() : nullptr); }
    CScopedEnv(const CScopedEnv&) = delete;
    CScopedEnv& operator=(const CScopedEnv&) = delete;

private:
    void Set(const char* value) {
        if (value) {
            ::setenv(m_Name.c_str(), value, 1);
        } else {
            ::unsetenv(m_Name.c_str());
        }
    }

    std::string m_Name;
    std::optional<std::string> m_Old;
};
