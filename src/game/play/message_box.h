// CMessageBox: the message area of the play scene: the speaker's name, the message body that
// appears character by character, and the click-wait icon that tells the player the text is
// complete. The backlog shows its entries with the same body layout (MessageBodySettings).
#pragma once

#include <string>

#include "game/play/text_label.h"
#include "graphics/cell_sprite.h"
#include "graphics/group_object.h"
#include "graphics/text_window.h"

// The body layout of the message window: 48 columns, 4 lines, outlined text fading in.
CTextWindow::SSettings MessageBodySettings();
// The font of message text in a colour (a COLORREF).
CFontStyle MessageFont(COLORREF color);

class CMessageBox : public CGroupObject {
public:
    static constexpr POINT kNamePos{42, 444};
    static constexpr POINT kBodyPos{42, 473};
    static constexpr COLORREF kTextColor = 0xFFFFFF;

    CMessageBox();
    // Loads the click-wait icon.
    void Init();

    // Sets the name (hidden) and lays the text out; nothing shows until ShowMessage.
    void SetMessage(const std::string& name, const std::string& text);
    // The name becomes visible and the text starts appearing.
    void ShowMessage();
    // Name hidden, text cleared, no current message.
    void ClearMessage();
    // The player hides and shows the window: the text goes and comes back whole.
    void HideText();
    void ShowText();
    // Name and text at once.
    void ShowAll();
    // Text speed setting 0, 1 or 2 (configuration 3): delay between characters and fade.
    void SetTextSpeed(int32_t setting);

    // The icon once the text is complete, then the parts.
    void Update() override;

    const std::string& GetText() const { return m_Text; }
    bool HasMessage() const { return m_HasMessage; }
    // A message is on screen (being revealed or complete).
    bool IsActive() const { return m_Body.IsActive(); }
    bool IsShowing() const { return m_Body.IsShowing(); }
    bool IsIconVisible() const { return m_IconVisible; }
    CTextWindow& GetBody() { return m_Body; }
    CTextLabel& GetName() { return m_Name; }

private:
    void _HideIcon();

    CTextLabel m_Name;
    CTextWindow m_Body;
    std::string m_Text;
    bool m_HasMessage = false;
    CCellSprite m_Icon;
    bool m_IconVisible = false;
    int m_IconFrame = 0;
    int m_IconTicks = 0;
    int m_ShowDelay = 0;
    int m_ShowLength = 5;
};
