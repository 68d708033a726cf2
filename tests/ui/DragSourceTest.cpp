// The data of a drag: formats, stored data, handlers.
#include <gtest/gtest.h>
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "ui/core/DragSource.h"

TEST(DragSourceTest, StoredDataHandlersAndFormats) {
    auto s = make<DragSource>();
    EXPECT_EQ(s->get_formats()->length(), 0);
    EXPECT_FALSE(s->hasFormat("items"));
    EXPECT_TRUE(s->dataForFormat("items").isNull());

    s->addData(Dynamic("a"), "items");
    s->addData(Dynamic("b"), "items");
    EXPECT_EQ(s->get_formats()->length(), 2);  // listed twice
    EXPECT_EQ(s->dataForFormat("items").toString(), "b");
    EXPECT_TRUE(s->hasFormat("items"));

    int calls = 0;
    auto handler = closure([&](const DynArgs&) { return Dynamic(++calls); });
    s->addHandler(Dynamic(handler.get()), "items");
    EXPECT_EQ(s->dataForFormat("items").toString(), "b");  // stored data wins
    EXPECT_EQ(calls, 0);
    s->addHandler(Dynamic(handler.get()), "count");
    EXPECT_EQ(s->dataForFormat("count").toInt(), 1);
    EXPECT_EQ(s->dataForFormat("count").toInt(), 2);  // called again, not cached
    EXPECT_TRUE(s->hasFormat("count"));

    // Null data is absent: the handler of that format answers instead.
    s->addData(Dynamic(), "count");
    EXPECT_EQ(s->dataForFormat("count").toInt(), 3);
    s->addData(Dynamic(), "none");
    EXPECT_TRUE(s->dataForFormat("none").isNull());

    // The formats array is the source's own list; any text is a format name.
    s->get_formats()->push(Dynamic("extra"));
    EXPECT_TRUE(s->hasFormat("extra"));
    s->addData(Dynamic(7), "with space.and:dots");
    EXPECT_EQ(s->dataForFormat("with space.and:dots").toInt(), 7);

    // By name.
    Ref<Object> byName = ClassRegistry::find("org.zavevuzo.kivUI.core.DragSource")->create();
    byName->callMethod("addData", {Dynamic(1.5), Dynamic("n")});
    EXPECT_TRUE(byName->callMethod("hasFormat", {Dynamic("n")}).toBool());
    EXPECT_EQ(byName->getField("formats").as<Array>()->length(), 1);
}
