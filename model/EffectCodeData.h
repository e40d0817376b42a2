#pragma once

// The instrument's effect codes and the effect-chain categories they name, as
// plain constant data: the object model reads them, and so does the build-time
// generator of the factory banks (which links no JUCE).

namespace EffectCodeData
{
/** The effect ids first to last (inclusive) share one four-character code;
    every other id up to 1500 has none (four blanks). */
struct Run
{
    int first;
    int last;
    const char* code;
};

inline constexpr Run runs[] = {
    { 1, 2, "Rvrb" },
    { 3, 3, "GRvb" },
    { 4, 15, "Rvrb" },
    { 50, 52, "RvCm" },
    { 53, 55, "Vocl" },
    { 56, 56, "RvCm" },
    { 100, 103, "Lvrb" },
    { 104, 104, "GLvb" },
    { 105, 106, "DlyR" },
    { 150, 156, "Dly " },
    { 170, 174, "Dly " },
    { 190, 192, "Dly " },
    { 200, 203, "Chor" },
    { 225, 227, "Flng" },
    { 250, 251, "Phsr" },
    { 253, 259, "Phsr" },
    { 270, 272, "Trem" },
    { 275, 278, "Pan " },
    { 280, 282, "Ster" },
    { 284, 284, "Filt" },
    { 285, 285, "Guit" },
    { 290, 296, "ZXJ " },
    { 297, 297, "Roto" },
    { 298, 298, "ZXJa" },
    { 299, 299, "ZXJb" },
    { 300, 305, "Dist" },
    { 306, 307, "Shpr" },
    { 308, 308, "QntA" },
    { 309, 309, "QntF" },
    { 310, 316, "Guit" },
    { 317, 317, "DstC" },
    { 318, 318, "DstF" },
    { 319, 319, "DstC" },
    { 320, 320, "DstF" },
    { 321, 321, "FShp" },
    { 322, 322, "ShpR" },
    { 323, 323, "Dist" },
    { 327, 327, "Guit" },
    { 330, 337, "Cmpr" },
    { 340, 340, "Expd" },
    { 341, 342, "CmpX" },
    { 343, 344, "Gate" },
    { 345, 345, "Cmpr" },
    { 347, 348, "Cmpr" },
    { 350, 354, "EQ  " },
    { 360, 368, "Filt" },
    { 370, 371, "Enhc" },
    { 372, 373, "Stim" },
    { 374, 375, "Expd" },
    { 380, 380, "RMod" },
    { 381, 382, "Pchr" },
    { 383, 383, "PchR" },
    { 384, 384, "FPch" },
    { 385, 386, "Freq" },
    { 387, 387, "PLFO" },
    { 388, 389, "Mod " },
    { 390, 390, "Kaos" },
    { 392, 396, "Snth" },
    { 400, 402, "CDly" },
    { 403, 403, "CDRv" },
    { 404, 404, "CRvb" },
    { 405, 407, "CDly" },
    { 408, 408, "CDRv" },
    { 409, 412, "PchC" },
    { 420, 422, "CDly" },
    { 423, 423, "CDRv" },
    { 425, 427, "CDly" },
    { 428, 428, "CDRv" },
    { 429, 430, "PchC" },
    { 450, 452, "FDly" },
    { 453, 453, "FDRv" },
    { 454, 454, "FRvb" },
    { 455, 457, "FDly" },
    { 458, 458, "FDRv" },
    { 459, 461, "PchF" },
    { 470, 472, "FDly" },
    { 473, 473, "FDRv" },
    { 475, 477, "FDly" },
    { 478, 478, "FDRv" },
    { 479, 480, "PchF" },
    { 498, 499, "Util" },
    { 500, 502, "TDst" },
    { 580, 580, "ZXJa" },
    { 600, 600, "Reso" },
};

inline constexpr int numCategories = 17;

/** A category's name and the codes that put a chain into it (up to ten;
    nullptr ends a shorter list). A code may name two categories. */
struct Category
{
    const char* name;
    const char* codes[10];
};

inline constexpr Category categories[numCategories] = {
    { "Reverb", { "Rvrb", "GRvb", "Lvrb", "RMod", "CRvb", "CDRv", "DlyR", "FRvb", "FDRv", "RvCm" } },
    { "Chorus", { "Chor", "CRvb", "CDRv", "CDly", "PchC", "Pchr", "DstC" } },
    { "Flanger", { "Flng", "FRvb", "FDRv", "PchF", "FShp" } },
    { "Phaser", { "Phsr", "PLFO" } },
    { "Tremolo", { "Trem" } },
    { "Panner", { "Pan ", "Ster" } },
    { "Organ", { "ZXJ ", "ZXJa", "ZXJb" } },
    { "Delay", { "Dly ", "DlyR", "FDly", "CDly" } },
    { "Echo", {} },
    { "Distortion", { "Dist", "DstC", "Kaos" } },
    { "Compressor", { "Cmpr", "CmpX", "RvCm" } },
    { "Enhancer", { "Enhc" } },
    { "Filter", { "Filt" } },
    { "Drums", {} },
    { "Pitcher", { "Freq", "PchC", "Pchr" } },
    { "Guitar", { "Guit", "GLvb" } },
    { "EQ", { "EQ  " } },
};
} // namespace EffectCodeData
