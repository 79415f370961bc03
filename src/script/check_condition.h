// Decides whether a condition text such as VAR[3]>=2&&FLG[10]==1 holds.
//
// VAR[n] and FLG[n] (keywords in any case) are replaced by the decimal value of number
// base + n of their store; the text is then split into numbers and the operators
// == != < > <= >= && || ( ), and an operator-precedence parser builds a tree whose root
// is evaluated. Every other character is skipped, the minus sign included, so -5 counts
// as 5. Comparisons bind tighter than && and ||; within each of the two levels operators
// group from the left (a||b&&c is (a||b)&&c, 2<3<1 is (2<3)<1).
#pragma once

#include <cstdint>
#include <string>

class CVariableStore;

class CCheckCondition {
public:
    // Longest condition text, before and after substitution.
    static constexpr size_t kMaxTextLength = 1023;

    CCheckCondition() = default;

    void SetVarStore(const CVariableStore* store, int32_t base) {
        m_VarStore = store;
        m_VarBase = base;
    }
    void SetFlagStore(const CVariableStore* store, int32_t base) {
        m_FlagStore = store;
        m_FlagBase = base;
    }

    // An empty text holds. A malformed text (an unclosed reference, an operator short of an
    // operand, a text longer than kMaxTextLength) does not.
    bool IsCondition(const std::string& text) const;

private:
    bool _Substitute(const std::string& text, std::string& out) const;

    const CVariableStore* m_VarStore = nullptr;
    const CVariableStore* m_FlagStore = nullptr;
    int32_t m_VarBase = 0;
    int32_t m_FlagBase = 0;
};
