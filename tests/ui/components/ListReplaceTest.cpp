// replaceAll on a shown list against the straightforward version: the same change made one
// element step at a time by hand (removeItemAt of the first index past the new length, then
// replaceItemAt or addItemAt for each index), over a random table of edits. Both lists must
// hear the same collection events, send the same renderer events, keep the same selection,
// renderers and source; a collection nobody listens to must end where a plain model does.
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <vector>
#include "tests/ui/components/DataGroupTestSupport.h"
#include "ui/components/List.h"
#include "ui/events/CollectionEvent.h"

using namespace dgtest;

namespace {

std::string text(const Ref<Array>& items) {
    std::string out = "[";
    if (items)
        for (const Dynamic& d : items->items) out += d.toString() + ",";
    return out + "]";
}

// Everything a listener can see of the list and its collection, in words.
struct Witness {
    std::vector<std::string> log;
    void listen(List* list, ArrayCollection* items) {
        items->addEventListener(CollectionEvent::COLLECTION_CHANGE, make<Closure>([this](const DynArgs& a) {
            auto* e = a[0].as<CollectionEvent>();
            std::ostringstream line;
            line << "collection " << e->kind.value_or("-") << " " << e->location << " " << e->oldLocation << " "
                 << text(e->items) << " " << text(e->oldItems);
            log.push_back(line.str());
            return Dynamic();
        }));
        for (const char* type : {"rendererAdd", "rendererRemove"}) {
            list->dataGroup->addEventListener(type, make<Closure>([this](const DynArgs& a) {
                auto* e = a[0].as<RendererExistenceEvent>();
                auto* row = dynamic_cast<TestRowRenderer*>(e->renderer.get());
                std::ostringstream line;
                line << e->type << " " << e->index << " " << e->data.toString() << " "
                     << (row ? row->get_label() : String("none"));
                log.push_back(line.str());
                return Dynamic();
            }));
        }
    }
};

// The list as it stands: selection, rows with their renderers, the source.
std::string state(List* list, ArrayCollection* items) {
    std::ostringstream out;
    out << "selected";
    for (int i : list->get_selectedIndices()->items) out << " " << i;
    out << " / index " << list->get_selectedIndex() << " / rows";
    for (auto& [slot, r] : list->dataGroup->indexToRenderer) {
        auto* row = dynamic_cast<TestRowRenderer*>(r.object());
        out << " " << slot << ":" << row->get_itemIndex() << ":" << row->get_data().toString() << "@" << row->get_y();
    }
    out << " / length " << items->get_length() << " source " << text(items->get_source());
    return out.str();
}

Ref<Array> wordsArray(const char* prefix, int from, int n) {
    auto a = make<Array>();
    for (int i = 0; i < n; ++i) a->items.emplace_back(String(prefix) + std::to_string(from + i));
    return a;
}

// replaceAll by hand, one element step at a time.
void replaceAllByHand(ArrayCollection* c, const Ref<Array>& next) {
    int n = next->length(), m = c->get_length();
    for (int k = n; k < m; ++k) c->removeItemAt(n);
    for (int i = 0; i < n; ++i) {
        if (i < m) c->replaceItemAt(next->get(i), i);
        else c->addItemAt(next->get(i), i);
    }
}

}  // namespace

class ListReplaceTest : public DataGroupTestBase {
protected:
    struct Shown {
        Ref<ArrayCollection> items;
        Ref<List> list;
        Witness witness;
    };
    Shown show(int rows) {
        Shown s;
        s.items = numberedItems(rows);
        s.list = make<List>();
        s.list->set_itemRenderer(TestRowRenderer::staticClass());
        s.list->set_allowMultipleSelection(true);
        s.list->set_dataProvider(s.items.get());
        s.list->set_width(200);
        s.list->set_height(10 * TestRowRenderer::ROW_HEIGHT);
        stage()->addChild(s.list.get());
        settleLayout();
        s.witness.listen(s.list.get(), s.items.get());
        return s;
    }
};

