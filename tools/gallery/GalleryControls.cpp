#include "Gallery.h"

namespace Gallery
{
void addControlCells (std::vector<Cell>&)
{
}
} // namespace Gallery
