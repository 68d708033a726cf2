#pragma once
// Watching a tree collection: every "collectionChange" as one line with the rows that the
// listener sees at that moment, so a test pins both the events and the row-by-row view.
#include <gtest/gtest.h>
#include <functional>
#include <vector>
#include "runtime/Containers.h"
#include "runtime/Function.h"
#include "ui/collections/ITreeCollection.h"
#include "ui/events/CollectionEvent.h"

namespace treetest {

using NameOf = std::function<String(const Dynamic&)>;

// "a b c": the names of the collection's rows.
inline String rowsOf(ITreeCollection* c, const NameOf& name) {
    String s;
    int n = c->get_length();
    for (int i = 0; i < n; ++i) s += (i ? " " : "") + name(c->getItemAt(i));
    return s;
}

// Lines "kind location oldLocation [items] | rows".
struct ChangeLog {
    std::vector<String> lines;
    // Runs inside the listener after the line is recorded.
    std::function<void(CollectionEvent*)> also;

    void watch(ITreeCollection* c, NameOf name) {
        c->addEventListener(CollectionEvent::COLLECTION_CHANGE, closure([this, c, name](const DynArgs& a) {
            auto* e = a[0].as<CollectionEvent>();
            EXPECT_FALSE(e->bubbles);
            EXPECT_FALSE(e->cancelable);
            EXPECT_EQ(e->target.get(), dynamic_cast<Object*>(c));
            EXPECT_EQ(e->oldItems->length(), 0);
            String items;
            for (const Dynamic& d : e->items->items) items += (items.empty() ? "" : ",") + name(d);
            lines.push_back(e->kind.value_or("null") + " " + std::to_string(e->location) + " " +
                            std::to_string(e->oldLocation) + " [" + items + "] | " + rowsOf(c, name));
            if (also) also(e);
            return Dynamic();
        }));
    }
    std::vector<String> take() {
        std::vector<String> out;
        out.swap(lines);
        return out;
    }
};

}  // namespace treetest
