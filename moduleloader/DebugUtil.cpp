/*
 * Answers the loader's questions about development mode and platform, and writes its console
 * messages. The one flag that varies is the development switch: get_IsDevelopment reads
 * _isDevelopment anew on each call, so a change takes effect with the next question asked.
 */
#include "moduleloader/DebugUtil.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"
#include "compat/avatar/InterfaceOperation.h"
#include "compat/avatar/Utils.h"

// Dynamic rather than bool, so that it can be null before a host writes it and can take a value of
// another type, which parseBool then reads.
Dynamic DebugUtil::_isDevelopment;
bool DebugUtil::_ajc_isVeln = true;

bool DebugUtil::get_isVeln() { return true; }

bool DebugUtil::set_isVeln(const Dynamic& value) {
    // The value counts by its integer form: 2 is stored as true, 0 as false. get_isVeln does not
    // read the result.
    _ajc_isVeln = value.toInt() != 0;
    return _ajc_isVeln;
}

bool DebugUtil::get_isNewAPI() { return false; }
bool DebugUtil::set_isNewAPI(const Dynamic&) { return true; }
bool DebugUtil::get_isPCPlatform() { return true; }
bool DebugUtil::set_isPCPlatform(const Dynamic&) { return true; }

bool DebugUtil::set_IsDevelopment(const Dynamic&) {
    bool on = get_IsDevelopment();
    // Rewrites the switch in one of two forms, true or null, whatever value stood there before;
    // the argument plays no part.
    _isDevelopment = on ? Dynamic(true) : Dynamic();
    return on;
}

bool DebugUtil::get_IsDevelopment() { return Utils::parseBool(_isDevelopment); }

void DebugUtil::console(const String& message) {
    trace("moduleloader/DebugUtil", 115, message);
    InterfaceOperation::externalInterfaceCall(Dynamic("console.log"), Dynamic(Array::of({Dynamic(message)})));
}

RT_REGISTER_CLASS(DebugUtil, "com.quenby.lumivo.moduleloader.DebugUtil", Object) {
    b.noFactory();
    // Writing this raw field is what changes the switch by name; writing the property
    // IsDevelopment goes through the setter, which ignores the value.
    b.staticField("_isDevelopment", &DebugUtil::_isDevelopment);
    b.staticField("_ajc_isVeln", &DebugUtil::_ajc_isVeln);
    b.staticMethod("get_isVeln", &DebugUtil::get_isVeln);
    b.staticMethod("set_isVeln", &DebugUtil::set_isVeln);
    b.staticMethod("get_isNewAPI", &DebugUtil::get_isNewAPI);
    b.staticMethod("set_isNewAPI", &DebugUtil::set_isNewAPI);
    b.staticMethod("get_isPCPlatform", &DebugUtil::get_isPCPlatform);
    b.staticMethod("set_isPCPlatform", &DebugUtil::set_isPCPlatform);
    b.staticMethod("set_IsDevelopment", &DebugUtil::set_IsDevelopment);
    b.staticMethod("get_IsDevelopment", &DebugUtil::get_IsDevelopment);
    b.staticMethod("console", &DebugUtil::console);
    // By name the four flags go through their accessors.
    b.staticProperty("IsDevelopment", &DebugUtil::get_IsDevelopment, &DebugUtil::set_IsDevelopment);
    b.staticProperty("isVeln", &DebugUtil::get_isVeln, &DebugUtil::set_isVeln);
    b.staticProperty("isNewAPI", &DebugUtil::get_isNewAPI, &DebugUtil::set_isNewAPI);
    b.staticProperty("isPCPlatform", &DebugUtil::get_isPCPlatform, &DebugUtil::set_isPCPlatform);
}
