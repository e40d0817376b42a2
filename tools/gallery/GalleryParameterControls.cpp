#include "Gallery.h"

namespace Gallery
{
void addParameterControlCells (std::vector<Cell>&)
{
}
} // namespace Gallery
