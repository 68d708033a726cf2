#include "BuildPaths.h"

// ORVANA_SOURCE_PATH and ORVANA_BINARY_PATH come from the build, for this file alone.
const char* const orvanaSourceDir = ORVANA_SOURCE_PATH;
const char* const orvanaBinaryDir = ORVANA_BINARY_PATH;
