// Writing containers from files on disk.
#pragma once

#include <string>

// Archives every file under dir into out. Each entry is named by its path below dir, links
// included (a link to a file is stored under its own name with the file's contents). Files
// that cannot be stored as the game would find them are refused by name and nothing is
// written: links to folders, broken links, FIFOs and other special files, files of 4 GiB or
// more, names with control characters or without a Shift-JIS form, and two names the game
// cannot tell apart (they differ only in case). Exit code.
int CreateArchive(const std::string& dir, const std::string& out);

// Writes the single packed file that stands for `file` beside it. Exit code.
int CreateSingle(const std::string& file);
