#pragma once

/** The look and mouse handling of a parameter control. The page's controls
    (StsCont) use the first nine; the zone rows' value fields (TovkCont) use
    the drop-down box, the stepper and the program field. */
enum class ControlKind : int
{
    /** Never given a kind: the control draws and reports nothing. */
    none = -1,

    dropDown = 0,
    lampToggle = 1,
    knob = 3,
    fader = 4,
    pad = 13,
    stepper = 50,
    programField = 54,
    drawbar = 77,
    centredLamp = 101,
    displayBox = 202,
    cycleButton = 203,
};
