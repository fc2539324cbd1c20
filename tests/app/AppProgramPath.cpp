/*
 * Wraps two path macros in functions so tests never name them.
 */
#include "tests/app/AppProgramPath.h"

namespace apptest {

const char* appProgram() { return KALVORSMART_PATH; }
const char* appBundle() { return BUNDLE_PATH; }

} // namespace apptest
