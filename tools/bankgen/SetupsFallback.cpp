#include "BankGen.h"

// Stands in for the setup generator while it is not linked in: an empty
// result tells the caller there is no setup bank. The real definition
// overrides this one at link time.
namespace bankgen
{
__attribute__ ((weak)) BankPayloads generateSetups (const std::filesystem::path&)
{
    return {};
}
} // namespace bankgen
