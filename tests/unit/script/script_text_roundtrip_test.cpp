// The text form of korvane-script: disasm then asm gives the same bytes, and texts
// written by hand become the records an author expects.
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "script/adv_script_file.h"
#include "script_text.h"
#include "sjis_text.h"
#include "unit/test_seed.h"

namespace {

// Builds a file image: a header carrying the record count, then each record in order. Tests
// compare these images, so any field lost in the text form shows up as a byte difference.
std::vector<uint8_t> Image(const std::vector<CAdvCommand>& records) {
    std::vector<uint8_t> out;
    AppendAdvScriptHeader(out, uint32_t(records.size()));
    for (const CAdvCommand& record : records) AppendAdvCommand(out, record);
    return out;
}

// disasm + asm of a file image.
std::vector<uint8_t> RoundTrip(const std::vector<uint8_t>& bytes, std::string* text = nullptr) {
    // The bytes are read back into records, printed as text and parsed again. Each parse error is
    // reported together with the printed text so the offending line can be seen. When text is
    // given, it receives the printed form.
    std::vector<CAdvCommand> records;
    const AdvScriptReadResult read = ReadAdvScript(bytes.data(), bytes.size(), records);
    EXPECT_TRUE(read.ok) << read.problem;
    const std::string printed = PrintScriptText(records);
    if (text) *text = printed;
    std::vector<CAdvCommand> parsed;
    std::vector<ScriptTextError> errors;
    EXPECT_TRUE(ParseScriptText(printed, parsed, errors));
    for (const ScriptTextError& error : errors)
        ADD_FAILURE() << error.line << ": " << error.message << "\n" << printed;
    return Image(parsed);
}

// Parses hand-written text and turns every parse error into a test failure, returning whatever
// records were produced.
std::vector<CAdvCommand> Assemble(const std::string& text) {
    std::vector<CAdvCommand> records;
    std::vector<ScriptTextError> errors;
    EXPECT_TRUE(ParseScriptText(text, records, errors)) << text;
    for (const ScriptTextError& error : errors)
        ADD_FAILURE() << error.line << ": " << error.message;
    return records;
}

// Builds random scripts from a seeded mt19937, so one seed always gives the same script. The picks
// lean towards edge values: id 0 and 1, ids near the top of uint32_t, duplicate ids, and links to
// no record.
class RandomScript {
public:
    explicit RandomScript(uint32_t seed) : m_Random(seed) {}

    std::vector<CAdvCommand> Make() {
        // Zero records is possible, so the empty script is covered too.
        const int count = Pick(0, 40);
        std::vector<CAdvCommand> records(count);
        std::vector<uint32_t> ids;
        for (CAdvCommand& record : records) {
            // All ids are handed out before any field is filled, so a link can name any record,
            // including a later one or a duplicate id.
            record.id = PickId(ids);
            ids.push_back(record.id);
        }
        for (CAdvCommand& record : records) {
            // Three picks in four give a kind from -2 to 52, covering negatives and kinds past the
            // known ones. The rest take any 32-bit value.
            record.kind = Pick(0, 3) ? Pick(-2, 52) : int32_t(m_Random());
            // Two numbers in three stay zero, three texts in four stay empty and three branches in
            // four stay 0. Most records therefore exercise the printer's way of leaving default
            // fields out.
            for (int32_t& value : record.num) value = Pick(0, 2) ? 0 : int32_t(m_Random());
            for (std::string& text : record.str) text = Pick(0, 3) ? "" : Text();
            record.next = PickLink(ids);
            for (uint32_t& target : record.branch) target = Pick(0, 3) ? 0 : PickLink(ids);
            record.auxValue1 = Pick(0, 1) ? 0 : int32_t(m_Random());
            record.auxValue2 = Pick(0, 1) ? 0 : int32_t(m_Random());
            record.auxText = Pick(0, 1) ? "" : Text();
        }
        return records;
    }

private:
    // Both ends are included, as with std::uniform_int_distribution, so Pick(0, 1) is a coin toss
    // and Pick(0, 3) is nonzero three times in four.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_Random); }

