#pragma once
// The kit's table of asset libraries: where each named library's manifest lives, and
// the libraries loaded so far.
#include "kit/app/AssetLibrary.h"

class Assets : public Object {
    RT_CLASS(Assets)
public:
    static void registerLibraryPath(const String& name, const String& manifestPath);
    static String libraryPath(const String& name);
    static void registerLibrary(const String& name, const Ref<AssetLibrary>& library);
    // The library loaded under name, or null.
    static AssetLibrary* getLibrary(const String& name);
    // Loads the named library from its registered path; throws when it cannot.
    static Ref<AssetLibrary> loadLibrary(const String& name);
    static void reset();
};
