/*
 * Path helpers over Shift-JIS byte strings. Every scan goes through ForEachSingleByte, which skips
 * the trail byte after a lead byte so that byte is never matched as a separator, colon, dot or
 * letter. GetFullPath builds absolute backslash paths from the engine's current directory, and
 * MakeDirectories and FileExists pass that result through platform::ResolvePath before reaching
 * the host file system.
 */
#include "file/path.h"

#include <vector>

#include "platform/file_system.h"
#include "platform/text/encoding.h"

namespace {

// Calls visit(index) for every byte that is not the second byte of a two-byte character.
template <typename Visit>
void ForEachSingleByte(const std::string& s, Visit visit) {
    for (size_t i = 0; i < s.size(); ++i) {
        visit(i);
        // This ++i and the loop's own ++i step over the trail byte together; a lead byte at the
        // last index simply ends the loop.
        if (platform::IsSjisLeadByte((unsigned char)s[i])) ++i;
    }
}

std::string Replace(const std::string& path, char from, char to) {
    std::string out = path;
    ForEachSingleByte(out, [&](size_t i) {
        if (out[i] == from) out[i] = to;
    });
    return out;
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// A drive is an ASCII letter and a colon at the start ("C:").
bool HasDrive(const std::string& path) {
    if (path.size() < 2 || path[1] != ':') return false;
    const char c = path[0];
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

bool IsAbsolutePath(const std::string& path) {
    if (path.size() < 2) return false;
    if (IsSeparator(path[0])) return true;
    bool colon = false;
    // Any ':' in a single-byte position counts, not only one at index 1, so "a:b" is absolute; a
    // one-byte path was already refused above.
    ForEachSingleByte(path, [&](size_t i) { colon = colon || path[i] == ':'; });
    return colon;
}

std::string ToBackslash(const std::string& path) {
    return Replace(path, '/', '\\');
}
std::string ToSlash(const std::string& path) {
    return Replace(path, '\\', '/');
}

std::string CollapseBackslashes(const std::string& path) {
    std::string in = ToBackslash(path);
    std::string out;
    out.reserve(in.size());
    bool previousSlash = false;
    for (size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        // A lead byte copies its trail byte unchanged and resets previousSlash, so a trail byte
        // equal to '\' is never collapsed; a lead byte in the last position falls through to the
        // plain handling.
        if (platform::IsSjisLeadByte((unsigned char)c) && i + 1 < in.size()) {
            out += c;
            out += in[++i];
            previousSlash = false;
            continue;
        }
        // At index 1 a second backslash is kept, so "\\server" keeps its leading pair; elsewhere a
        // run such as "a\\\b" shrinks to "a\b".
        if (c == '\\' && previousSlash && i != 1) continue;
        previousSlash = c == '\\';
        out += c;
    }
    return out;
}

std::string GetFullPath(const std::string& path) {
    if (IsAbsolutePath(path)) return CollapseBackslashes(ToBackslash(path));
    std::vector<std::string> parts =
        platform::SplitEnginePath(platform::GetCurrentDirectoryEngine());
    // Components are appended to those of the current directory; ".." pops one and stops at the
    // root instead of failing, so "..\..\x" from "\d" gives "\x".
    for (std::string& part : platform::SplitEnginePath(path)) {
        if (part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(std::move(part));
    }
    std::string full;
    for (const std::string& part : parts) full += "\\" + part;
    // An empty component list yields "\", and a trailing separator on the input is kept on the
    // result.
    if (full.empty() || (!path.empty() && IsSeparator(path.back()))) full += '\\';
    return full;
}

std::string GetParentPath(const std::string& path) {
    std::string s = CollapseBackslashes(ToBackslash(path));
    size_t start = 0;
    while (start < s.size() && s[start] == '\\') ++start;
    // cut is the last backslash past the leading ones and before the final byte: "\a\b" gives
    // "\a", while "\a" and "\a\" have no cut and come back unchanged.
    size_t cut = std::string::npos;
    ForEachSingleByte(s, [&](size_t i) {
        if (i > start && i + 1 < s.size() && s[i] == '\\') cut = i;
    });
    return cut == std::string::npos ? s : s.substr(0, cut);
}

std::pair<std::string, std::string> SplitDirName(const std::string& path) {
    size_t nameStart = 0;
    // The name starts after the drive or the last separator, whichever is later: "C:x" splits into
    // ("C:", "x"), and "\x" keeps its lone backslash as the directory.
    if (HasDrive(path)) nameStart = 2;
    ForEachSingleByte(path, [&](size_t i) {
        if (IsSeparator(path[i])) nameStart = i + 1;
    });
    std::string dir = path.substr(0, nameStart);
    bool onlySeparators = !dir.empty() && dir.find_first_not_of("\\/") == std::string::npos;
    if (!onlySeparators && !dir.empty() && IsSeparator(dir.back())) dir.pop_back();
    return {dir, path.substr(nameStart)};
}

std::pair<std::string, std::string> SplitNameExt(const std::string& name) {
    size_t dot = std::string::npos;
    ForEachSingleByte(name, [&](size_t i) {
        if (name[i] == '.') dot = i;
        if (IsSeparator(name[i])) dot = std::string::npos;
    });
    if (dot == std::string::npos) return {name, ""};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

void LowerPathInPlace(std::string& path) {
    ForEachSingleByte(path, [&](size_t i) {
        if (path[i] >= 'A' && path[i] <= 'Z') path[i] = char(path[i] - 'A' + 'a');
    });
}

std::string ToLowerPath(const std::string& path) {
    std::string out = path;
    LowerPathInPlace(out);
    return out;
}

bool MakeDirectories(const std::string& path) {
    return platform::MakeDirectories(platform::ResolvePath(GetFullPath(path)));
}

bool FileExists(const std::string& path) {
    return !path.empty() && platform::PathExists(platform::ResolvePath(GetFullPath(path)));
}
