/*
 * Evaluates a condition text in stages. IsCondition cuts the text at its first NUL and checks its
 * length, then _Substitute turns VAR[n] and FLG[n] into decimal values from the stores. Tokenise
 * splits the result into numbers and operators, and TreeBuilder links those tokens into a tree
 * through parent, left and right indices within the same vector. Evaluate then walks the tree
 * recursively from the root, which IsCondition finds as the last non-parenthesis token without a
 * parent. Malformed text is logged and does not hold.
 */
#include "script/check_condition.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/log.h"
#include "platform/text/encoding.h"
#include "script/variable_store.h"

namespace {

enum TokenType {
    kNumber = 0,
    kEqual = 1,
    kNotEqual = 2,
    kLess = 3,
    kGreater = 4,
    kLessEqual = 5,
    kGreaterEqual = 6,
    kAnd = 7,
    kOr = 8,
    kOpen = 9,
    kClose = 10,
};

// stackPrecedence is an operator's weight while on the stack, and inputPrecedence its weight when
// it arrives. An arriving operator is pushed only when the stack top's stackPrecedence is below
// its inputPrecedence. With the table's values, a comparison arriving over another comparison
// (stack 17..22 against input 11..16) reduces the earlier one first, which gives left grouping.
struct Operator {
    const char* text;
    TokenType type;
    int stackPrecedence;
    int inputPrecedence;
};

// Two-character operators come first so that <= is not read as <.
constexpr Operator kOperators[] = {
    {"==", kEqual, 22, 16},        {"!=", kNotEqual, 21, 15}, {"<=", kLessEqual, 20, 14},
    {">=", kGreaterEqual, 19, 13}, {"&&", kAnd, 10, 8},       {"||", kOr, 9, 7},
    {"<", kLess, 18, 12},          {">", kGreater, 17, 11},   {"(", kOpen, 0, 20},
    {")", kClose, 0, 0},
};

// parent, left and right index into the same token vector, with -1 when unset. value matters only
// for kNumber.
struct Token {
    int32_t value = 0;
    TokenType type = kNumber;
    int stackPrecedence = 0;
    int inputPrecedence = 0;
    int parent = -1;
    int left = -1;
    int right = -1;
};

bool IsParenthesis(const Token& token) {
    return token.type == kOpen || token.type == kClose;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Length of the character at text[i]: a Shift-JIS lead byte and its trail byte go together.
size_t CharLength(const std::string& text, size_t i) {
    // A lead byte in the last position counts as a single character, so the index never steps past
    // the end.
    return platform::IsSjisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2
                                                                                                : 1;
}

bool StartsKeyword(const std::string& text, size_t i, const char* keyword) {
    for (size_t k = 0; k < 3; ++k) {
        // Clearing bit 0x20 folds lower-case ASCII letters onto upper case, so "var[" and "Var["
        // match "VAR". The keyword must be followed directly by '['.
        if (i + k >= text.size() || (text[i + k] & ~0x20) != keyword[k]) return false;
    }
    return i + 3 < text.size() && text[i + 3] == '[';
}

// A run of decimal digits; values beyond the 32-bit range stay at the largest value.
int32_t ReadDigits(const std::string& text, size_t& i) {
    int64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        value = std::min<int64_t>(value * 10 + (text[i] - '0'),
                                  std::numeric_limits<int32_t>::max() + int64_t(1));
    return int32_t(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

// The index between brackets: blanks, an optional sign, digits; anything after is ignored.
int64_t ReadIndex(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const int64_t magnitude = ReadDigits(text, i);
    // A capped magnitude with a minus sign gives -2147483647. The int64 result leaves room for
    // adding a store base without overflow.
    return negative ? -magnitude : magnitude;
}

std::vector<Token> Tokenise(const std::string& text) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < text.size()) {
        if (IsDigit(text[i])) {
            Token token;
            token.value = ReadDigits(text, i);
            tokens.push_back(token);
            continue;
        }
        const Operator* found = nullptr;
        for (const Operator& op : kOperators) {
            // When fewer characters remain than the operator's length, compare sees a shorter
            // string and fails. So a lone '<' at the end does not match "<=" and falls through to
            // "<".
            if (text.compare(i, std::strlen(op.text), op.text) == 0) {
                found = &op;
                break;
            }
        }
        // Characters that are neither digits nor operators are skipped a whole character at a
        // time, so a Shift-JIS trail byte is never read as an operator. For example "-5" yields
        // the single number 5.
        if (!found) {
            i += CharLength(text, i);
            continue;
        }
        Token token;
        token.type = found->type;
        token.stackPrecedence = found->stackPrecedence;
        token.inputPrecedence = found->inputPrecedence;
        tokens.push_back(token);
        i += std::strlen(found->text);
    }
    return tokens;
}

// Builds the tree by operator precedence. False when an operator finds fewer than two
// operands to take.
class TreeBuilder {
public:
    explicit TreeBuilder(std::vector<Token>& tokens) : m_Tokens(tokens) {}

    // Numbers go straight onto the operand stack. For an operator, the loop reduces the stack top
    // while it binds at least as tightly, then pushes the arrival; a ')' meeting '(' removes the
    // '('. For "1<2&&3", && (input 8) meets < (stack 18), so 1<2 is reduced first. The final loop
    // then reduces && over that node and 3.
    bool Build() {
        for (int t = 0; t < int(m_Tokens.size()); ++t) {
            if (m_Tokens[t].type == kNumber) {
                m_Operands.push_back(t);
                continue;
            }
            for (;;) {
                if (m_Operators.empty()) {
                    m_Operators.push_back(t);
                    break;
                }
                const int s = m_Operators.back();
                if (m_Tokens[s].type == kOpen && m_Tokens[t].type == kClose) {
                    m_Operators.pop_back();
                    break;
                }
                if (m_Tokens[s].stackPrecedence < m_Tokens[t].inputPrecedence) {
                    m_Operators.push_back(t);
                    break;
                }
                if (!_Reduce()) return false;
            }
        }
        while (!m_Operators.empty()) {
            if (!_Reduce()) return false;
        }
        return true;
    }

private:
    // Pops one operator and attaches the top two operands, the later one as right, then pushes the
    // operator's index as a new operand. When fewer than two operands remain it fails with the
    // operator already popped, and Build passes that up.
    bool _Reduce() {
        const int s = m_Operators.back();
        m_Operators.pop_back();
        if (m_Operands.size() < 2) return false;
        const int right = m_Operands.back();
        m_Operands.pop_back();
        const int left = m_Operands.back();
        m_Operands.pop_back();
        m_Tokens[s].left = left;
        m_Tokens[s].right = right;
        m_Tokens[left].parent = s;
        m_Tokens[right].parent = s;
        m_Operands.push_back(s);
        return true;
    }

    std::vector<Token>& m_Tokens;
    std::vector<int> m_Operators;
    std::vector<int> m_Operands;
};

// && and || evaluate their right side only when the left side does not decide the result. Every
// operator yields 0 or 1, so a number's own value counts only when it is the whole expression: "7"
// holds and "0" does not.
int32_t Evaluate(const std::vector<Token>& tokens, int index) {
    const Token& token = tokens[index];
    if (token.type == kNumber) return token.value;
    const int32_t left = Evaluate(tokens, token.left);
    switch (token.type) {
        case kAnd:
            return left != 0 && Evaluate(tokens, token.right) != 0;
        case kOr:
            return left != 0 || Evaluate(tokens, token.right) != 0;
        default:
            break;
    }
    const int32_t right = Evaluate(tokens, token.right);
    switch (token.type) {
        case kEqual:
            return left == right;
        case kNotEqual:
            return left != right;
        case kLess:
            return left < right;
        case kGreater:
            return left > right;
        case kLessEqual:
            return left <= right;
        case kGreaterEqual:
            return left >= right;
        default:
            return 0;  // a parenthesis that ended up holding operands
    }
}

}  // namespace

// Replaces every VAR[n] and FLG[n] by the decimal value of its variable. False when a
// reference is not closed or the result grows past kMaxTextLength.
bool CCheckCondition::_Substitute(const std::string& text, std::string& out) const {
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        const bool isVar = StartsKeyword(text, i, "VAR");
        if (!isVar && !StartsKeyword(text, i, "FLG")) {
            out.append(text, i, CharLength(text, i));
            i += CharLength(text, i);
            continue;
        }
        // Scanning starts just after the '[' at i + 3 and steps by whole characters, so a trail
        // byte equal to ']' is not taken as the closing bracket.
        size_t close = i + 4;
        while (close < text.size() && text[close] != ']') close += CharLength(text, close);
        if (close >= text.size()) return false;
        const CVariableStore* store = isVar ? m_VarStore : m_FlagStore;
        int32_t value = 0;
        // With no store set, the reference becomes 0.
        if (store) {
            // The index is the store's base plus the bracketed number, computed in 64 bits. For
            // example VAR[3] with base 50 reads number 53.
            const int64_t index = int64_t(isVar ? m_VarBase : m_FlagBase) +
                                  ReadIndex(text.substr(i + 4, close - i - 4));
            // An index no 32-bit number can hold is out of range like any other: the dummy.
            const bool fits = index >= std::numeric_limits<int32_t>::min() &&
                              index <= std::numeric_limits<int32_t>::max();
            value = store->Int(fits ? int32_t(index) : -1);
        }
        out += std::to_string(value);
        i = close + 1;
    }
    // A six-character reference like VAR[1] can expand to as many as eleven characters, so a text
    // within the limit can outgrow it here.
    return out.size() <= kMaxTextLength;
}

