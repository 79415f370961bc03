// Path functions over Shift-JIS byte strings. The second byte of a two-byte character is
// never taken for '/', '\', ':', '.' or a letter. Absolute paths begin with two backslashes
// (network), hold a ':' (drive) or begin with one separator (the host's root).
#pragma once

#include <string>
#include <utility>

bool IsAbsolutePath(const std::string& path);
// Absolute names are normalised to backslashes; relative ones are taken from the current
// directory, with "." and ".." components resolved.
std::string GetFullPath(const std::string& path);
std::string ToBackslash(const std::string& path);
std::string ToSlash(const std::string& path);
// Drops a '\' that directly follows another, except at byte index 1 (a network path's pair).
std::string CollapseBackslashes(const std::string& path);
// The folder that holds path; a path with no folder above it comes back unchanged.
std::string GetParentPath(const std::string& path);
// (drive + directory, name + extension); the directory loses its trailing '\' unless it is
// only backslashes.
std::pair<std::string, std::string> SplitDirName(const std::string& path);
// (base, extension without its dot).
std::pair<std::string, std::string> SplitNameExt(const std::string& name);
// ASCII letters lower-cased, outside two-byte characters.
std::string ToLowerPath(const std::string& path);
void LowerPathInPlace(std::string& path);
// Creates every missing folder down to path; true when the last one was created here.
bool MakeDirectories(const std::string& path);
// A file or a folder of that name exists.
bool FileExists(const std::string& path);
