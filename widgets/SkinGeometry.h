#pragma once

// The skin's images and their layouts. The image generator (tools/skingen),
// the widgets that draw them and the tests all read these numbers from here,
// so a frame pitch or a cell size is written once. Plain C++: the generator
// and the tests include it without the widgets.

#include <cstddef>

namespace SkinGeometry
{
enum class ImageId
{
    // The page skin: panel set
    panelTexture,
    panelShade,
    panelEdgeTop,
    panelEdgeBottom,
    panelEdgeLeft,
    panelEdgeRight,
    panelCornerTopLeft,
    panelCornerTopRight,
    panelCornerBottomLeft,
    panelCornerBottomRight,

    // The page skin: border set
    borderCornerTopLeft,
    borderCornerTopRight,
    borderCornerBottomRight,
    borderCornerBottomLeft,
    borderEdgeLeft,
    borderEdgeRight,
    borderEdgeTop,
    borderEdgeBottom,

    tabCapLeft,
    tabCapRight,

    // Framed box (the pages' large boxes)
    framedBoxCornerTopLeft,
    framedBoxCornerTopRight,
    framedBoxCornerBottomLeft,
    framedBoxCornerBottomRight,
    framedBoxEdgeTop,
    framedBoxEdgeBottom,
    framedBoxEdgeLeft,
    framedBoxEdgeRight,

    // Knobs, fader and keys shared by the pages
    knobStrip,
    knobStripAlternate,
    knobBase,
    faderCap,
    whiteKeyUp,
    whiteKeyDown,
    blackKeyUp,
    blackKeyDown,
    bigKnob,

    // Buttons and lamps
    libButBody,
    libButEnd,
    checkLampLit,
    checkLampGrey,
    checkLampPressed,

    // Parameter controls and zone rows
    dropDownBody,
    dropDownEnd,
    dropDownHighlight,
    stepperBody,
    stepperEnd,
    toggleLampOff,
    toggleLampOn,
    displayBox,
    cycleNormal,
    cyclePressed,
    zoneProgramField,

    // Delay slider and wheels
    sliderPlain,
    sliderLit,
    wheelStrip,

    // Grid, meter, zone strip, wood
    gridBackground,
    gridThumb,
    meterBar,
    zoneStrip,
    wood,

    // MIXER page: the program slot of the header row and a strip's category
    // slot, each drawn behind its texts
    mixerProgramSlot,
    mixerCategorySlot,

    // Program display
    programAtlas,

    // Editor frame: logo, window tools (normal and highlighted strips), About
    logo,
    windowToolsNormal,
    windowToolsHighlighted,
    aboutPicture,

    // On-screen keyboard
    keyboardStrip,
    wheelWell,
    octaveStrip,
    velocityLabel,

    // CONTROLS page: the CONTROL box's caps; a channel strip's picture, fader
    // thumb, wheel marker and LED bar frames
    controlCapLeft,
    controlCapRight,
    stripBackground,
    stripFaderThumb,
    stripWheelMarker,
    stripLedBar,

    // Program page: the organ layout's picture with its three drawbar
    // handles, and the synth-engine layout's picture
    organLayout,
    drawbarBrown,
    drawbarWhite,
    drawbarBlack,
    synthLayout,

    // Librarian: the lists' scroll thumb and the preview's category pictures
    listThumb,
    categoryAtlas,

