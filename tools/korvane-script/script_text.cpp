/*
 * Converts between a list of CAdvCommand records and a line-based text form. Printing writes each
 * record as "@id Kind" followed by name=value fields, leaves out fields at their default, and
 * turns long lines into a { } block. Reading lexes the text into per-line token lists. Parser then
 * builds one entry per command line, queues labels and label links, assigns missing ids, fills
 * default next links and finally resolves labels to ids. The caller's records are replaced only
 * when no error was collected. The printer omits next when it equals the following record's id,
 * which is the default the parser fills in.
 */
#include "script_text.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "command_kinds.h"
#include "sjis_text.h"

namespace {

constexpr size_t kLongLine = 100;
constexpr uint32_t kLastAutoId = 0xFFFFFFFDu;  // the two highest ids are never issued

// ---- Printing ----

std::string Link(uint32_t id) {
    // none is also what the parser reads back as kAdvNoId.
    return id == kAdvNoId ? "none" : "@" + std::to_string(id);
}

// The known parameters of the kind come first, under their names and in the kind's order. Raw
// num[i], str[i] and branch[i] entries follow only for slots no parameter covers, then next and
// the aux fields. Zero numbers, empty texts and kAdvNoId branches are left out.
std::vector<std::string> Fields(const CAdvCommand& record, uint32_t defaultNext) {
    std::vector<std::string> fields;
    bool numNamed[CAdvCommand::kNumCount] = {};
    bool strNamed[CAdvCommand::kStrCount] = {};
    bool branchNamed[CAdvCommand::kBranchCount] = {};
    if (const KindInfo* info = FindKindInfo(record.kind)) {
        for (const KindParam& param : info->params) {
            const std::string key = std::string(param.name) + "=";
            switch (param.field) {
                case ParamField::Num:
                    numNamed[param.index] = true;
                    if (record.num[param.index] != 0)
                        fields.push_back(key + std::to_string(record.num[param.index]));
                    break;
                case ParamField::Str:
                    strNamed[param.index] = true;
                    if (!record.str[param.index].empty())
                        fields.push_back(key + QuoteSjisText(record.str[param.index]));
                    break;
                case ParamField::Branch:
                    branchNamed[param.index] = true;
                    if (record.branch[param.index] != kAdvNoId)
                        fields.push_back(key + Link(record.branch[param.index]));
                    break;
            }
        }
    }
    for (int i = 0; i < CAdvCommand::kNumCount; ++i) {
        if (!numNamed[i] && record.num[i] != 0)
            fields.push_back("num[" + std::to_string(i) + "]=" + std::to_string(record.num[i]));
    }
    for (int i = 0; i < CAdvCommand::kStrCount; ++i) {
        if (!strNamed[i] && !record.str[i].empty())
            fields.push_back("str[" + std::to_string(i) + "]=" + QuoteSjisText(record.str[i]));
    }
    for (int i = 0; i < CAdvCommand::kBranchCount; ++i) {
        if (!branchNamed[i] && record.branch[i] != kAdvNoId)
            fields.push_back("branch[" + std::to_string(i) + "]=" + Link(record.branch[i]));
    }
    // next is printed only when it differs from its default, e.g. @5 followed by @6 with next 6
    // prints no next, while next 9 prints next=@9.
    if (record.next != defaultNext) fields.push_back("next=" + Link(record.next));
    if (record.auxValue1 != 0) fields.push_back("auxValue1=" + std::to_string(record.auxValue1));
    if (record.auxValue2 != 0) fields.push_back("auxValue2=" + std::to_string(record.auxValue2));
    if (!record.auxText.empty()) fields.push_back("auxText=" + QuoteSjisText(record.auxText));
    return fields;
}

// ---- Reading ----

enum class Tok { Word, Id, Colon, Equals, String, Open, Close, End };

struct Token {
    Tok type;
    std::string text;
    int line;
};

bool IsWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '[' || c == ']' || c == '-' || c == '+';
}

// Labels are letters, digits and underscores and do not start with a digit, and none is reserved
// for the empty link. Word characters such as . [ ] - + are rejected here.
bool IsLabelName(const std::string& word) {
    if (word.empty() || word == "none" || (word[0] >= '0' && word[0] <= '9') || word[0] == '-' ||
        word[0] == '+')
        return false;
    for (char c : word) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '_'))
            return false;
    }
    return true;
}

