#pragma once
// The program-wide development switch, a few constant platform flags for converted code,
// and the console logging call of the plugin loader. Statics only.
#include "runtime/Dynamic.h"

class DebugUtil : public Object {
    RT_CLASS(DebugUtil)
public:
    // Null at start; a host turns development on by writing true here by name.
    static Dynamic _isDevelopment;
    static bool _ajc_isVeln;

    // Always true; the setter keeps the value's truth in _ajc_isVeln and answers it.
    static bool get_isVeln();
    static bool set_isVeln(const Dynamic& value);
    // Always false; the setter stores nothing and answers true.
    static bool get_isNewAPI();
    static bool set_isNewAPI(const Dynamic& value);
    // Always true; the setter stores nothing and answers true.
    static bool get_isPCPlatform();
    static bool set_isPCPlatform(const Dynamic& value);
    // Leaves the switch as it is (true stays true, anything else becomes null) and answers it.
    static bool set_IsDevelopment(const Dynamic& value);
    // The truth of _isDevelopment: null reads false. Callers choose test configuration
    // (such as "./assets/webConfig-test.xml") by it.
    static bool get_IsDevelopment();

    // Traces the message and hands it to the script bridge as "console.log".
    static void console(const String& message);
};
