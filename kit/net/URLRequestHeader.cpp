/*
 * Registers the header's name and value fields, both constructor arguments defaulting to empty.
 */
#include "kit/net/URLRequestHeader.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_CLASS(URLRequestHeader, "kit.net.URLRequestHeader", Object) {
    b.ctor<String, String>({Dynamic(""), Dynamic("")});
    RT_FIELD(name);
    RT_FIELD(value);
}
