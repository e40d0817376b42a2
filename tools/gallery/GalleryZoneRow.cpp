#include "Gallery.h"

namespace Gallery
{
void addZoneRowCells (std::vector<Cell>&)
{
}
} // namespace Gallery