template <typename T>
bool ParseNumber(std::string_view text, T& value) {
    // A leading + is dropped because from_chars does not accept it. Empty text or trailing
    // characters fail, e.g. "12x" and "+" are both rejected.
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Splits the text into lines of tokens; a line ends with an End token.
class Lexer {
public:
    Lexer(const std::string& text, std::vector<ScriptTextError>& errors)
        : m_Text(text), m_Errors(errors) {}

    std::vector<std::vector<Token>> Lines() {
        std::vector<std::vector<Token>> lines;
        std::vector<Token> current;
        size_t i = 0;
        // Runs one step past the end and treats it as a newline, so the last line is closed with
        // its End token like any other.
        while (i <= m_Text.size()) {
            const char c = i < m_Text.size() ? m_Text[i] : '\n';
            if (c == '\n') {
                // Blank and comment-only lines produce no token list, so every list the parser
                // gets holds at least one token before End.
                if (!current.empty()) {
                    current.push_back({Tok::End, "", m_Line});
                    lines.push_back(std::move(current));
                    current.clear();
                }
                ++m_Line;
                ++i;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
            } else if (c == '#') {
                while (i < m_Text.size() && m_Text[i] != '\n') ++i;
            } else if (c == '"') {
                size_t end = i + 1;
                // A ^ skips over the next character, so ^" does not close the text; the skip never
                // crosses a line end. The raw text between the quotes, ^ included, becomes the
                // token for UnquoteSjisText.
                while (end < m_Text.size() && m_Text[end] != '"' && m_Text[end] != '\n')
                    end += m_Text[end] == '^' && end + 1 < m_Text.size() && m_Text[end + 1] != '\n'
                               ? 2
                               : 1;
                if (end >= m_Text.size() || m_Text[end] != '"') {
                    m_Errors.push_back({m_Line, "text not closed by \" on its line"});
                    // After an unclosed text, the scan resumes at the newline or at the end, so
                    // the rest of that line is dropped but the line still closes normally.
                    i = end;
                    continue;
                }
                current.push_back({Tok::String, m_Text.substr(i + 1, end - i - 1), m_Line});
                i = end + 1;
            } else if (c == '@' || IsWordChar(c)) {
                size_t end = i + 1;
                while (end < m_Text.size() && IsWordChar(m_Text[end])) ++end;
                // An Id token's text leaves out the @. Word characters include [ ] . - +, so
                // num[3] and -7 each lex as one Word.
                current.push_back({c == '@' ? Tok::Id : Tok::Word,
                                   m_Text.substr(c == '@' ? i + 1 : i, end - i - (c == '@')),
                                   m_Line});
                i = end;
            } else if (c == ':' || c == '=' || c == '{' || c == '}') {
                const Tok type = c == ':'   ? Tok::Colon
                                 : c == '=' ? Tok::Equals
                                 : c == '{' ? Tok::Open
                                            : Tok::Close;
                current.push_back({type, std::string(1, c), m_Line});
                ++i;
            } else {
                m_Errors.push_back({m_Line, std::string("unexpected character '") + c + "'"});
                ++i;
            }
        }
        return lines;
    }

private:
    const std::string& m_Text;
    std::vector<ScriptTextError>& m_Errors;
    int m_Line = 1;
};

// A link still to be resolved: which field of which entry, and the label it names.
struct PendingLink {
    size_t entry;
    int branch;  // -1 = next
    std::string label;
    int line;
};

// One parsed command. hasId and hasNext record whether the text gave its id and its next link,
// which decides what _AssignIds fills in.
struct Entry {
    CAdvCommand record;
    bool hasId = false;
    bool hasNext = false;
    int line = 0;
};

class Parser {
public:
    Parser(std::vector<ScriptTextError>& errors) : m_Errors(errors) {}

    // Every stage adds to the same error list and all stages still run, so one pass reports as
    // many problems as it finds.
    bool Parse(const std::string& text, std::vector<CAdvCommand>& records) {
        const auto lines = Lexer(text, m_Errors).Lines();
        for (const auto& line : lines) _Line(line);
        // An open block always belongs to the last entry, so that entry's line is reported.
        if (m_InBlock) _Error(m_Entries.back().line, "block not closed by }");
        // Labels still pending at the end of the text have no command after them.
        for (const auto& [label, line] : m_PendingLabels)
            _Error(line, "label " + label + " names no command");
        _AssignIds();
        _ResolveLinks();
        if (!m_Errors.empty()) return false;
        records.clear();
        for (Entry& entry : m_Entries) records.push_back(std::move(entry.record));
        return true;
    }

private:
    void _Error(int line, std::string message) { m_Errors.push_back({line, std::move(message)}); }

    void _Line(const std::vector<Token>& tokens) {
        size_t t = 0;
        if (m_InBlock) {
            // Every token list ends with End, so tokens[1] exists after a leading }.
            if (tokens[0].type == Tok::Close) {
                m_InBlock = false;
                if (tokens[1].type != Tok::End)
                    _Error(tokens[1].line, "nothing may follow } on its line");
                return;
            }
            _Fields(tokens, t);
            return;
        }
        // Any number of label: pairs may lead a line. Reading tokens[t + 1] is within range
        // because tokens[t] is a Word and so not the final End.
        while (tokens[t].type == Tok::Word && tokens[t + 1].type == Tok::Colon) {
            if (!IsLabelName(tokens[t].text))
                _Error(tokens[t].line, "not a label name: " + tokens[t].text);
            m_PendingLabels.emplace_back(tokens[t].text, tokens[t].line);
            t += 2;
        }
        // A line of only labels keeps them pending for the next command line.
        if (tokens[t].type == Tok::End) return;  // labels for the next command
        Entry entry;
        entry.line = tokens[t].line;
        if (tokens[t].type == Tok::Id) {
            entry.hasId = true;
            // hasId is set even when the number is bad; that error alone then fails the parse.
            if (!ParseNumber(tokens[t].text, entry.record.id))
                _Error(tokens[t].line, "not an id: @" + tokens[t].text);
            ++t;
        }
        // A line rejected here creates no entry, and its labels stay pending for the next command.
        if (tokens[t].type != Tok::Word || !ParseKindToken(tokens[t].text, entry.record.kind)) {
            _Error(tokens[t].line, "expected a command kind, found '" + tokens[t].text + "'");
            return;
        }
        ++t;
        // Pending labels bind to the index this entry is about to take in m_Entries.
        for (auto& [label, line] : m_PendingLabels)
            m_LabelDefinitions.push_back({label, m_Entries.size(), line});
        m_PendingLabels.clear();
        m_Entries.push_back(std::move(entry));
        // The set-twice check covers one command, including the lines of its block.
        m_Assigned.clear();
        _Fields(tokens, t);
    }

    // key=value pairs up to the end of the line, or a { that opens a block.
    void _Fields(const std::vector<Token>& tokens, size_t t) {
        while (tokens[t].type != Tok::End) {
            // { opens a block only as the last token of a command line. Inside a block it is
            // rejected like any other token that is not a key.
            if (tokens[t].type == Tok::Open && tokens[t + 1].type == Tok::End && !m_InBlock) {
                m_InBlock = true;
                return;
            }
            if (tokens[t].type != Tok::Word || tokens[t + 1].type != Tok::Equals) {
                _Error(tokens[t].line, "expected name=value, found '" + tokens[t].text + "'");
                return;
            }
            // tokens[t + 2] exists because tokens[t + 1] is Equals and not the final End.
            if (tokens[t + 2].type == Tok::End) {
                _Error(tokens[t].line, "no value for " + tokens[t].text);
                return;
            }
            _Field(tokens[t], tokens[t + 2]);
            t += 3;
        }
    }

    // Finds the field a key names: a parameter of the kind, num[i], str[i], branch[i],
    // next, auxValue1, auxValue2 or auxText.
    bool _Target(const Token& key, ParamField& field, int& index) {
        // Kind parameters are looked up before the record's own field names, so a parameter named
        // next would hide the record's next.
        const int32_t kind = m_Entries.back().record.kind;
        if (const KindParam* param = FindKindParam(kind, key.text)) {
            field = param->field;
            index = param->index;
            return true;
        }
        // The record's own fields use negative indexes so that each has a key of its own.
        static const std::tuple<const char*, ParamField, int> kOwnFields[] = {
            {"next", ParamField::Branch, -1},
            {"auxText", ParamField::Str, -1},
            {"auxValue1", ParamField::Num, -1},
            {"auxValue2", ParamField::Num, -2}};
        for (const auto& [name, ownField, ownIndex] : kOwnFields) {
            if (key.text == name) {
                field = ownField;
                index = ownIndex;
                return true;
            }
        }
        static const std::pair<const char*, ParamField> kArrays[] = {
            {"num[", ParamField::Num}, {"str[", ParamField::Str}, {"branch[", ParamField::Branch}};
        for (const auto& [prefix, arrayField] : kArrays) {
            const std::string_view text = key.text;
            // The key must start with the prefix and end with ], e.g. branch[1] gives index 1.
            if (text.rfind(prefix, 0) != 0 || text.back() != ']') continue;
            const int limit = arrayField == ParamField::Branch ? CAdvCommand::kBranchCount
                                                               : CAdvCommand::kNumCount;
            if (!ParseNumber(text.substr(std::string_view(prefix).size(),
                                         text.size() - std::string_view(prefix).size() - 1),
                             index) ||
                index < 0 || index >= limit) {
                _Error(key.line, "index out of range: " + key.text);
                return false;
            }
            field = arrayField;
            return true;
        }
        _Error(key.line, "unknown parameter " + key.text + " for " + KindToken(kind));
        return false;
    }

    void _Field(const Token& key, const Token& value) {
        ParamField field;
        int index;
        if (!_Target(key, field, index)) return;
        // Fields are keyed by (field, index), so a named parameter and the raw num[i] naming the
        // same slot count as one field, and setting both is reported as set twice.
        if (!m_Assigned.insert({int(field), index}).second) {
            _Error(key.line, "set twice: " + key.text);
            return;
        }
        Entry& entry = m_Entries.back();
        CAdvCommand& record = entry.record;
        switch (field) {
            case ParamField::Num:
                if (value.type != Tok::Word ||
                    !ParseNumber(value.text, index == -1   ? record.auxValue1
                                             : index == -2 ? record.auxValue2
                                                           : record.num[index]))
                    _Error(value.line,
                           key.text + " needs a 32-bit number, found '" + value.text + "'");
                break;
            case ParamField::Str: {
                std::string error;
                if (value.type != Tok::String)
                    _Error(value.line, key.text + " needs a quoted text");
                else if (!UnquoteSjisText(value.text,
                                          index < 0 ? record.auxText : record.str[index], error))
                    _Error(value.line, error);
                break;
            }
            case ParamField::Branch: {
                uint32_t& target = index < 0 ? record.next : record.branch[index];
                // hasNext is set whenever next is written, even through a label, so _AssignIds
                // never overwrites a next the text gave.
                entry.hasNext = entry.hasNext || index < 0;
                if (value.type == Tok::Id) {
                    if (!ParseNumber(value.text, target))
                        _Error(value.line, "not an id: @" + value.text);
                } else if (value.type == Tok::Word && value.text == "none") {
                    target = kAdvNoId;
                } else if (value.type == Tok::Word && IsLabelName(value.text)) {
                    // Recorded with the entry index and resolved only after ids exist, so a link
                    // may name a label defined further down.
                    m_Links.push_back({m_Entries.size() - 1, index, value.text, value.line});
                } else {
                    _Error(value.line,
                           key.text + " needs a label, @id or none, found '" + value.text + "'");
                }
                break;
            }
        }
    }

    // Explicit ids stay; the others count up from above the largest explicit id. A text
    // without any explicit id starts with a start marker.
    void _AssignIds() {
        bool anyExplicit = false;
        // Starting at 2 keeps automatic ids at 3 or above, e.g. explicit @1 and @10 give the
        // unnumbered commands 11, 12 and so on. With no explicit id, the commands after the marker
        // get 3, 4 and so on.
        uint32_t largest = 2;
        for (const Entry& entry : m_Entries) {
            anyExplicit = anyExplicit || entry.hasId;
            if (entry.hasId) largest = std::max(largest, entry.record.id);
        }
        if (!anyExplicit && !m_Entries.empty()) {
            Entry marker;
            marker.hasId = true;
            marker.record.id = kAdvStartId;
            m_Entries.insert(m_Entries.begin(), std::move(marker));
            // Inserting at the front shifts every stored entry index by one, so links and label
            // definitions are shifted with it.
            for (auto& link : m_Links) ++link.entry;
            for (auto& definition : m_LabelDefinitions) ++definition.entry;
        }
        uint64_t nextId = uint64_t(largest) + 1;
        for (Entry& entry : m_Entries) {
            if (entry.hasId) continue;
            // kLastAutoId is the last id handed out, e.g. an explicit @4294967293 leaves no id for
            // any unnumbered command.
            if (nextId > kLastAutoId) {
                _Error(entry.line, "no free id left above the largest explicit id");
                return;
            }
            entry.record.id = uint32_t(nextId++);
        }
        // Runs once all ids are known; the last entry defaults to kAdvNoId. An inserted marker
        // therefore defaults to the first command written.
        for (size_t i = 0; i < m_Entries.size(); ++i) {
            if (!m_Entries[i].hasNext)
                m_Entries[i].record.next =
                    i + 1 < m_Entries.size() ? m_Entries[i + 1].record.id : kAdvNoId;
        }
    }

    void _ResolveLinks() {
        std::map<std::string, uint32_t> labels;
        for (const LabelDefinition& definition : m_LabelDefinitions) {
            // A label may be defined once; a second definition is reported and the first keeps its
            // id.
            if (!labels.emplace(definition.label, m_Entries[definition.entry].record.id).second)
                _Error(definition.line, "label defined twice: " + definition.label);
        }
        for (const PendingLink& link : m_Links) {
            const auto it = labels.find(link.label);
            if (it == labels.end()) {
                _Error(link.line, "unknown label " + link.label);
                continue;
            }
            CAdvCommand& record = m_Entries[link.entry].record;
            (link.branch < 0 ? record.next : record.branch[link.branch]) = it->second;
        }
    }

    struct LabelDefinition {
        std::string label;
        size_t entry;
        int line;
    };

    std::vector<ScriptTextError>& m_Errors;
    std::vector<Entry> m_Entries;
    std::vector<std::pair<std::string, int>> m_PendingLabels;
    std::vector<LabelDefinition> m_LabelDefinitions;
    std::vector<PendingLink> m_Links;
    std::set<std::pair<int, int>> m_Assigned;  // fields set on the current command
    bool m_InBlock = false;
};

// The command at index: "@id Kind" and its fields (a field left out means its default).
std::string CommandHead(const std::vector<CAdvCommand>& records, size_t index,
                        std::vector<std::string>& fields) {
    const CAdvCommand& record = records[index];
    // The same default next the parser fills in, so only links that differ are printed.
    const uint32_t defaultNext = index + 1 < records.size() ? records[index + 1].id : kAdvNoId;
    fields = Fields(record, defaultNext);
    std::string head = "@";
    head += std::to_string(record.id);
    head += ' ';
    head += KindToken(record.kind);
    return head;
}

}  // namespace

