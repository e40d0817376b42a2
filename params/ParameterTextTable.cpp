#include "params/ParameterTextTable.h"

// clang-format off
const char* const ParameterTextTable[parameterTextCount] = {
    "C ", "C# ", "D ", "D# ", "E ", "F ", "F# ", "G ", "G# ", "A ", "A# ", "B ",
    "-----", "Down Beat", "Any Beat", "DownBeat Wait", "Any Beat Wait", "Start", "Loop", "Stop", "Start Wait", "Loop Wait", "Stop Wait",
    "Linear", "Compress", "Expand", "Crossfade", "Bump", "Rvrs Linear", "Rvrs Expand", "Rvrs Compress", "Rvrs Crossfade",
    "OFF", "Linear", "1 of 2", "2 of 2", "1 of 3", "2 of 3", "3 of 3", "1 of 4", "2 of 4", "3 of 4", "4 of 4", "Inverse", "Constant",
    "LOCAL", "MIDI", "MIDI+LOCAL", "USB_MIDI", "USB_MIDI+LOCAL", "USB_MIDI MIDI", "USB_MIDI+MIDI+LOCAL",
    "EQ In/Out", "EQ Out Gain", "EQ Bass Freq", "EQ Bass Gain", "EQ Treb Gain", "EQ Treb Freq",
    "EQ Mid1 Gain", "EQ Mid1 Freq", "EQ Mid1 Width", "EQ Mid2 Gain", "EQ Mid2 Freq", "EQ Mid2 Width",
    "EQ Mid3 Gain", "EQ Mid3 Freq", "EQ Mid3 Width",
    "Cmp In/Out", "Cmp SC Input", "Cmp Fdbk Com Prs", "Cmp Out Gain", "Cmp ComPrsChar", "Cmp Crossover 1", "Cmp Crossover 2",
    "Cmp LB Attack", "Cmp LB Release", "Cmp LB Smth", "Cmp LB Ratio", "Cmp LB Threshold", "Cmp LB MakeUp",
    "Cmp MB Attack", "Cmp MB Release", "Cmp MB Smth", "Cmp MB Ratio", "Cmp MB Threshold", "Cmp MB MakeUp",
    "Cmp HB Attack", "Cmp HB Release", "Cmp HB Smth", "Cmp HB Ratio", "Cmp HB Threshold", "Cmp HB MakeUp",
    "EQ-Cmp Order", "EQ-Cmp Bypass", "EQ-Cmp Mode",
    "Playing Mode", "Multi", "AUX 1 Override", "AUX 1 Ovr On/Off", "AUX 1 Ovr Mod", "AUX 2 Override", "AUX 2 Ovr On/Off", "AUX 2 Ovr Mod",
    "Multi Prog No", "Multi Bank No", "RFU Multi",
    "Keys", "Overplay", "Arpeg", "Add", "Auto", "Pedals", "AutoHold", "1NoteAuto", "1NoteAutoLow", "1NoteAutoHi",
    "Played", "Upwards", "Downwards", "UpDown", "UpDown Repeat", "Random", "Shuffle", "Walking", "Simultaneous",
    "Stop", "Reset", "Unipolar", "Bipolar", "Float Reset", "Float Unipolar", "Float Bipolar",
    "First", "Played", "Last", "Aftertouch", "MIDI 109", "Fixed", "Pattern",
    "Human1", "Human2", "Human3", "Human4", "Chimp1", "Chimp2", "Chimp3", "Chimp4",
    "MissNotes1", "MissNotes2", "MissNotes3", "MissNotes4", "MissNotes5", "MissNotes6", "MissNotes7", "MissNotes8", "MissNotes9",
};
// clang-format on
