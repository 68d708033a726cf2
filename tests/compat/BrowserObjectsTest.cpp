/*
 * Checks the Document and LocationAndJsFeild objects mostly through the runtime's reflection, as
 * code that knows fields only by name would use them. Both turn assigned values into text, and
 * their lists of field names are fixed by the tests, order included.
 */
#include <gtest/gtest.h>

#include "runtime/ClassInfo.h"
#include "compat/Document.h"
#include "compat/avatar/LocationAndJsFeild.h"
#include "compat/avatar/SupportTestUtil.h"

using supporttest::text;
using supporttest::thrownText;

TEST(DocumentTest, CookieTextAndTitle) {
    auto doc = make<Document>();
    EXPECT_EQ(doc->title, Document::PRODUCT_TITLE);
    EXPECT_TRUE(doc->getField("_cookie").isNull());
    EXPECT_EQ(text(doc->getField("cookie")), "");
    EXPECT_TRUE(doc->getField("_cookie").isString());  // the read set it

    // The setter behind "cookie" stores text in "_cookie", so the number 12 reads back as "12".
    doc->setField("cookie", Dynamic(12));
    EXPECT_EQ(text(doc->getField("_cookie")), "12");
    EXPECT_TRUE(doc->getField("_cookie").isString());
    EXPECT_TRUE(doc->getElementById(Dynamic("x")).isNull());

    // init puts the product title back after a change.
    doc->title = "other";
    doc->callMethod("init", {});
    EXPECT_EQ(doc->title, Document::PRODUCT_TITLE);
    EXPECT_EQ(doc->fieldNames(), (std::vector<String>{"_cookie", "cookie", "title"}));
}

TEST(LocationAndJsFeildTest, FieldsKeepTextForm) {
    auto loc = make<LocationAndJsFeild>();
    // The text form is null until href has been set; after the loop it is "5", the stored href.
    EXPECT_TRUE(loc->callMethod("toString", {}).isNull());
    struct Case {
        const char* field;
        Dynamic value;
        const char* stored;
    } cases[] = {
        {"href", Dynamic(5), "5"},
        {"port", Dynamic(8080.5), "8080.5"},
        {"connectType", Dynamic(true), "true"},
        {"hash", Dynamic("#x"), "#x"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.field);
        loc->setField(c.field, c.value);
        Dynamic v = loc->getField(c.field);
        EXPECT_TRUE(v.isString());
        EXPECT_EQ(text(v), c.stored);
    }
    EXPECT_EQ(text(loc->callMethod("toString", {})), "5");
    // An unknown name raises a fault instead of adding a field.
    EXPECT_EQ(thrownText([&] { loc->setField("title", Dynamic("x")); }), "Invalid field:title");
    EXPECT_EQ(LocationAndJsFeild::getInstance().get(), LocationAndJsFeild::getInstance().get());

    ClassInfo* c = ClassRegistry::find("LocationAndJsFeild");
    // An object of the wrong class is not kept in the typed static: it reads back as null.
    c->setStatic("instance", Dynamic(make<Document>()));
    EXPECT_TRUE(c->getStatic("instance").isNull());
    EXPECT_EQ(loc->fieldNames(), (std::vector<String>{"href", "origin", "protocol", "host", "hostname", "port",
                                                      "pathname", "search", "hash", "connectType"}));
}
