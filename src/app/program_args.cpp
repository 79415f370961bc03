/*
 * Holds the argument list and publishes the newest holder through a global pointer. It also runs
 * two global callback lists: start-up callbacks when a holder is built, and shut-down callbacks
 * after the thread registry's WaitAll in the destructor. Callbacks can be added from any thread
 * under one mutex.
 */
#include "app/program_args.h"

#include <mutex>

#include "app/thread_registry.h"

namespace {

std::mutex g_callbackMutex;
std::vector<CProgramArgs::Callback> g_startupCallbacks;
std::vector<CProgramArgs::Callback> g_shutdownCallbacks;
CProgramArgs* g_programArgs = nullptr;

// The list is swapped out under the lock and run outside it. A callback can therefore add further
// callbacks without blocking; these wait for the next run.
void RunAndClear(std::vector<CProgramArgs::Callback>& callbacks) {
    std::vector<CProgramArgs::Callback> run;
    {
        std::lock_guard lock(g_callbackMutex);
        run.swap(callbacks);
    }
    for (auto& callback : run) callback();
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
    std::vector<std::string> arguments;
    size_t pos = 0;
    while (pos < line.size()) {
        if (line[pos] == '"') {
            // Runs to a closing quote that is followed by a blank or the end of the line.
            size_t start = pos + 1;
            size_t close = start;
            while (close < line.size() &&
                   !(line[close] == '"' && (close + 1 == line.size() || line[close + 1] == ' '))) {
                ++close;
            }
            arguments.emplace_back(line.substr(start, close - start));
            // Without a closing quote, close reaches the end and pos passes it, which ends the
            // loop.
            pos = close + 2;  // the quote and the blank after it
        } else {
            size_t blank = line.find(' ', pos);
            if (blank == std::string_view::npos) blank = line.size();
            arguments.emplace_back(line.substr(pos, blank - pos));
            // A trailing blank adds no empty argument: "a " gives only a.
            pos = blank + 1;
        }
    }
    return arguments;
}

CProgramArgs::CProgramArgs(std::vector<std::string> arguments) : m_Arguments(std::move(arguments)) {
    _Publish();
}

CProgramArgs::CProgramArgs(std::string_view commandLine)
    : m_Arguments(SplitCommandLine(commandLine)) {
    _Publish();
}

void CProgramArgs::_Publish() {
    // A newer holder replaces an earlier one. The destructor clears the pointer only if it still
    // points here.
    g_programArgs = this;
    RunAndClear(g_startupCallbacks);
}

CProgramArgs::~CProgramArgs() {
    // Engine threads are waited for first, so shut-down callbacks never run alongside them.
    CThreadRegistry::GetInstance().WaitAll();
    RunAndClear(g_shutdownCallbacks);
    if (g_programArgs == this) g_programArgs = nullptr;
}

CProgramArgs* CProgramArgs::Get() {
    return g_programArgs;
}

int CProgramArgs::GetArgumentCount() const {
    return int(m_Arguments.size());
}

std::string CProgramArgs::GetArgument(int index) const {
    if (index < 0 || size_t(index) >= m_Arguments.size()) return {};
    return m_Arguments[size_t(index)];
}

void CProgramArgs::AddStartupCallback(Callback callback) {
    std::lock_guard lock(g_callbackMutex);
    g_startupCallbacks.push_back(std::move(callback));
}

void CProgramArgs::AddShutdownCallback(Callback callback) {
    std::lock_guard lock(g_callbackMutex);
    g_shutdownCallbacks.push_back(std::move(callback));
}