    uint32_t PickId(const std::vector<uint32_t>& used) {
        switch (Pick(0, 9)) {
            case 0:
                return 0;
            case 1:
                return 1;
            case 2:
                // Gives either the largest uint32_t or one below it.
                return std::numeric_limits<uint32_t>::max() - uint32_t(Pick(0, 1));
            case 3:
                // Reuses an id already handed out; before any id exists it gives 2 instead.
                return used.empty() ? 2 : used[size_t(Pick(0, int(used.size()) - 1))];  // duplicate
            case 4:
                return uint32_t(m_Random());
            default:
                // Half of all picks (cases 5 to 9 of 0 to 9) fall in 2..60, so ids collide often
                // even without case 3.
                return uint32_t(Pick(2, 60));
        }
    }

    uint32_t PickLink(const std::vector<uint32_t>& ids) {
        switch (Pick(0, 3)) {
            case 0:
                return 0;
            case 1:
                return uint32_t(m_Random());  // most likely names no record
            default:
                // Half of the links name an id in use, possibly one shared by several records.
                return ids.empty() ? 0 : ids[size_t(Pick(0, int(ids.size()) - 1))];
        }
    }

    // Any bytes but NUL: Shift-JIS characters, ASCII, escapes and bytes no code page has.
    std::string Text() {
        // Beside raw bytes, the pieces include the quote, backslash, newline, ^ escape and the
        // characters #, {, }, = and space that have meaning in the text form, so the printer's
        // quoting is tested on them.
        static const char* const kPieces[] = {
            "\x82\xa0", "\x88\x9f", "\x87\x90", "\x81\xe0", "\xb1", "\\",   "\"",   "\n", "#",
            "{",        "}",        "=",        " ",        "\x80", "\xff", "\x83", "^"};
        std::string text;
        // Each generated text has 1 to 12 pieces and is never empty; an empty text comes only from
        // the caller's three-in-four choice.
        const int length = Pick(1, 12);
        for (int i = 0; i < length; ++i) {
            if (Pick(0, 1))
                text += kPieces[Pick(0, int(std::size(kPieces)) - 1)];
            else
                text += char(Pick(1, 255));
        }
        return text;
    }

    std::mt19937 m_Random;
};

}  // namespace

TEST(ScriptText, RandomScriptsComeBackByteForByte) {
    // Each seed gives one random script, and its image must come back unchanged from disasm and
    // asm.
    test_seed::ForEachSeed(1, 200, [](uint32_t seed) {
        const std::vector<uint8_t> bytes = Image(RandomScript(seed).Make());
        ASSERT_EQ(bytes, RoundTrip(bytes));
    });
}