    count
};

struct ImageSpec
{
    ImageId id;
    const char* fileName; // also the embedded resource, with '.' as '_'
    int width;
    int height;
    bool opaque; // stored as RGB
};

inline constexpr ImageSpec imageSpecs[] = {
    { ImageId::panelTexture, "panel_texture.png", 1009, 114, true },
    { ImageId::panelShade, "panel_shade.png", 953, 253, false },
    { ImageId::panelEdgeTop, "panel_edge_top.png", 50, 7, false },
    { ImageId::panelEdgeBottom, "panel_edge_bottom.png", 50, 7, false },
    { ImageId::panelEdgeLeft, "panel_edge_left.png", 7, 50, false },
    { ImageId::panelEdgeRight, "panel_edge_right.png", 7, 50, false },
    { ImageId::panelCornerTopLeft, "panel_corner_tl.png", 7, 7, false },
    { ImageId::panelCornerTopRight, "panel_corner_tr.png", 7, 7, false },
    { ImageId::panelCornerBottomLeft, "panel_corner_bl.png", 7, 7, false },
    { ImageId::panelCornerBottomRight, "panel_corner_br.png", 7, 7, false },

    { ImageId::borderCornerTopLeft, "border_corner_tl.png", 10, 10, false },
    { ImageId::borderCornerTopRight, "border_corner_tr.png", 10, 10, false },
    { ImageId::borderCornerBottomRight, "border_corner_br.png", 10, 10, false },
    { ImageId::borderCornerBottomLeft, "border_corner_bl.png", 10, 10, false },
    { ImageId::borderEdgeLeft, "border_edge_left.png", 4, 425, false },
    { ImageId::borderEdgeRight, "border_edge_right.png", 4, 425, false },
    { ImageId::borderEdgeTop, "border_edge_top.png", 267, 4, false },
    { ImageId::borderEdgeBottom, "border_edge_bottom.png", 267, 4, false },

    { ImageId::tabCapLeft, "tab_cap_left.png", 12, 26, false },
    { ImageId::tabCapRight, "tab_cap_right.png", 12, 26, false },

    { ImageId::framedBoxCornerTopLeft, "box_corner_tl.png", 16, 16, false },
    { ImageId::framedBoxCornerTopRight, "box_corner_tr.png", 16, 16, false },
    { ImageId::framedBoxCornerBottomLeft, "box_corner_bl.png", 16, 16, false },
    { ImageId::framedBoxCornerBottomRight, "box_corner_br.png", 16, 16, false },
    { ImageId::framedBoxEdgeTop, "box_edge_top.png", 64, 16, false },
    { ImageId::framedBoxEdgeBottom, "box_edge_bottom.png", 64, 16, false },
    { ImageId::framedBoxEdgeLeft, "box_edge_left.png", 16, 64, false },
    { ImageId::framedBoxEdgeRight, "box_edge_right.png", 16, 64, false },

    { ImageId::knobStrip, "knob_strip.png", 2584, 46, false },
    { ImageId::knobStripAlternate, "knob_strip_alt.png", 2584, 46, false },
    { ImageId::knobBase, "knob_base.png", 48, 48, false },
    { ImageId::faderCap, "fader_cap.png", 36, 13, false },
    { ImageId::whiteKeyUp, "key_white_up.png", 25, 152, false },
    { ImageId::whiteKeyDown, "key_white_down.png", 25, 152, false },
    { ImageId::blackKeyUp, "key_black_up.png", 16, 100, false },
    { ImageId::blackKeyDown, "key_black_down.png", 16, 100, false },
    { ImageId::bigKnob, "big_knob.png", 120, 120, false },

    { ImageId::libButBody, "libbut_body.png", 200, 48, false },
    { ImageId::libButEnd, "libbut_end.png", 10, 48, false },
    { ImageId::checkLampLit, "check_lit.png", 20, 11, false },
    { ImageId::checkLampGrey, "check_grey.png", 20, 11, false },
    { ImageId::checkLampPressed, "check_pressed.png", 20, 11, false },

    { ImageId::dropDownBody, "dropdown_body.png", 200, 22, false },
    { ImageId::dropDownEnd, "dropdown_end.png", 14, 22, false },
    { ImageId::dropDownHighlight, "dropdown_highlight.png", 113, 17, false },
    { ImageId::stepperBody, "stepper_body.png", 200, 18, false },
    { ImageId::stepperEnd, "stepper_end.png", 14, 18, false },
    { ImageId::toggleLampOff, "lamp_off.png", 19, 12, false },
    { ImageId::toggleLampOn, "lamp_on.png", 19, 12, false },
    { ImageId::displayBox, "display_box.png", 54, 13, false },
    { ImageId::cycleNormal, "cycle_normal.png", 34, 11, false },
    { ImageId::cyclePressed, "cycle_pressed.png", 34, 11, false },
    { ImageId::zoneProgramField, "zone_program_field.png", 181, 22, false },

    { ImageId::sliderPlain, "slider_plain.png", 200, 18, false },
    { ImageId::sliderLit, "slider_lit.png", 200, 18, false },
    { ImageId::wheelStrip, "wheel_strip.png", 2378, 260, false },

    { ImageId::gridBackground, "grid_background.png", 246, 360, false },
    { ImageId::gridThumb, "grid_thumb.png", 25, 43, false },
    { ImageId::meterBar, "meter_bar.png", 3, 107, false },
    { ImageId::zoneStrip, "zone_strip.png", 341, 14, false },
    { ImageId::wood, "wood.png", 22, 768, false },

    { ImageId::mixerProgramSlot, "mixer_program_slot.png", 58, 44, true },
    { ImageId::mixerCategorySlot, "mixer_category_slot.png", 58, 18, true },

    { ImageId::programAtlas, "program_atlas.png", 4453, 520, false },

    { ImageId::logo, "logo.png", 564, 62, false },
    { ImageId::windowToolsNormal, "window_tools.png", 53, 17, false },
    { ImageId::windowToolsHighlighted, "window_tools_lit.png", 53, 17, false },
    { ImageId::aboutPicture, "about.png", 500, 375, false },

    { ImageId::keyboardStrip, "keyboard_strip.png", 1216, 24, false },
    { ImageId::wheelWell, "wheel_well.png", 81, 206, false },
    { ImageId::octaveStrip, "octave_strip.png", 269, 18, false },
    { ImageId::velocityLabel, "velocity_label.png", 27, 13, false },

    { ImageId::controlCapLeft, "control_cap_left.png", 12, 26, false },
    { ImageId::controlCapRight, "control_cap_right.png", 12, 26, false },
    { ImageId::stripBackground, "strip_background.png", 230, 80, true },
    { ImageId::stripFaderThumb, "strip_fader_thumb.png", 6, 15, false },
    { ImageId::stripWheelMarker, "strip_wheel_marker.png", 13, 17, false },
    { ImageId::stripLedBar, "strip_led_bar.png", 33, 42, false },

    { ImageId::organLayout, "organ_layout.png", 976, 221, true },
    { ImageId::drawbarBrown, "drawbar_brown.png", 32, 151, false },
    { ImageId::drawbarWhite, "drawbar_white.png", 32, 151, false },
    { ImageId::drawbarBlack, "drawbar_black.png", 32, 151, false },
    { ImageId::synthLayout, "synth_layout.png", 1006, 604, true },

    { ImageId::listThumb, "list_thumb.png", 25, 43, false },
    { ImageId::categoryAtlas, "category_atlas.png", 1054, 126, true },
};

inline constexpr std::size_t imageCount = static_cast<std::size_t> (ImageId::count);
static_assert (sizeof (imageSpecs) / sizeof (imageSpecs[0]) == imageCount, "one spec per image");

constexpr const ImageSpec& specOf (ImageId id)
{
    return imageSpecs[static_cast<std::size_t> (id)];
}

constexpr bool specsFollowTheirIds()
{
    for (std::size_t i = 0; i < imageCount; ++i)
        if (static_cast<std::size_t> (imageSpecs[i].id) != i)
            return false;
    return true;
}
static_assert (specsFollowTheirIds(), "imageSpecs is indexed by ImageId");

//==============================================================================
// Panel: a texture row is 114 px high; the panel's frame is 7 px wide and the
// texture is inset 5 px.
inline constexpr int panelTextureRowHeight = 114;
inline constexpr int panelFrame = 7;
inline constexpr int panelInset = 5;

// Knob strips: 55 frames of 46 x 46 at a 47-px pitch; the base's top-left
// 47 x 47 is drawn 10 px right of the frame and 14 px below it.
inline constexpr int knobFrames = 55;
inline constexpr int knobFramePitch = 47;
inline constexpr int knobFrameSize = 46;
inline constexpr int knobBaseSource = 47;
inline constexpr int knobBaseOffsetX = 10;
inline constexpr int knobFrameRaise = 14;

// BigKnob: one 120 x 120 face whose pointer turns 15 degrees per step.
inline constexpr int bigKnobSize = 120;
inline constexpr float bigKnobDegreesPerStep = 15.0f;

// Wheel filmstrip: 35 frames of 65 x 260, frame k at x = 68 k + 1.
inline constexpr int wheelFrames = 35;
inline constexpr int wheelFramePitch = 68;
inline constexpr int wheelFrameOffset = 1;
inline constexpr int wheelFrameWidth = 65;
inline constexpr int wheelFrameHeight = 260;

// Delay slider: an 18-px "-" button, a wooden track from 18 to 182, an 18-px
// "+" button.
inline constexpr int sliderButton = 18;
inline constexpr int sliderTrackStart = 18;
inline constexpr int sliderTrackEnd = 182;

// Zone strip: one octave every 35 px; a key starts at its semitone's offset.
inline constexpr int zoneOctaveWidth = 35;
inline constexpr int keyOffsetTable[12] = { 0, 4, 5, 9, 10, 15, 19, 20, 24, 25, 29, 30 };

constexpr int zoneKeyX (int key)
{
    return zoneOctaveWidth * (key / 12) + keyOffsetTable[key % 12];
}

constexpr bool isBlackKey (int key)
{
    const int semitone = key % 12;
    return semitone == 1 || semitone == 3 || semitone == 6 || semitone == 8 || semitone == 10;
}

// Zone-row fields. The stepper squeezes its 18-px bar and end into 16 rows
// and stretches the first 100 columns of the highlight over its width; the
// program field shows the top-left 180 x 24 of its bar. The value text sits
// in a 14-px band, 1 px down in the stepper and 5 px in the program field.
inline constexpr int stepperDrawnHeight = 16;
inline constexpr int stepperHighlightSourceWidth = 100;
inline constexpr int stepperHighlightHeight = 18;
inline constexpr int programFieldSourceWidth = 180;
inline constexpr int programFieldSourceHeight = 24;
inline constexpr int zoneFieldTextHeight = 14;
inline constexpr int stepperTextTop = 1;
inline constexpr int programFieldTextTop = 5;

// Program display atlas: 21 x 5 cells of 212 x 103 at (212 c, 103 r).
inline constexpr int atlasColumns = 21;
inline constexpr int atlasRows = 5;
inline constexpr int atlasCellWidth = 212;
inline constexpr int atlasCellHeight = 103;

// Drawbar: the handle image a page gives its drawbar controls.
inline constexpr int drawbarWidth = 32;
inline constexpr int drawbarHeight = 151;

// Program page layouts. The organ picture is drawn at y 12 and its slice at
// x 956 stretches over a wider page; the synth picture's top 142 rows are
// stretched to the 198-px band, its slice at x 960 over the rest of the
// width, and its strip at y 142 (24 high) under the band.
inline constexpr int organLayoutWidth = 976;
inline constexpr int organLayoutHeight = 221;
inline constexpr int organSliceX = 956;
inline constexpr int organSliceWidth = 10;
inline constexpr int synthLayoutWidth = 1006;
inline constexpr int synthLayoutHeight = 604;
inline constexpr int synthBandSourceHeight = 142;
inline constexpr int synthBandWidth = 960;
inline constexpr int synthSliceWidth = 10;
inline constexpr int synthStripSourceWidth = 100;
inline constexpr int synthStripHeight = 24;

// Framed box: corner and edge thickness.
inline constexpr int framedBoxCorner = 16;

// Window tools: the close cross is the strip's first 16 x 17 pixels, drawn
// 2 px below the top of its button; the move grip fills the rest.
inline constexpr int windowToolCloseWidth = 16;
inline constexpr int windowToolsHeight = 17;
inline constexpr int windowToolsTop = 2;

// About picture: drawn centred, 200 px from the top of the overlay.
inline constexpr int aboutPictureTop = 200;

// Channel strip of the CONTROLS page: a 230 x 80 picture; its LED bar image
// holds 11 frames of 3 x 42 side by side, frame k with its k lowest of 10
// segments lit. A segment is 3 px high on a 4-px pitch from the bottom.
inline constexpr int channelStripWidth = 230;
inline constexpr int channelStripHeight = 80;
inline constexpr int stripLedFrames = 11;
inline constexpr int stripLedFrameWidth = 3;
inline constexpr int stripLedFrameHeight = 42;
inline constexpr int stripLedSegmentPitch = 4;
inline constexpr int stripLedSegmentHeight = 3;
inline constexpr int stripFaderThumbWidth = 6;
inline constexpr int stripFaderThumbHeight = 15;
inline constexpr int stripWheelMarkerWidth = 13;
inline constexpr int stripWheelMarkerHeight = 17;

// Librarian preview: 21 x 5 category pictures of 49 x 24 on a pitch of
// 50 x 25, the cell (c, r) at (50 c, 25 r).
inline constexpr int categoryColumns = 21;
inline constexpr int categoryRows = 5;
inline constexpr int categoryCellWidth = 49;
inline constexpr int categoryCellHeight = 24;
inline constexpr int categoryPitchX = 50;
inline constexpr int categoryPitchY = 25;
static_assert (categoryPitchX * categoryColumns + 4 == 1054 && categoryPitchY * categoryRows + 1 == 126, "the atlas holds every cell");
} // namespace SkinGeometry
