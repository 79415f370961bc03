// The drawing recipes ("looks") of the demo's pictures, found by name.
#pragma once

#include "demo_table.h"
#include "picture.h"

// Holds what a painter may read: the cell counts and a borrowed pointer to the table row whose
// options tune the drawing. The row must outlive the painter call; PaintSlide and
// PaintTitleBackground build one on the stack and point here.
struct SLookArgs {
    int columns = 1;
    int rows = 1;
    const SDemoRow* row = nullptr;  // the table row: text=, alpha=, place=, ...

    // A null row acts as a row with no options: Text gives an empty string, and Option and
    // IntOption give their fallback, so a default-built SLookArgs can be passed as it is.
    std::string Text() const { return row ? row->Option("text") : std::string(); }
    std::string Option(const std::string& key, const std::string& fallback = "") const {
        return row ? row->Option(key, fallback) : fallback;
    }
    int IntOption(const std::string& key, int fallback) const {
        return row ? row->IntOption(key, fallback) : fallback;
    }
};

using LookPainter = void (*)(CPicture& picture, const SLookArgs& args);

// Null when no look has that name.
LookPainter FindLook(const std::string& name);

// The looks of each family, registered in FindLook's table.
void PaintButton(CPicture& picture, const SLookArgs& args);
void PaintRoundButton(CPicture& picture, const SLookArgs& args);
void PaintTab(CPicture& picture, const SLookArgs& args);
void PaintPageButtons(CPicture& picture, const SLookArgs& args);
void PaintKnob(CPicture& picture, const SLookArgs& args);
void PaintCaption(CPicture& picture, const SLookArgs& args);
void PaintHeading(CPicture& picture, const SLookArgs& args);
void PaintSmallText(CPicture& picture, const SLookArgs& args);
void PaintDigit(CPicture& picture, const SLookArgs& args);
void PaintBigDigit(CPicture& picture, const SLookArgs& args);
void PaintSlotText(CPicture& picture, const SLookArgs& args);
void PaintLcdDigit(CPicture& picture, const SLookArgs& args);
void PaintBadge(CPicture& picture, const SLookArgs& args);
void PaintSegment(CPicture& picture, const SLookArgs& args);
void PaintPrompt(CPicture& picture, const SLookArgs& args);
void PaintBand(CPicture& picture, const SLookArgs& args);
void PaintCredit(CPicture& picture, const SLookArgs& args);

void PaintWindow(CPicture& picture, const SLookArgs& args);
void PaintWaitIcon(CPicture& picture, const SLookArgs& args);
void PaintChoicePanel(CPicture& picture, const SLookArgs& args);
void PaintHighlight(CPicture& picture, const SLookArgs& args);
void PaintDialog(CPicture& picture, const SLookArgs& args);
void PaintThumbFrame(CPicture& picture, const SLookArgs& args);
void PaintCellFrame(CPicture& picture, const SLookArgs& args);
void PaintCaptionFrame(CPicture& picture, const SLookArgs& args);
void PaintVolumePanel(CPicture& picture, const SLookArgs& args);
void PaintLabelPanel(CPicture& picture, const SLookArgs& args);
void PaintSaveScreen(CPicture& picture, const SLookArgs& args);
void PaintExtraScreen(CPicture& picture, const SLookArgs& args);
void PaintSoundPanel(CPicture& picture, const SLookArgs& args);
void PaintFilmFrame(CPicture& picture, const SLookArgs& args);

// PaintRule reads pattern=radial for a grey ramp from the centre out to the corners; any other
// value gives a ramp along the diagonal.
void PaintRule(CPicture& picture, const SLookArgs& args);
void PaintNoise(CPicture& picture, const SLookArgs& args);
void PaintLogo(CPicture& picture, const SLookArgs& args);
// PaintSplash reads tone=warm, text= for the title and sub= for the line under it.
void PaintSplash(CPicture& picture, const SLookArgs& args);
void PaintTitleBackground(CPicture& picture, const SLookArgs& args);
// PaintLamp reads phase= (default 1), the number of its three rings drawn bright.
void PaintLamp(CPicture& picture, const SLookArgs& args);
void PaintEmblem(CPicture& picture, const SLookArgs& args);
// PaintSlide reads n=, which picks the place, time and seed of the scene it frames.
void PaintSlide(CPicture& picture, const SLookArgs& args);

void PaintScene(CPicture& picture, const SLookArgs& args);
// PaintEventPicture passes its row on to PaintScene, then reads who=, face=, scale=, x=, y=, with=
// and x2= for the heroines drawn over the scene.
void PaintEventPicture(CPicture& picture, const SLookArgs& args);
void PaintCharacter(CPicture& picture, const SLookArgs& args);
