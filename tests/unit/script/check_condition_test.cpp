// CCheckCondition over a current-play shaped store (VAR base 50, FLG base 0, as If uses it).
#include "script/check_condition.h"

#include <gtest/gtest.h>

#include <string>

#include "script/variable_store.h"

namespace {

class Condition : public ::testing::Test {
protected:
    Condition() {
        store.SetIntCount(1000);
        store.SetStrCount(100);
        check.SetVarStore(&store, 50);
        check.SetFlagStore(&store, 0);
    }
    CVariableStore store;
    CCheckCondition check;
};

struct Case {
    const char* text;
    bool expected;
};

}  // namespace

TEST_F(Condition, ExamplesAndPrecedence) {
    store.Int(52) = 3;
    store.Int(2) = 0;
    store.Int(51) = 1;
    store.Int(50) = -4;
    store.Int(10) = 1;
    const Case cases[] = {
        {"", true},
        {"0", false},
        {"7", true},
        {"VAR[2]>=3", true},
        {"VAR[2]>=4", false},
        {"FLG[2]==0", true},
        {"vAr[1]==1", true},
        {"fLg[10]==1", true},
        {"VAR[1==1", false},  // unclosed reference
        {"1||0&&0", false},   // (1||0)&&0
        {"0&&0||1", true},    // (0&&0)||1
        {"2<3<1", false},     // (2<3)<1
        {"3>2>1", false},     // (3>2)>1 = 1>1
        {"(VAR[1]==1)", true},
        {"VAR[1]>(0)", true},
        {"VAR[0]==4", true},  // -4: the minus sign is skipped
        {"-3==3", true},
        {"VAR[2]>=2&&FLG[10]==1", true},
        {"1==1&&(0||2==2)", true},
        {"1==1&&(0||2==3)", false},
        {"VAR[ +2]==3", true},  // blanks and a sign before the index
        {"VAR[-48]==0", true},  // 50 - 48: variable 2
        {"1 2", true},          // two roots: the last one counts
        {"1 0", false},
        {"abc", true},  // nothing left: true
        {"1!=2", true},
        {"2<=2", true},
        {"3<2", false},
        {"1=2", true},                      // a lone '=' is skipped: "1 2"
        {"99999999999==2147483647", true},  // numbers beyond 32 bits stay at the largest
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, check.IsCondition(c.text)) << c.text;
}

TEST_F(Condition, MalformedConditionsAreFalse) {
    const Case cases[] = {
        {"==3", false},                        // operator short of an operand
        {"1==", false},    {"1==(2)", false},  // == before ( takes its operands at once
        {"1!=(2)", false}, {"1<=(2)", false}, {"2>=(1)", true},  // >= lets ( in
        {"(1==1", false},  // an unclosed ( holds only one operand
        {")", false},      {"(1)", true},     {"FLG[3", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, check.IsCondition(c.text)) << c.text;
}

TEST_F(Condition, StoresAndIndexes) {
    CCheckCondition bare;  // no stores: every reference reads 0
    EXPECT_TRUE(bare.IsCondition("VAR[1]==0&&FLG[1]==0"));
    // An index outside the store reads the shared dummy number, whatever its size.
    store.Int(-1) = 0;
    EXPECT_TRUE(check.IsCondition("VAR[5000]==0"));
    EXPECT_TRUE(check.IsCondition("VAR[99999999999999]==0"));
    store.Int(-1) = 1;
    EXPECT_TRUE(check.IsCondition("FLG[-7]==1"));
    store.Int(-1) = 0;
}

TEST_F(Condition, LongTextsAreRefusedAndNothingIsWrittenPastTheBuffers) {
    std::string longest(CCheckCondition::kMaxTextLength, ' ');
    longest[0] = '1';
    EXPECT_TRUE(check.IsCondition(longest));
    EXPECT_FALSE(check.IsCondition(longest + " "));

    // Substitution that grows past the limit: each FLG[0] (6 bytes) becomes 11.
    store.Int(0) = -2147483647 - 1;
    std::string growing;
    while (growing.size() + 8 <= CCheckCondition::kMaxTextLength) growing += "FLG[0]||";
    growing += "1";
    EXPECT_FALSE(check.IsCondition(growing));
    store.Int(0) = 0;
    EXPECT_TRUE(check.IsCondition(growing));

    // Deep nesting and long chains evaluate without trouble.
    std::string chain = "1";
    while (chain.size() + 3 <= CCheckCondition::kMaxTextLength) chain += "==1";
    EXPECT_TRUE(check.IsCondition(chain));
    EXPECT_FALSE(check.IsCondition(std::string(500, '(') + "1" + std::string(500, ')') + "==0"));
}

TEST_F(Condition, ShiftJisCharactersAreSkippedWhole) {
    // 0x83 0x56 is one character whose second byte is 'V'; it must not start VAR[.
    EXPECT_TRUE(check.IsCondition("\x83VAR[7]==7"));
    // A second byte '|' does not make an operator either: "1 0".
    EXPECT_FALSE(check.IsCondition("1\x83||0"));
    // The text ends at its first NUL.
    EXPECT_FALSE(
        check.IsCondition(std::string("0\0"
                                      "1",
                                      3)));
}
