#pragma once

// The instrument's four-character effect codes and the effect-chain categories
// they sort chains into. The generator plans chains by category with these,
// and the self-check sorts the finished bank with them.

#include <string>
#include <vector>

namespace bankgen
{
constexpr int numEffectCodes = 1501;
constexpr int numChainCategories = 17;

/** The name of a chain category, 0 to 16. */
const char* chainCategoryName (int category);

/** The code of an effect id: four characters, four blanks for an id without one
    (and for any id outside the table). */
std::string effectCode (int id);

/** Bit c is set when the code names category c. */
unsigned codeCategoryMask (const std::string& code);

/** The categories of an effect id, as codeCategoryMask of its code. */
unsigned effectCategoryMask (int id);

/** Every id whose code names exactly the one category c. */
std::vector<int> singleCategoryIds (int category);

/** Ids from 1 to maxId whose code names no category, coded or blank. */
std::vector<int> neutralIds (int maxId);

/** Number of table entries holding a code, and of different codes among them. */
int codedEntryCount();
int distinctCodeCount();
} // namespace bankgen
