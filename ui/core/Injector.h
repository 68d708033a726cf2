#pragma once
// Registry of replaceable singletons: a rule maps "key#name" to a ready value or to a
// class built on first request. Statics only.
#include "runtime/Containers.h"

class Injector : public Object {
    RT_CLASS(Injector)
public:
    // ---- Class rules ----
    static Ref<StringMap> _ajc_mapClassDic;
    static Ref<StringMap> get_mapClassDic();
    static Dynamic set_mapClassDic(const Dynamic& value);
    static void mapClass(const Dynamic& whenAskedFor, const Dynamic& instantiateClass, const String& named = "");
    // The dotted class path of a class or instance; a string is its own key.
    static String getKey(const Dynamic& source);

    // ---- Value rules ----
    static Ref<StringMap> _ajc_mapValueDic;
    static Ref<StringMap> get_mapValueDic();
    static Dynamic set_mapValueDic(const Dynamic& value);
    static void mapValue(const Dynamic& whenAskedFor, const Dynamic& useValue, const String& named = "");

    static bool hasMapRule(const Dynamic& whenAskedFor, const String& named = "");
    // Throws the kit's Error naming the key when no rule answers.
    static Dynamic getInstance(const Dynamic& whenAskedFor, const String& named = "");

private:
    static String ruleKey(const Dynamic& source, const String& named);
};