TEST(ScriptText, HandWrittenScript) {
    const std::vector<CAdvCommand> records = Assemble(R"(# A scene, written by hand.
Background image="bg\room.png"
Message name="彩" text="おはよう。^n今日は^"晴れ^"。" voice="v\aya001.ogg" volume=800
    # a blank line and a comment above do not count
Choice choice0="Left" choice1="Right" {
    auxText="note"
}
loop:
If condition="VAR[1]<3" target=loop next=end
PlayMusic channel=2 file="bgm01.ogg" num[7]=-5 str[9]="x" branch[3]=@99
end: EndScene
)");
    // Seven records: the start marker plus six commands. The comment lines, the blank line and the
    // loop: label line add none, and the block after Choice belongs to that command. The ids run 1
    // and then 3 to 8.
    ASSERT_EQ(7u, records.size());
    const uint32_t ids[] = {1, 3, 4, 5, 6, 7, 8};
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(ids[i], records[i].id) << i;
        // Each next defaults to the following record's id, and the last one's to 0. The If record
        // is skipped because next=end sends it to 8 instead of 7.
        if (i != 4) {
            EXPECT_EQ(i + 1 < records.size() ? ids[i + 1] : 0u, records[i].next) << i;
        }
    }
    EXPECT_EQ(0, records[0].kind);  // the start marker put in front
    EXPECT_EQ(5, records[1].kind);
    EXPECT_EQ("bg\\room.png", records[1].str[0]);
    EXPECT_EQ(2, records[2].kind);
    // Text written in Unicode in the source is stored as code page 932 bytes. In str[1], ^n
    // becomes a newline and ^" becomes a quote.
    EXPECT_EQ("\x8d\xca", records[2].str[0]);
    EXPECT_EQ(
        "\x82\xa8\x82\xcd\x82\xe6\x82\xa4\x81\x42\n\x8d\xa1\x93\xfa\x82\xcd\"\x90\xb0\x82\xea\"\x81"
        "\x42",
        records[2].str[1]);
    EXPECT_EQ("v\\aya001.ogg", records[2].str[2]);
    EXPECT_EQ(800, records[2].num[0]);
    // The Choice record takes choice1 into str[1] and auxText from its block.
    EXPECT_EQ(33, records[3].kind);
    EXPECT_EQ("Right", records[3].str[1]);
    EXPECT_EQ("note", records[3].auxText);
    EXPECT_EQ(34, records[4].kind);
    EXPECT_EQ(6u, records[4].branch[0]);  // target=loop: itself
    EXPECT_EQ(8u, records[4].next);
    // channel= fills num[0], while num[7], str[9] and branch[3] are set by index. @99 is kept even
    // though no record has that id.
    EXPECT_EQ(14, records[5].kind);
    EXPECT_EQ(2, records[5].num[0]);
    EXPECT_EQ(-5, records[5].num[7]);
    EXPECT_EQ("x", records[5].str[9]);
    EXPECT_EQ(99u, records[5].branch[3]);
    EXPECT_EQ(29, records[6].kind);

    // And the same records survive a disasm/asm round trip.
    const std::vector<uint8_t> bytes = Image(records);
    EXPECT_EQ(bytes, RoundTrip(bytes));
}

TEST(ScriptText, ExplicitIdsAndKindTokens) {
    const std::vector<CAdvCommand> records = Assemble(R"(@20 Comment.1 point="p"
Kind.77 num[0]=1
@0 Background.6
start: @1 Comment next=none
Kind.-3 next=start
)");
    ASSERT_EQ(5u, records.size());
    // No start marker is added once any id is given; the others count up from 21.
    const uint32_t ids[] = {20, 21, 0, 1, 22};
    // @0 Background.6 takes next 1 from the record after it, the next=none record gets 0, and
    // next=start resolves to @1, the id on that label's line.
    const uint32_t nexts[] = {21, 0, 1, 0, 1};
    // A name with .N sets kind N; Kind.N accepts any number, negatives included. Comment.2 in
    // ErrorsNameTheirLine shows that not every name accepts every number.
    const int32_t kinds[] = {1, 77, 6, 0, -3};
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(ids[i], records[i].id) << i;
        EXPECT_EQ(nexts[i], records[i].next) << i;
        EXPECT_EQ(kinds[i], records[i].kind) << i;
    }
    // For this kind, point= is the name of str[31].
    EXPECT_EQ("p", records[0].str[31]);

    std::string printed;
    const std::vector<uint8_t> bytes = Image(records);
    EXPECT_EQ(bytes, RoundTrip(bytes, &printed));
    // Every record is printed with its id and labels are not kept. next is written only when it
    // differs from the following record's id. The @1 record is printed with next=none because its
    // next is 0 and a record follows. The last record is printed with next=@1 because with nothing
    // after it the default would be 0.
    EXPECT_EQ(
        "@20 Comment.1 point=\"p\"\n@21 Kind.77 num[0]=1\n@0 Background.6\n"
        "@1 Comment next=none\n@22 Kind.-3 next=@1\n",
        printed);
}

TEST(ScriptText, LongCommandsPrintAsBlocks) {
    CAdvCommand record;
    record.id = 1;
    record.kind = 2;
    record.str[0] = std::string(60, 'a');
    record.str[1] = std::string(60, 'b');
    // Two 60-character texts make the one-line form too long, so each parameter goes on its own
    // line, indented four spaces, inside braces.
    const std::string printed = PrintScriptText({record});
    EXPECT_EQ(
        "@1 Message {\n    name=\"" + record.str[0] + "\"\n    text=\"" + record.str[1] + "\"\n}\n",
        printed);
}

