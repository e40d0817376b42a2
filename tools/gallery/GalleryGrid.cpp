#include "Gallery.h"

namespace Gallery
{
void addGridCells (std::vector<Cell>&)
{
}
} // namespace Gallery
