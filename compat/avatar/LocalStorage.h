#pragma once
// The browser's local storage and cookies for converted code: one object of named text
// entries, persisted as one compact JSON object in "localStorage.zpk" in the working
// directory. Cookies are ordinary entries named "VelnCooking" + cookie name.
// Main thread only. Statics only.
#include "runtime/Containers.h"

class LocalStorage : public Object {
    RT_CLASS(LocalStorage)
public:
    // The storage: one member per entry. Replaced by loadLocalStorage; writable by name.
    static Dynamic localStorageInfo;
    // The storage file's name, for reading by name; load and save always use
    // "localStorage.zpk", whatever is written here.
    static String localStorageInfoPath;

    // ---- File ----
    // Replaces the storage with the file's object. A missing file gives an empty storage;
    // a file that cannot be read or is not a JSON object is reported, moved aside to
    // "localStorage.zpk.bad" (or the next free ".bad.N") and replaced by an empty storage.
    static void loadLocalStorage();
    // Rewrites the file from the storage through a temporary file renamed over it, so a
    // failed write leaves the old file whole; the file is readable by its owner only.
    // A save before the first load keeps the file's entries that memory does not override.
    // False (with a trace) when the file step failed.
    static bool saveLocalStorage();

    // ---- Entries (values are stored as their text form; null stays null) ----
    // Text form of the entry, or null.
    static Dynamic getLocalStorage(const String& name);
    static void setLocalStorage(const String& name, const Dynamic& value, bool save = true);
    static bool isInLocalStorage(const String& name);
    // The storage object itself, not a copy.
    static Dynamic getLocalStorageObject();
    static void removeLocalStorage(const String& name, bool save = true);

    // ---- Cookies ----
    static Dynamic getCookie(const String& name);
    // Stores the entry and saves; answers the save's result.
    static bool setCookie(const String& name, const Dynamic& value);

    // Traces every entry between two banners of 64 dashes; cookie values are masked.
    static void printAllStorageObject();
};
