#pragma once
// The app program and its bundle, for tests that start the app as a
// launcher does. Defined in one file alone, so the path of this build
// misses the compiler cache in that file only.

namespace apptest {

const char* appProgram();
const char* appBundle();

} // namespace apptest
