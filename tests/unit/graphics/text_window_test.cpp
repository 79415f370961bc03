/*
 * Exercises CTextWindow's line layout, line stacking, dash joining and show/hide state machine
 * through a fixture that applies the 48-column, 4-line body settings and a 22-pixel white font.
 * Layout cases read per-line character counts through GetLineCount and GetCharCount, and geometry
 * cases read GetCharRect, right after SetText with no Update in between. Reveal cases call Update
 * one frame at a time until IsShowing turns false, with a cap of 100 frames.
 */
#include "graphics/text_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/encoding.h"

namespace {

// The message body's layout: 48 columns, 4 lines.
CTextWindow::SSettings BodySettings() {
    CTextWindow::SSettings settings;
    settings.columns = 48;
    settings.lines = 4;
    // The 5-pixel gap is what the stacking test adds between lines.
    settings.lineGap = 5;
    return settings;
}

struct TextWindowFixture : ::testing::Test {
    CTextWindow window;
    TextWindowFixture() {
        window.SetSettings(BodySettings());
        CFontStyle font;
        font.SetHeight(22);
        font.SetTextColor(0xFFFFFF);
        window.SetFont(font);
    }
    // One entry per laid-out line; an empty text gives an empty vector.
    std::vector<int> CharsPerLine() {
        std::vector<int> counts;
        for (int line = 0; line < window.GetLineCount(); ++line)
            counts.push_back(window.GetCharCount(line));
        return counts;
    }
};

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST_F(TextWindowFixture, LayoutBreaksLinesByBytes) {
    const std::string wide = platform::Utf8ToSjis("あ");
    struct Case {
        const char* what;
        std::string text;
        std::vector<int> perLine;
    };
    const Case cases[] = {
        {"48 single bytes fill a line", Repeat("a", 48), {48}},
        {"the 49th starts line 2", Repeat("a", 49), {48, 1}},
        {"a wide character at column 47 stays", Repeat("a", 47) + wide + "b", {48, 1}},
        {"a line feed at the start leaves line 1 empty", "\nabc", {0, 3}},
        {"a line feed right at a wrap breaks once", Repeat("a", 48) + "\nb", {48, 1}},
        {"a lead byte without its second byte ends the text", "ab\x82", {2}},
        {"a fifth line is dropped", "a\nb\nc\nd\ne", {1, 1, 1, 1}},
        {"wide characters count two columns", Repeat(wide, 25), {24, 1}},
        {"empty text has no lines", "", {}},
    };
    for (const Case& c : cases) {
        // Each SetText replaces the previous layout completely, so the cases can share one window.
        window.SetText(c.text);
        EXPECT_EQ(CharsPerLine(), c.perLine) << c.what;
    }
}

TEST_F(TextWindowFixture, LinesStackWithTheGapAndEmptyLinesKeepTheirHeight) {
    window.SetPos(42, 473);
    window.SetText("A\n\nB");
    ASSERT_EQ(window.GetLineCount(), 3);
    const RECT a = window.GetCharRect(0, 0);
    const RECT b = window.GetCharRect(2, 0);
    EXPECT_EQ(a.left, 42);
    EXPECT_EQ(a.top, 473);
    EXPECT_EQ(b.left, 42);
    // The first line's height, the empty line's (the font's cell) and two gaps.
    int32_t width = 0, cell = 0;
    window.GetFont().Measure(" ", width, cell);
    EXPECT_EQ(b.top - a.top, a.Height() + 5 + cell + 5);
    EXPECT_EQ(window.GetCharText(2, 0), "B");
}

TEST_F(TextWindowFixture, RepeatedDashesJoinIntoOneLine) {
    const std::string bar = "\x81\x5C";  // the horizontal bar
    window.SetText(bar + bar + bar + "a");
    const RECT first = window.GetCharRect(0, 0);
    const RECT second = window.GetCharRect(0, 1);
    const RECT third = window.GetCharRect(0, 2);
    const RECT after = window.GetCharRect(0, 3);
    // Consecutive dashes overlap their neighbour by 2 pixels so the run draws as one line.
    EXPECT_EQ(second.left, first.right - 2);
    EXPECT_EQ(third.left, second.right - 2);
    EXPECT_EQ(after.left, third.right);  // the last dash of the run keeps its advance
    // A single dash is an ordinary character.
    window.SetText(bar + "a");
    EXPECT_EQ(window.GetCharRect(0, 1).left, window.GetCharRect(0, 0).right);
}

TEST_F(TextWindowFixture, RevealStartsOneCharacterEveryDelayAndEndsShown) {
    struct Case {
        int delay, length;
        int shownAfter;  // updates until the state is "shown"
    };
    // Delay 0: a character a frame (3 frames), the last fades 5 more frames, then shown.
    // Delay 3: starts at frames 1, 4, 7, then 12 frames of fade.
    // All at once: shown on the first update.
    const Case cases[] = {{0, 5, 3 + 5}, {3, 12, 7 + 12}, {CTextWindow::kAllAtOnce, 0, 1}};
    for (const Case& c : cases) {
        CTextWindow::SSettings settings = BodySettings();
        settings.showEffect = CTextWindow::kEffectFade;
        window.SetSettings(settings);
        // The reveal delay and length go in before SetText and Show, which start the animation
        // from these values.
        window.SetReveal(c.delay, c.length);
        window.SetText("abc");
        window.Show();
        int updates = 0;
        // The cap of 100 keeps a stalled state machine from looping forever; the update count then
        // fails the check below.
        while (window.IsShowing() && updates < 100) {
            window.Update();
            ++updates;
        }
        EXPECT_EQ(window.GetState(), CTextWindow::kShown) << c.delay;
        EXPECT_EQ(updates, c.shownAfter) << c.delay;
    }
}

TEST_F(TextWindowFixture, ShowAllClearAndHideJumpToTheirStates) {
    window.SetText("abc");
    window.Show();
    window.Update();
    EXPECT_TRUE(window.IsAnimating());
    window.ShowAll();
    EXPECT_EQ(window.GetState(), CTextWindow::kShown);
    EXPECT_TRUE(window.IsActive());
    // Hide only starts hiding; the state becomes idle on the following Update.
    window.Hide();  // hide delay "all at once", no fade: gone on the next update
    EXPECT_TRUE(window.IsHiding());
    window.Update();
    EXPECT_EQ(window.GetState(), CTextWindow::kIdle);
    window.Show();
    // Clear right after Show, without any Update, leaves the window inactive.
    window.Clear();
    EXPECT_FALSE(window.IsActive());
}

}  // namespace