TEST(ScriptText, ErrorsNameTheirLine) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"Comment\nFrobnicate", 2, "expected a command kind"},
        {"Comment.2", 1, "expected a command kind"},
        {"If target=nowhere", 1, "unknown label nowhere"},
        {"a: Comment\na: Comment", 2, "label defined twice"},
        {"Message colour=1", 1, "unknown parameter colour"},
        {"Wait time=1.5", 1, "needs a 32-bit number"},
        {"Wait time=4294967296", 1, "needs a 32-bit number"},
        {"Message text=\"a\" str[1]=\"b\"", 1, "set twice"},
        {"Message text=\"abc", 1, "not closed"},
        {"Message {\n text=\"a\"", 1, "block not closed"},
        {"Message text=\"^q\"", 1, "unknown escape"},
        {"Message text=\"^x00\"", 1, "NUL"},
        {"Message text=\"^x4\"", 1, "two hexadecimal digits"},
        {"Message text=\"^", 1, "not closed"},
        {"Message text=\"\xF0\x9F\x98\x80\"", 1, "code page 932 lacks"},
        {"Message text=1", 1, "needs a quoted text"},
        {"Comment num[32]=1", 1, "index out of range"},
        {"Comment branch[16]=none", 1, "index out of range"},
        {"Comment next=\"x\"", 1, "needs a label"},
        {"Comment\ndangling:", 2, "names no command"},
        {"@x Comment", 1, "not an id"},
        {"Comment next", 1, "expected name=value"},
        {"Comment ;", 1, "unexpected character"},
    };
    for (const Case& c : cases) {
        std::vector<CAdvCommand> records;
        std::vector<ScriptTextError> errors;
        // Any error makes ParseScriptText return false.
        EXPECT_FALSE(ParseScriptText(c.text, records, errors)) << c.text;
        ASSERT_FALSE(errors.empty()) << c.text;
        EXPECT_EQ(c.line, errors[0].line) << c.text;
        EXPECT_NE(std::string::npos, errors[0].message.find(c.message))
            << c.text << ": " << errors[0].message;
    }
    std::vector<CAdvCommand> records;
    std::vector<ScriptTextError> errors;
    // A text of only comments and blank lines parses to no records at all, and no start marker is
    // added for it.
    EXPECT_TRUE(ParseScriptText("# nothing but a comment\n\n", records, errors));
    EXPECT_TRUE(records.empty());
}

TEST(ScriptText, QuotingShiftJisTexts) {
    struct Case {
        std::string sjis;
        std::string quoted;
    };
    // Quoting keeps backslashes as they are and escapes with ^. Bytes that do not form a whole
    // character are written as ^xHH, so every byte sequence survives the trip.
    const Case cases[] = {
        {"", "\"\""},
        {"plain text", "\"plain text\""},
        {"\"q\" ^ \\ \n\r\t", "\"^\"q^\" ^^ \\ ^n^r^t\""},
        {"cfg\\flow\\0.txt", "\"cfg\\flow\\0.txt\""},  // paths keep their backslashes
        {"\x82\xa0\x88\x9f", "\"あ亜\""},
        {"\xb1", "\"ｱ\""},  // half-width katakana
        {"\x81\xe0", "\"≒\""},
        {"\x87\x90", "\"^x87^x90\""},  // the same character as 81 E0, which is what comes back
        {"\xed\x40", "\"^xED@\""},     // no character: a lone lead byte, then '@'
        {"\x80\xa0\xff\x01", "\"^x80^xA0^xFF^x01\""},
        {"\x83", "\"^x83\""},      // lead byte at the end
        {"\x83\n", "\"^x83^n\""},  // lead byte before a byte that is no trail
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.quoted, QuoteSjisText(c.sjis));
        std::string back, error;
        // The outer quotes are stripped before unquoting, and the original bytes must come back
        // exactly.
        ASSERT_TRUE(
            UnquoteSjisText(std::string_view(c.quoted).substr(1, c.quoted.size() - 2), back, error))
            << error;
        EXPECT_EQ(c.sjis, back) << c.quoted;
    }
}
