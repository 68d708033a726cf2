#include "compat/Document.h"
#include "runtime/ClassBuilder.h"

const String Document::PRODUCT_TITLE = "Tarvo3D云设计更新程序";

Document::Document() : title(PRODUCT_TITLE) {}

Dynamic Document::get_cookie() {
    if (_cookie.isNull()) _cookie = Dynamic("");
    return _cookie;
}

Dynamic Document::set_cookie(const Dynamic& value) {
    _cookie = value.isNull() ? Dynamic() : Dynamic(value.toString());
    return _cookie;
}

Dynamic Document::getElementById(const Dynamic&) { return Dynamic(); }

void Document::init() { title = PRODUCT_TITLE; }

RT_REGISTER_CLASS(Document, "Document", Object) {
    b.field("_cookie", &Document::_cookie);
    b.method("get_cookie", &Document::get_cookie);
    b.method("set_cookie", &Document::set_cookie);
    // By name the cookie goes through its accessors.
    b.property("cookie", &Document::get_cookie, &Document::set_cookie);
    b.field("title", &Document::title);
    b.method("getElementById", &Document::getElementById);
    b.method("init", &Document::init);
}
