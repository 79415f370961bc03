#include "graphics/ime_input_field.h"

#include <gtest/gtest.h>

#include "platform/text/encoding.h"
#include "platform/virtual_keys.h"
#include "unit/app/host_fixture.h"
#include "unit/app/inline_app.h"

namespace {

using Kind = platform::InputEvent::Kind;

std::string Sjis(const char* utf8) {
    return platform::Utf8ToSjis(utf8);
}

// The field on a window of the test thread, fed input through the headless host.
class ImeInputFieldTest : public HostFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_App.OpenWindow());
        m_Window = CAppManager::GetInstance().GetHWnd();
        m_Field.SetPos(265, 161);
    }
    void Type(Kind kind, const char* utf8) {
        platform::InputEvent event;
        event.kind = kind;
        event.text = Sjis(utf8);
        Inject(event);
        Pump();
    }
    void Press(uint32_t key) {
        Inject(Key(key, true));
        Inject(Key(key, false));
        Pump();
        Pump();
    }

    InlineApp<> m_App;
    WindowHandle m_Window = nullptr;
    CImeInputField m_Field;
};

TEST_F(ImeInputFieldTest, CompositionShowsAtTheCaretAndResultIsInserted) {
    ASSERT_TRUE(m_Field.Activate());
    EXPECT_TRUE(m_Host.IsImeOpen(m_Window));
    Type(Kind::Text, "ab");
    EXPECT_EQ(m_Field.GetText(), "ab");
    Press(VK_LEFT);  // between a and b

    Type(Kind::Compose, "かな");
    EXPECT_TRUE(m_Field.IsComposing());
    EXPECT_EQ(m_Field.GetComposition(), Sjis("かな"));
    EXPECT_EQ(m_Field.GetCompositionCaret(), 2u);
    EXPECT_EQ(m_Field.GetText(), "ab");  // not confirmed yet
    // The candidates stand at the caret, which is inside the composition.
    const RECT caret = m_Field.GetCaretRect();
    EXPECT_EQ(m_Host.GetCandidateArea(), caret);
    EXPECT_GT(caret.left, 265 + 16);  // after "a" and two wide characters
    EXPECT_EQ(caret.top, 161);

    // While composing, the editing keys belong to the input method.
    Press(VK_BACK);
    Press(VK_DELETE);
    EXPECT_EQ(m_Field.GetText(), "ab");

    Type(Kind::Text, "仮名");
    EXPECT_FALSE(m_Field.IsComposing());
    EXPECT_EQ(m_Field.GetText(), "a" + Sjis("仮名") + "b");
    EXPECT_EQ(m_Field.GetCaret(), 3u);
    EXPECT_TRUE(m_Field.GetComposition().empty());

    m_Field.Deactivate();
    EXPECT_FALSE(m_Host.IsImeOpen(m_Window));
    Type(Kind::Text, "x");  // the IME is closed: lost
    EXPECT_EQ(m_Field.GetText(), "a" + Sjis("仮名") + "b");
}

TEST_F(ImeInputFieldTest, EditingKeysWorkOnCharacters) {
    m_Field.SetText(Sjis("あいう"));
    ASSERT_TRUE(m_Field.Activate());  // the caret starts at the beginning
    Press(VK_BACK);                   // nothing before the caret
    EXPECT_EQ(m_Field.GetText(), Sjis("あいう"));
    Press(VK_RIGHT);
    Press(VK_DELETE);  // removes い whole
    EXPECT_EQ(m_Field.GetText(), Sjis("あう"));
    Press(VK_END);
    Press(VK_DELETE);  // nothing at the end
    Press(VK_BACK);
    EXPECT_EQ(m_Field.GetText(), Sjis("あ"));
    EXPECT_EQ(m_Field.GetCaret(), 1u);
}

TEST_F(ImeInputFieldTest, OverlongTextIsCutAtACharacterBoundary) {
    CFontStyle font;
    font.SetHeight(16);
    m_Field.SetFormat(10, 1, font);  // ten bytes on one line
    ASSERT_TRUE(m_Field.Activate());
    Type(Kind::Text, "ああああa");  // nine bytes
    Type(Kind::Text, "い");         // would end inside a two-byte character
    EXPECT_EQ(m_Field.GetText(), Sjis("ああああa"));
    EXPECT_EQ(m_Field.GetCaret(), 5u);
    Press(VK_HOME);
    Type(Kind::Text, "z");  // fills the tenth byte
    Type(Kind::Text, "y");  // inserted at the front, the tail is cut
    EXPECT_EQ(m_Field.GetText(), "zy" + Sjis("ああああ"));
}

TEST_F(ImeInputFieldTest, CompositionIsUnderlinedAndCaretBlinks) {
    m_Field.SetUnderlineColor(MakeColorRef(255, 0, 0));
    m_Field.SetBlinkPeriod(3);
    ASSERT_TRUE(m_Field.Activate());
    Type(Kind::Compose, "かな");
    CSurface target;
    ASSERT_TRUE(target.Create(800, 600, 32));
    m_Field.DrawDirty(&target);
    const RECT caret = m_Field.GetCaretRect();
    // The underline runs along the bottom of the line, left of the caret.
    EXPECT_EQ(target.GetPixel(270, caret.bottom) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(target.GetPixel(caret.left + 4, caret.bottom) & 0xFFFFFF, 0u);
    // Shown for 3 frames, hidden for 3, shown again.
    std::vector<uint32_t> seen;
    for (int frame = 0; frame < 7; ++frame) {
        m_Field.Update();
        target.Fill(0);
        m_Field.Invalidate();
        m_Field.DrawDirty(&target);
        seen.push_back(target.GetPixel(caret.left, caret.top + 2) & 0xFFFFFF);
    }
    EXPECT_NE(seen[0], 0u);
    EXPECT_NE(seen[2], 0u);
    EXPECT_EQ(seen[3], 0u);
    EXPECT_EQ(seen[5], 0u);
    EXPECT_NE(seen[6], 0u);
}

}  // namespace
