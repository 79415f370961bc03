/*
 * Messages for the patch utility. Show always writes an entry's caption and text to standard
 * error; when m_Window is set, it also shows them in a message box through the SDL host, after
 * Utf8ToSjis conversion. Explain writes a file and a reason to standard error only. HasDisplay
 * decides from environment variables whether a graphical session is present.
 */
#include "patch/patch_messages.h"

#include <cstdio>
#include <cstdlib>

#include "platform/host.h"
#include "platform/sdl/sdl_host.h"
#include "platform/text/encoding.h"

namespace {

struct MessageText {
    const char* text;  // UTF-8
    const char* caption;
    uint32_t icon;
};

// Indexed by PatchMessage.
constexpr MessageText kMessages[] = {
    {"Korvaneの修正を行います。\n起動中のアプリケーションは全て終了して下さい。",
     "修正セットアップ", MB_ICONINFORMATION},
    {"修正個所は全て修正しました。", "作業完了", MB_ICONINFORMATION},
    {"修正に失敗しました。", "エラー", MB_ICONERROR},
    {"Korvaneが検索できません。\nKorvaneがインストールされていない可能性があります。", "確認",
     MB_ICONINFORMATION},
};

}  // namespace

bool CPatchMessages::HasDisplay() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset.
        if (value && *value) return true;
    }
    return false;
}

void CPatchMessages::Show(PatchMessage message) {
    const MessageText& entry = kMessages[static_cast<int>(message)];
    std::fprintf(stderr, "mendrel: %s: %s\n", entry.caption, entry.text);
    // Flushed so the line appears before the message box, which may block.
    std::fflush(stderr);
    if (!m_Window) return;
    // No owner window: the box stands on its own, as the utility has no window.
    platform::SdlHost host;
    host.MessageBox(nullptr, platform::Utf8ToSjis(entry.text), platform::Utf8ToSjis(entry.caption),
                    MB_OK | entry.icon);
}

void CPatchMessages::Explain(const std::string& file, const std::string& reason) {
    std::fprintf(stderr, "mendrel: %s: %s\n", file.c_str(), reason.c_str());
}
