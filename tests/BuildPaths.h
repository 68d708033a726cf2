#pragma once
// The folders of the tree and of its build, for tests that read sources or write output.
// Every test program is compiled with this header forced in (-include); the values live in
// BuildPaths.cpp alone, so the test objects do not depend on where the tree is checked out.

extern const char* const orvanaSourceDir;
extern const char* const orvanaBinaryDir;

#define ORVANA_SOURCE_DIR orvanaSourceDir
#define ORVANA_BINARY_DIR orvanaBinaryDir
