/*
 * Checks how DiagnosticOrigin cuts a compiler's pretty function signature down to
 * Class::Operation(), and that the KLOG macros put that origin in front of the formatted message
 * before handing the line to the installed sink.
 */
#include "platform/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Return types, static and const, namespaces (anonymous ones too), template arguments and
// parameter lists are all dropped, leaving only the last class and the function name. A lambda or
// local class reports the function that encloses it, while operator() keeps its own parentheses
// ahead of the added ones.
TEST(DiagnosticOrigin, NamesClassAndOperation) {
    struct Case {
        const char* pretty;
        const char* origin;
    };
    const Case cases[] = {
        {"bool CZipBuffer::Decode(const uint8_t*, uint32_t)", "CZipBuffer::Decode()"},
        {"static void CFoo::Bar()", "CFoo::Bar()"},
        {"platform::FontLibrary::FontLibrary()", "FontLibrary::FontLibrary()"},
        {"void platform::headless::HeadlessHost::Run(int) const", "HeadlessHost::Run()"},
        {"bool KeepDamagedFile(const string&)", "KeepDamagedFile()"},
        {"void {anonymous}::Helper(int)", "Helper()"},
        {"void platform::{anonymous}::Helper(int)", "Helper()"},
        {"void CRows<Traits>::Blend(int) [with Traits = T<32, std::pair<int, int> >]",
         "CRows::Blend()"},
        {"CFoo::Bar()::<lambda(int)>", "CFoo::Bar()"},
        {"auto CFoo::Bar()::(anonymous class)::operator()() const", "CFoo::Bar()"},
        {"bool CFoo::operator()(int)", "CFoo::operator()()"},
        {"std::vector<int> CList<A, B>::Get()", "CList::Get()"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::DiagnosticOrigin(c.pretty), c.origin) << c.pretty;
}

struct Sample {
    void Fail(int n) { KLOG_WARN("failed with %d", n); }
};

TEST(DiagnosticOrigin, MacroPrefixesTheCallingOperation) {
    std::vector<std::string> lines;
    // The sink captures lines by reference, so it must be removed before lines goes out of scope.
    platform::SetLogSink(
        [&](platform::LogLevel, std::string_view line) { lines.emplace_back(line); });
    Sample().Fail(7);
    // This message is expected to fall below the active level and never reach the sink, which is
    // why exactly one line is asserted.
    KLOG_DEBUG("below the level: %d", 1);
    platform::SetLogSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Sample::Fail() failed with 7");
}

}  // namespace
