/*
 * Shows a modal SDL message box for MB_*-style requests. The low nibble of type picks the buttons,
 * the next nibble picks the icon, and the Shift-JIS text and caption are converted to UTF-8. The
 * result is the chosen button's ID* value. When SDL cannot show the box or reports no button, the
 * result is the set's refusing answer.
 */
#include "platform/sdl/sdl_message_box.h"

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/log.h"
#include "platform/text/encoding.h"

namespace platform {

int ShowSdlMessageBox(SDL_Window* owner, std::string_view sjisText, std::string_view sjisCaption,
                      uint32_t type) {
    struct Choice {
        int answer;
        const char* label;  // UTF-8
        uint32_t flags;
    };
    std::vector<Choice> choices;
    // IDNO for Yes/No, IDCANCEL for OK/Cancel, IDOK for a lone OK.
    int refused;  // the answer when the box cannot be shown or is dismissed
    // Any button group other than Yes/No or OK/Cancel (MB_OK among them) gets a single OK button.
    switch (type & 0xF) {
        case MB_YESNO:
            choices = {{IDYES, "はい", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT},
                       {IDNO, "いいえ", SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT}};
            refused = IDNO;
            break;
        case MB_OKCANCEL:
            choices = {{IDOK, "OK", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT},
                       {IDCANCEL, "キャンセル", SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT}};
            refused = IDCANCEL;
            break;
        default:
            // The lone button takes both Return and Escape, so either key closes the box with
            // IDOK.
            choices = {{IDOK, "OK",
                        SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT |
                            SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT}};
            refused = IDOK;
            break;
    }
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (const Choice& choice : choices)
        buttons.push_back({choice.flags, choice.answer, choice.label});

    uint32_t flags = SDL_MESSAGEBOX_INFORMATION;
    // Only the error and warning icons are mapped; every other icon value shows as information.
    switch (type & 0xF0) {
        case MB_ICONERROR:
            flags = SDL_MESSAGEBOX_ERROR;
            break;
        case MB_ICONWARNING:
            flags = SDL_MESSAGEBOX_WARNING;
            break;
        default:
            break;
    }
    // The converted strings must outlive SDL_ShowMessageBox, because data keeps only their c_str
    // pointers.
    const std::string text = SjisToUtf8(sjisText);
    const std::string caption = SjisToUtf8(sjisCaption);
    SDL_MessageBoxData data{};
    data.flags = flags;
    data.window = owner;
    data.title = caption.c_str();
    data.message = text.c_str();
    data.numbuttons = int(buttons.size());
    data.buttons = buttons.data();
    // Starts negative, so a box closed without any button pressed answers with refused.
    int answer = -1;
    if (SDL_ShowMessageBox(&data, &answer) != 0) {
        KLOG_ERROR("cannot show the box (%s): answering %d", SDL_GetError(), refused);
        return refused;
    }
    return answer < 0 ? refused : answer;
}

}  // namespace platform
