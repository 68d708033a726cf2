#pragma once
// The page document that converted code expects: a title and a cookie text. The cookie
// text is this object's own and has nothing to do with the cookies of local storage.
// The one instance lives in InterfaceOperation.documentObj.
#include "runtime/Dynamic.h"

class Document : public Object {
    RT_CLASS(Document)
public:
    Document();

    // Sets the cookie text to "" when it is null; answers it.
    Dynamic get_cookie();
    // Stores the value's text form (null stays null) and answers it.
    Dynamic set_cookie(const Dynamic& value);

    String title;
    // There are no elements: always null.
    Dynamic getElementById(const Dynamic& id);
    // Sets the title back to the product title.
    void init();

    static const String PRODUCT_TITLE;

private:
    // Backing text of cookie; null until first read or written.
    Dynamic _cookie;
};
