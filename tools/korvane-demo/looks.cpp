/*
 * Turns a look's name into the function that paints it. A fixed array pairs each name with one
 * painter declared in looks.h, and FindLook scans that array in order. The match is exact and
 * case-sensitive, and a name missing from the array yields null.
 */
#include "looks.h"

#include <cstring>

namespace {

struct SLookEntry {
    const char* name;
    LookPainter painter;
};

// Keep names unique, because FindLook returns the first match and a later duplicate would never be
// reached. A new look needs its declaration in looks.h and a row here.
constexpr SLookEntry kLooks[] = {
    {"button", PaintButton},
    {"roundbutton", PaintRoundButton},
    {"tab", PaintTab},
    {"pagebuttons", PaintPageButtons},
    {"knob", PaintKnob},
    {"caption", PaintCaption},
    {"heading", PaintHeading},
    {"smalltext", PaintSmallText},
    {"digit", PaintDigit},
    {"bigdigit", PaintBigDigit},
    {"lcddigit", PaintLcdDigit},
    {"slottext", PaintSlotText},
    {"badge", PaintBadge},
    {"segment", PaintSegment},
    {"prompt", PaintPrompt},
    {"band", PaintBand},
    {"credit", PaintCredit},
    {"window", PaintWindow},
    {"waiticon", PaintWaitIcon},
    {"choicepanel", PaintChoicePanel},
    {"highlight", PaintHighlight},
    {"dialog", PaintDialog},
    {"thumbframe", PaintThumbFrame},
    {"cellframe", PaintCellFrame},
    {"captionframe", PaintCaptionFrame},
    {"volumepanel", PaintVolumePanel},
    {"labelpanel", PaintLabelPanel},
    {"savescreen", PaintSaveScreen},
    {"extrascreen", PaintExtraScreen},
    {"soundpanel", PaintSoundPanel},
    {"filmframe", PaintFilmFrame},
    {"rule", PaintRule},
    {"noise", PaintNoise},
    {"logo", PaintLogo},
    {"splash", PaintSplash},
    {"titlebg", PaintTitleBackground},
    {"lamp", PaintLamp},
    {"emblem", PaintEmblem},
    {"slide", PaintSlide},
    {"scene", PaintScene},
    {"event", PaintEventPicture},
    {"character", PaintCharacter},
};

}  // namespace

LookPainter FindLook(const std::string& name) {
    for (const SLookEntry& entry : kLooks)
        if (name == entry.name) return entry.painter;
    return nullptr;
}
