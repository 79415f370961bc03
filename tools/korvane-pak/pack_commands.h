// The commands that read containers: list, extract, verify, and cat (a resource found the
// way the game finds it). Each returns the program's exit code. PAK "-" is standard input.
#pragma once

#include <string>

int ListContainer(const std::string& pak, bool json);
// Entries are written below dir; the disk is synced once at the end, not per file.
int ExtractContainer(const std::string& pak, const std::string& dir);
int VerifyContainer(const std::string& pak);
int CatResource(const std::string& name, const std::string& root);