bool CCheckCondition::IsCondition(const std::string& text) const {
    const std::string condition(text.c_str());  // a text ends at its first NUL
    auto malformed = [](const std::string& shown, const char* why) {
        KLOG_WARN("条件式が正しくありません (%s): %s", why, platform::SjisToUtf8(shown).c_str());
    };
    // An empty text, including one that starts with NUL, holds without any store being read.
    if (condition.empty()) {
        KLOG_DEBUG("空文字列を条件比較しようとしました");
        return true;
    }
    if (condition.size() > kMaxTextLength) {
        // Only the first 64 bytes of an over-long text are shown in the log.
        malformed(condition.substr(0, 64), "too long");
        return false;
    }
    std::string substituted;
    if (!_Substitute(condition, substituted)) {
        malformed(condition, "unclosed reference or too long");
        return false;
    }
    std::vector<Token> tokens = Tokenise(substituted);
    if (!TreeBuilder(tokens).Build()) {
        malformed(condition, "missing operand");
        return false;
    }
    // The root is the last token that is neither a parenthesis nor linked to a parent. A text with
    // no number or operator at all, such as "abc", leaves no tokens and holds.
    for (int t = int(tokens.size()) - 1; t >= 0; --t) {
        if (!IsParenthesis(tokens[t]) && tokens[t].parent < 0) return Evaluate(tokens, t) != 0;
    }
    return true;
}
