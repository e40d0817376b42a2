#pragma once

#include <juce_core/juce_core.h>

/** Converters from one integer to its display text, shared by the value
    formatting of the parameters and the enumeration texts. None of them keeps
    state or fails: a number outside a converter's range gives the text stated
    for it (often the empty text). Safe to call from any thread. */

/** A MIDI note's name and octave without a space: C-1 for 0, C4 for 60, G9 for
    127. The name and the octave come from a division that truncates toward
    zero, so a negative number that is not a multiple of 12 shows only its
    octave (-1 to -11 give -1, -12 gives C-2). */
juce::String noteName (int note);

/** A rate step 0..127 as keys per second with one decimal ("5.6 Key/s");
    128 and above give the empty text, negative steps extend the first
    segment (-1 gives 0.8 Key/s). */
juce::String keyRateText (int rateStep);

/** A detune step in whole cents ("22 ct"). The positive and the negative
    side follow different tables; 124 and above give the empty text, the
    negative side has no lower bound. */
juce::String centsText (int detuneStep);

/** A time step 0..255 in milliseconds ("0.5 mS", "99 mS", "230 mS"); other
    steps give the empty text. */
juce::String millisecondsText (int timeStep);

/** The name of a MIDI controller (0..127) or of one of the instrument's
    further control destinations (128..181); -1 is "NONE", an unnamed number
    up to 127 is "MIDI <n>", 182 and above give the empty text. */
juce::String controllerName (int controller);

/** The name of a modulation or control source; -1 and 0 are "OFF", an unnamed
    number up to 127 is "MIDI <n>", an unnamed number from 128 on gives the
    empty text. */
juce::String controlSourceName (int source);
