// The demo's tables: demo/inventory.txt (every fixed name the screens load) and
// demo/story/assets.txt (the story's own pictures and sounds). One row per line:
// positional columns, then key=value options; values may be quoted ("a b"); '#' starts a
// comment outside quotes. Names keep the game's form: Shift-JIS-free ASCII with '\'.
#pragma once

#include <map>
#include <string>
#include <vector>

struct SDemoRow {
    int line = 0;
    std::vector<std::string> columns;
    std::map<std::string, std::string> options;

    const std::string& Column(size_t i) const;
    // The option's value, or fallback when the row does not set it.
    std::string Option(const std::string& key, const std::string& fallback = "") const;
    int IntOption(const std::string& key, int fallback) const;
};

// False, with "line N: reason" in error, when a line cannot be read (an open quote).
bool ParseDemoTable(const std::string& text, std::vector<SDemoRow>& rows, std::string& error);

// One row of the inventory: NAME KIND SIZE CELLS POS LOOK [options].
struct SInventoryEntry {
    std::string name;  // as the game names it, with '\'
    std::string kind;  // picture, sound, script, list, movie
    int width = 0, height = 0;
    int columns = 1, rows = 1;
    std::string position;  // "x,y" or "-"
    std::string look;
    SDemoRow row;
};

bool ParseInventory(const std::string& text, std::vector<SInventoryEntry>& entries,
                    std::string& error);
