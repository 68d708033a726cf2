/*
 * Holds the page title and a cookie text and registers both for by-name use.
 */
#include "compat/Document.h"
#include "runtime/ClassBuilder.h"

const String Document::PRODUCT_TITLE = "Tarvo3D云设计更新程序";

Document::Document() : title(PRODUCT_TITLE) {}

Dynamic Document::get_cookie() {
    if (_cookie.isNull()) _cookie = Dynamic("");
    return _cookie;
}

Dynamic Document::set_cookie(const Dynamic& value) {
    // The text form is kept, so 5 reads back as "5"; null clears the text, and the next get_cookie
    // turns that into an empty one.
    _cookie = value.isNull() ? Dynamic() : Dynamic(value.toString());
    return _cookie;
}

Dynamic Document::getElementById(const Dynamic&) { return Dynamic(); }

void Document::init() { title = PRODUCT_TITLE; }

RT_REGISTER_CLASS(Document, "Document", Object) {
    RT_FIELD(_cookie);
    RT_METHOD(get_cookie);
    RT_METHOD(set_cookie);
    // By name the cookie goes through its accessors.
    RT_PROP_ONLY(cookie);
    RT_FIELD(title);
    RT_METHOD(getElementById);
    RT_METHOD(init);
}
