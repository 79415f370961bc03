// Every resource a data folder offers, the way the game can reach it: loose files, single
// packed files and the entries of packed archives, each under its name relative to the
// data folder (UTF-8, '/').
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

class CResourceIndex {
public:
    // Walks the folder; damaged containers are listed in Problems().
    void Build(const std::string& dataDir);

    // The name as stored, when one matches exactly.
    bool HasExact(const std::string& name) const { return m_Names.count(name) != 0; }
    // Names that match when ASCII letter case is ignored.
    std::vector<std::string> FindIgnoringCase(const std::string& name) const;
    // Loose file names that are not valid UTF-8 (written in Shift-JIS on disk), by their
    // Shift-JIS bytes with '/'.
    const std::set<std::string>& RawNames() const { return m_RawNames; }
    const std::set<std::string>& Names() const { return m_Names; }
    const std::vector<std::string>& Problems() const { return m_Problems; }

private:
    void _AddContainer(const std::string& relative, const std::string& hostPath);

    std::set<std::string> m_Names;
    std::multimap<std::string, std::string> m_ByLower;
    std::set<std::string> m_RawNames;
    std::vector<std::string> m_Problems;
};

std::string LowerAscii(std::string text);
