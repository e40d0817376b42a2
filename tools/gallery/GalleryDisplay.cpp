#include "Gallery.h"

namespace Gallery
{
void addDisplayCells (std::vector<Cell>&)
{
}
} // namespace Gallery
