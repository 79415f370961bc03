/*
 * Tests CTextFieldReader, which turns each line that is neither blank nor a comment into a fixed
 * number of fields. ReadAll opens a byte buffer and keeps reading until IsEnd or a failed read, so
 * the table states the result line by line. The cases cover commas and runs of blanks as
 * separators, "//" comments, short and long lines, and Shift-JIS characters whose second byte
 * looks like a separator or slash. The second test opens a file through the engine's path layer,
 * using backslashes.
 */
#include "file/text_field_reader.h"

#include <gtest/gtest.h>

#include "unit/file/scoped_work_dir.h"

namespace {

using Lines = std::vector<std::vector<std::string>>;

// Copies only the first count fields of each read, so every result line has exactly count entries.
Lines ReadAll(const std::string& text, size_t count) {
    CTextFieldReader reader;
    reader.OpenBytes(text.data(), text.size());
    Lines lines;
    std::vector<std::string> fields;
    while (!reader.IsEnd() && reader.ReadFields(count, fields))
        lines.emplace_back(fields.begin(), fields.begin() + long(count));
    return lines;
}

TEST(TextFieldReaderTest, LineRules) {
    struct Case {
        const char* what;
        std::string text;
        size_t count;
        Lines expected;
    };
    // One case shows a lead byte with nothing after it being paired with a line feed, giving the
    // field "\x81\n". Another shows a comma followed by a blank yielding an empty field between
    // them.
    const Case cases[] = {
        {"comment after a blank", "1,bgm\\m13.ogg // the theme\n", 2, {{"1", "bgm\\m13.ogg"}}},
        {"blank and comment lines skipped", "  \t // only a comment\n\n\r\n2 b\n", 2, {{"2", "b"}}},
        {"blank runs and one leading blank", " \t 3 \t\t x  y\r\n", 3, {{"3", "x", "y"}}},
        {"fields beyond the line are empty", "4\n", 3, {{"4", "", ""}}},
        {"text after the last field ignored", "5,a,b,c\n", 2, {{"5", "a"}}},
        {"comma then blank gives an empty field", "6, a\n", 3, {{"6", "", "a"}}},
        {"last line without a line feed", "7,a\n8,b", 2, {{"7", "a"}, {"8", "b"}}},
        // 0x83 0x2F: a two-byte character whose second byte is '/'.
        {"trail '/' is no comment", "9,\x83/\x83/x\n", 2, {{"9", "\x83/\x83/x"}}},
        // 0x81 0x2C and 0x81 0x20 would be ',' and ' ' as single bytes.
        {"trail ',' and ' ' are no separators", "\x81,\x81 ,z\n", 2, {{"\x81,\x81 ", "z"}}},
        // 0x81 0x20 (or 0x09) then a real blank: the blank still separates the fields.
        {"trail ' ' starts no blank run", "\x81  x\n", 2, {{"\x81 ", "x"}}},
        {"trail tab starts no blank run", "\x81\t \tx\n", 2, {{"\x81\t", "x"}}},
        {"lead byte at the very end", "1,\x81", 2, {{"1", "\x81\n"}}},
        {"empty file", "", 2, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadAll(c.text, c.count), c.expected) << c.what;
}

// The file is written with '/' and then opened with '\\', so the reader's path is converted to the
// host form.
TEST(TextFieldReaderTest, OpenThroughTheFileLayer) {
    ScopedWorkDir dir;
    dir.Write("cfg/list.txt", "1 a\n2 b\n");
    CTextFieldReader reader;
    // A failed Open leaves the reader at its end, so a read loop over it stops at once.
    EXPECT_FALSE(reader.Open("cfg\\missing.txt"));
    EXPECT_TRUE(reader.IsEnd());
    ASSERT_TRUE(reader.Open("cfg\\list.txt"));
    std::vector<std::string> fields;
    ASSERT_TRUE(reader.ReadFields(2, fields));
    EXPECT_EQ(fields[1], "a");
    ASSERT_TRUE(reader.ReadFields(2, fields));
    // The third read fails because the data has only two lines; Close also leaves IsEnd true.
    EXPECT_FALSE(reader.ReadFields(2, fields));
    EXPECT_TRUE(reader.IsEnd());
    reader.Close();
    EXPECT_TRUE(reader.IsEnd());
}

}  // namespace