TEST_F(ListReplaceTest, ReplaceAllOnAShownListAsElementStepsByHand) {
    Shown fast = show(400), byHand = show(400);
    std::mt19937 rng(201);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int replaces = 0, shorter = 0, longer = 0;
    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE(round);
        int m = fast.items->get_length();
        int op = pick(0, 5);
        if (op <= 2) {  // replaceAll, mostly to a shorter list, sometimes a longer or an equal one
            int n = op == 0 ? pick(0, m) : op == 1 ? pick(m, m + 60) : pick(m / 2, m);
            auto next = wordsArray("r", round * 1000, n);
            fast.items->replaceAll(next);
            replaceAllByHand(byHand.items.get(), make<Array>(next->items));
            ++replaces;
            shorter += n < m;
            longer += n > m;
        } else if (op == 3 && m > 0) {
            // a selection, so that removals move it
            std::vector<int> picks;
            for (int k = 0; k < 3; ++k) picks.push_back(pick(0, m - 1));
            for (Shown* s : {&fast, &byHand}) {
                auto v = make<VectorInt>();
                v->items = picks;
                s->list->set_selectedIndices(v);
            }
        } else if (op == 4 && m > 0) {
            double to = pick(0, m) * TestRowRenderer::ROW_HEIGHT;
            for (Shown* s : {&fast, &byHand}) s->list->dataGroup->set_verticalScrollPosition(to);
        } else {
            int at = pick(0, m);
            for (Shown* s : {&fast, &byHand}) s->items->addItemAt(Dynamic(String("a") + std::to_string(round)), at);
        }
        settleLayout();
        ASSERT_EQ(fast.witness.log, byHand.witness.log);
        // Each renderer shows the item of its slot and knows its index.
        for (auto& [slot, r] : fast.list->dataGroup->indexToRenderer) {
            ASSERT_EQ(r->get_itemIndex(), slot);
            ASSERT_EQ(r->get_data(), fast.items->getItemAt(slot)) << slot;
        }
        ASSERT_EQ(state(fast.list.get(), fast.items.get()), state(byHand.list.get(), byHand.items.get()));
        fast.witness.log.clear();
        byHand.witness.log.clear();
    }
    EXPECT_GT(replaces, 40);
    EXPECT_GT(shorter, 15);
    EXPECT_GT(longer, 10);
}

TEST_F(ListReplaceTest, ReplaceAllNobodyHearsEndsAsAPlainModel) {
    std::mt19937 rng(9);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto first = wordsArray("s", 0, 300);
    auto c = make<ArrayCollection>(first);
    std::vector<Dynamic> model = first->items;
    Ref<Array> source = first;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        int m = int(model.size());
        switch (pick(0, 3)) {
        case 0: {
            int n = pick(0, m + 20);
            auto next = wordsArray("n", round * 1000, n);
            c->replaceAll(next);
            // The old array went through the steps too: it ends as the new one.
            EXPECT_EQ(text(source), text(next));
            model = next->items;
            source = next;
            break;
        }
        case 1:
            if (m > 0) {
                int at = pick(0, m - 1);
                EXPECT_EQ(c->removeItemAt(at), model[size_t(at)]);
                model.erase(model.begin() + at);
            }
            break;
        case 2: {
            int at = pick(0, m);
            Dynamic item(String("x") + std::to_string(round));
            c->addItemAt(item, at);
            model.insert(model.begin() + at, item);
            break;
        }
        default:
            if (m > 0) {
                int at = pick(0, m - 1);
                Dynamic item(String("y") + std::to_string(round));
                EXPECT_EQ(c->replaceItemAt(item, at), model[size_t(at)]);
                model[size_t(at)] = item;
            }
        }
        ASSERT_EQ(c->get_length(), int(model.size()));
        for (int i = 0; i < c->get_length(); ++i) ASSERT_EQ(c->getItemAt(i), model[size_t(i)]) << i;
        ASSERT_EQ(c->get_source().get(), source.get());
    }
}