std::string PrintScriptText(const std::vector<CAdvCommand>& records) {
    std::string out;
    for (size_t i = 0; i < records.size(); ++i) {
        std::vector<std::string> fields;
        std::string line = CommandHead(records, i, fields);
        size_t length = line.size();
        for (const std::string& field : fields) length += field.size() + 1;
        // A command stays on one line if it fits in kLongLine characters or has fewer than two
        // fields. For example, a 120-character line with three fields becomes a block with one
        // field per line.
        if (length <= kLongLine || fields.size() < 2) {
            for (const std::string& field : fields) line += " " + field;
            out += line + "\n";
            continue;
        }
        out += line + " {\n";
        for (const std::string& field : fields) out += "    " + field + "\n";
        out += "}\n";
    }
    return out;
}

// Always a single line, however long, so that each command prints as one line of output.
std::string PrintCommandLine(const std::vector<CAdvCommand>& records, size_t index) {
    std::vector<std::string> fields;
    std::string line = CommandHead(records, index, fields);
    for (const std::string& field : fields) line += " " + field;
    return line;
}

bool ParseScriptText(const std::string& text, std::vector<CAdvCommand>& records,
                     std::vector<ScriptTextError>& errors) {
    errors.clear();
    // Each call uses a fresh Parser, so no labels, entries or block state carry over between
    // texts.
    return Parser(errors).Parse(text, records);
}
