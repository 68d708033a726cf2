#pragma once
// The page location that converted code reads: the parts of the page address and the
// connection type of the launch parameters. Filled by the plugin loader. Singleton.
// Each field is a text or null; a value written by name is kept as its text form.
#include "runtime/Dynamic.h"

class LocationAndJsFeild : public Object {
    RT_CLASS(LocationAndJsFeild)
public:
    Dynamic href;
    Dynamic origin;
    Dynamic protocol;
    Dynamic host;
    Dynamic hostname;
    Dynamic port;
    Dynamic pathname;
    Dynamic search;
    Dynamic hash;
    Dynamic connectType;

    void init() {}
    // href as text ("null" when unset); by name "toString" answers href itself, null included.
    String toString() override;

    static Ref<LocationAndJsFeild> instance;
    static Ref<LocationAndJsFeild> getInstance();
};
