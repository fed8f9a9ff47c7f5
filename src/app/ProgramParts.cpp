#include "ProgramParts.h"

namespace ProgramParts {

void Register()
{
}

} // namespace ProgramParts
