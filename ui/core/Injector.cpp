/*
 * Answers requests for singletons from two lazily made string maps, one of ready values and one of
 * classes. A request looks in the value map first, then builds the mapped class and moves the
 * result into the value map, so that later requests get the same object. Both maps are statics
 * listed for the framework reset, which drops the rules with them.
 */
#include "ui/core/Injector.h"
#include "kit/display/Error.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/StaticReset.h"

Ref<StringMap> Injector::_ajc_mapClassDic;
Ref<StringMap> Injector::_ajc_mapValueDic;
UI_STATIC_RESET(Injector::_ajc_mapClassDic, Injector::_ajc_mapValueDic);

Ref<StringMap> Injector::get_mapClassDic() {
    if (!_ajc_mapClassDic) _ajc_mapClassDic = make<StringMap>();
    return _ajc_mapClassDic;
}
Dynamic Injector::set_mapClassDic(const Dynamic& value) {
    // A null stored here makes the next get_mapClassDic() start an empty map.
    _ajc_mapClassDic = value.asRef<StringMap>();
    return value;
}
Ref<StringMap> Injector::get_mapValueDic() {
    if (!_ajc_mapValueDic) _ajc_mapValueDic = make<StringMap>();
    return _ajc_mapValueDic;
}
Dynamic Injector::set_mapValueDic(const Dynamic& value) {
    _ajc_mapValueDic = value.asRef<StringMap>();
    return value;
}

// A class and an instance of it give the same key, and so does a string holding that class's path.
// Plain values go by type alone: 5 and 7 both give "int", so they share a rule.
String Injector::getKey(const Dynamic& source) {
    if (source.isString()) return source.asString();
    if (ClassInfo* c = source.asClass()) return c->path();
    if (Object* o = source.asObject()) return o->getClass()->path();
    if (source.isBool()) return "Boolean";
    if (source.isInt()) return "int";
    if (source.isFloat()) return "Number";
    return "null";
}

String Injector::ruleKey(const Dynamic& source, const String& named) { return getKey(source) + "#" + named; }

// A value already stored under the key still wins over a class mapped later, since getInstance
// reads values first.
void Injector::mapClass(const Dynamic& whenAskedFor, const Dynamic& instantiateClass, const String& named) {
    get_mapClassDic()->map.set(ruleKey(whenAskedFor, named), instantiateClass);
}

void Injector::mapValue(const Dynamic& whenAskedFor, const Dynamic& useValue, const String& named) {
    get_mapValueDic()->map.set(ruleKey(whenAskedFor, named), useValue);
}

bool Injector::hasMapRule(const Dynamic& whenAskedFor, const String& named) {
    String key = ruleKey(whenAskedFor, named);
    // A stored value that converts to false, such as false itself, is no answer here or in
    // getInstance; both go on to the class rules.
    if (get_mapValueDic()->map.get(key).toBool()) return true;
    return !get_mapClassDic()->map.get(key).isNull();
}

Dynamic Injector::getInstance(const Dynamic& whenAskedFor, const String& named) {
    String key = ruleKey(whenAskedFor, named);
    Dynamic value = get_mapValueDic()->map.get(key);
    if (value.toBool()) return value;
    if (ClassInfo* cls = get_mapClassDic()->map.get(key).asClass()) {
        Dynamic instance(cls->create({}));
        // The class rule goes only once the instance is stored: a failing constructor leaves it.
        get_mapValueDic()->map.set(key, instance);
        get_mapClassDic()->map.remove(key);
        return instance;
    }
    // KivGlobals::initlize catches this to fall back to its own focus manager.
    Error::raise("调用了未配置的注入规则！Class#named:" + key +
                 "。 请先在项目初始化里配置指定的注入规则，再调用对应单例。");
}

RT_REGISTER_CLASS(Injector, "org.zavevuzo.kivCore.Injector", Object) {
    b.staticProperty("_ajc_mapClassDic", +[]() { return Injector::_ajc_mapClassDic; },
                     +[](const Dynamic& v) { Injector::_ajc_mapClassDic = v.asRef<StringMap>(); });
    b.staticMethod("get_mapClassDic", &Injector::get_mapClassDic);
    b.staticMethod("set_mapClassDic", &Injector::set_mapClassDic);
    // The default lets a call by name leave out the last argument, as C++ callers can.
    b.staticMethod("mapClass", &Injector::mapClass, {Dynamic("")});
    b.staticMethod("getKey", &Injector::getKey);
    b.staticProperty("_ajc_mapValueDic", +[]() { return Injector::_ajc_mapValueDic; },
                     +[](const Dynamic& v) { Injector::_ajc_mapValueDic = v.asRef<StringMap>(); });
    b.staticMethod("get_mapValueDic", &Injector::get_mapValueDic);
    b.staticMethod("set_mapValueDic", &Injector::set_mapValueDic);
    b.staticMethod("mapValue", &Injector::mapValue, {Dynamic("")});
    b.staticMethod("hasMapRule", &Injector::hasMapRule, {Dynamic("")});
    b.staticMethod("getInstance", &Injector::getInstance, {Dynamic("")});
    b.staticProperty("mapClassDic", &Injector::get_mapClassDic, &Injector::set_mapClassDic);
    b.staticProperty("mapValueDic", &Injector::get_mapValueDic, &Injector::set_mapValueDic);
}
