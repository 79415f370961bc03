/*
 * Parses the whitespace-separated text tables used by the inventory and the asset list.
 * ParseDemoTable cuts the text into lines, tokenises each one with SplitLine, skips lines that are
 * blank or only a comment, and sorts the tokens into plain columns and key=value options, noting
 * each line's number. ParseInventory runs on top of it: it requires six columns, checks the size
 * and cells of pictures, and moves each row into its entry. The SDemoRow accessors return
 * fallbacks for columns and options that are absent.
 */
#include "demo_table.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Quotes can sit inside a token and keep spaces and '#' as they are: ab"c d"e gives "abc de". An
// empty "" still yields an empty token.
bool SplitLine(const std::string& line, std::vector<std::string>& tokens, std::string& error) {
    std::string token;
    bool inToken = false, quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else {
                token += c;
            }
            continue;
        }
        if (c == '#') break;
        if (c == ' ' || c == '\t' || c == '\r') {
            if (inToken) tokens.push_back(token);
            token.clear();
            inToken = false;
            continue;
        }
        inToken = true;
        if (c == '"') {
            quoted = true;
        } else {
            token += c;
        }
    }
    if (quoted) {
        error = "unclosed quote";
        return false;
    }
    if (inToken) tokens.push_back(token);
    return true;
}

// "64x32" gives 64 and 32. The first number must end exactly at the separator and the second must
// end the text.
bool ParsePair(const std::string& text, char separator, int& a, int& b) {
    const size_t at = text.find(separator);
    if (at == std::string::npos) return false;
    char* end = nullptr;
    a = static_cast<int>(std::strtol(text.c_str(), &end, 10));
    if (end != text.c_str() + at) return false;
    b = static_cast<int>(std::strtol(text.c_str() + at + 1, &end, 10));
    return *end == '\0';
}

}  // namespace

const std::string& SDemoRow::Column(size_t i) const {
    // Returns a reference to a static empty string, so a missing column still gives a reference
    // that stays valid after the call.
    static const std::string empty;
    return i < columns.size() ? columns[i] : empty;
}

std::string SDemoRow::Option(const std::string& key, const std::string& fallback) const {
    const auto it = options.find(key);
    return it == options.end() ? fallback : it->second;
}

int SDemoRow::IntOption(const std::string& key, int fallback) const {
    const auto it = options.find(key);
    // atoi turns text that is not a number into 0.
    return it == options.end() ? fallback : std::atoi(it->second.c_str());
}

bool ParseDemoTable(const std::string& text, std::vector<SDemoRow>& rows, std::string& error) {
    rows.clear();
    size_t start = 0;
    int lineNumber = 0;
    // Using <= handles a last line with no newline; text ending in "\n" yields a last empty line,
    // which is skipped.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        ++lineNumber;
        std::vector<std::string> tokens;
        std::string why;
        if (!SplitLine(text.substr(start, end - start), tokens, why)) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        }
        if (!tokens.empty()) {
            SDemoRow row;
            row.line = lineNumber;
            for (const std::string& token : tokens) {
                const size_t eq = token.find('=');
                // A token becomes an option only when its '=' is not the first character and it
                // has no backslash, so game paths stay columns. When a key repeats, the later
                // value wins.
                if (eq != std::string::npos && eq > 0 && token.find('\\') == std::string::npos)
                    row.options[token.substr(0, eq)] = token.substr(eq + 1);
                else
                    row.columns.push_back(token);
            }
            rows.push_back(std::move(row));
        }
        start = end + 1;
    }
    return true;
}

bool ParseInventory(const std::string& text, std::vector<SInventoryEntry>& entries,
                    std::string& error) {
    std::vector<SDemoRow> rows;
    if (!ParseDemoTable(text, rows, error)) return false;
    entries.clear();
    for (SDemoRow& row : rows) {
        SInventoryEntry entry;
        const auto fail = [&](const char* why) {
            error = "line " + std::to_string(row.line) + ": " + why;
            return false;
        };
        // Only picture rows have their size and cells parsed; the other accepted kinds take any
        // text in those two columns.
        if (row.columns.size() != 6) return fail("expected NAME KIND SIZE CELLS POS LOOK");
        entry.name = row.columns[0];
        entry.kind = row.columns[1];
        if (entry.kind == "picture") {
            if (!ParsePair(row.columns[2], 'x', entry.width, entry.height) || entry.width <= 0 ||
                entry.height <= 0)
                return fail("bad size");
            if (!ParsePair(row.columns[3], 'x', entry.columns, entry.rows) || entry.columns <= 0 ||
                entry.rows <= 0)
                return fail("bad cells");
        } else if (entry.kind != "sound" && entry.kind != "script" && entry.kind != "list" &&
                   entry.kind != "movie") {
            return fail("unknown kind");
        }
        entry.position = row.columns[4];
        entry.look = row.columns[5];
        entry.row = std::move(row);
        entries.push_back(std::move(entry));
    }
    return true;
}
