// The combo box under the vector theme, as a user meets it: typing into its face opens the
// drop-down, completes the first label that starts with the typed text and highlights it;
// deleting clears the highlight; a committing close selects the highlighted row or the
// typed text as a custom item; a cancel puts the committed row's label back.
#include "kit/text/TextField.h"
#include "tests/ui/components/DropDownTestSupport.h"
#include "ui/components/ComboBox.h"
#include "ui/components/EditableText.h"
#include "ui/components/IItemRenderer.h"
#include "ui/skins/vector/ComboBoxSkin.h"
#include "ui/skins/vector/DropDownListSkin.h"
#include "ui/text/Label.h"

using namespace dropdowntest;

namespace {

// The combo box sits at (20, 20), 150 × 24; its text at the left, the button at the right.
constexpr double kTextX = 60, kTextY = 32;
// The box spans x 20 to 170 and y 20 to 44, so x 160 hits the button near the right edge, x 60 the
// text, and y 32 the middle of both.
constexpr double kButtonX = 160, kButtonY = 32;
// Well outside the box. The tests press here to commit and turn the wheel here to cancel, so the
// point must stay clear of the drop-down as well.
constexpr double kComboBoxOutX = 350, kComboBoxOutY = 280;
constexpr int kBackspace = 8;

class ComboBoxTest : public DropDownTest {
protected:
    // The log watches before the first layout pass, so an event sent during set-up would show up
    // in the expected lines. The pass has to run before the helpers below are used: they reach
    // through textInput, which comes with the skin.
    void show(const Ref<ArrayCollection>& items = fruitsAndCities()) {
        combo = place<ComboBox>(20, 20, 150, 24);
        combo->set_dataProvider(items.get());
        log.watch(combo.get(), {"open", "close", "change"});
        settleLayout();
    }
    // Focus in the text, all of it selected, as a user would start typing over it.
    void focusText() {
        // The click gives the text the focus; selecting all of it then makes the next typed letter
        // replace the old text instead of adding to it.
        click(kTextX, kTextY);
        combo->textInput->selectAll();
    }
    String text() { return combo->textInput->get_text(); }
    // Begin and end count characters, and the end is exclusive. After typing "b" and completing to
    // "Banana" the pair is {1, 6}: the typed letter stays outside the selection, the five added
    // ones are inside.
    std::pair<int, int> selection() {
        return {combo->textInput->get_selectionBeginIndex(), combo->textInput->get_selectionEndIndex()};
    }
    // Collects every selected row instead of stopping at the first, so a highlight left behind on
    // an old row makes a test fail. Without a data group there are no rows, which reads as no
    // highlight.
    std::vector<int> highlighted() {
        std::vector<int> out;
        if (!combo->dataGroup) return out;
        for (int i = 0; i < combo->dataGroup->get_numElements(); ++i) {
            // A slot may hold no element or one that is no renderer; the cast then gives null and
            // the row is passed over.
            auto* r = dynamic_cast<IItemRenderer*>(combo->dataGroup->getElementAt(i).object());
            if (r && r->get_selected()) out.push_back(i);
        }
        return out;
    }
    // The lines stand in the order of the events, so a comparison also pins that "change" comes
    // before "close".
    Lines events() { return log.take(); }

    Ref<ComboBox> combo;
    EventLog log;
};

using Ints = std::vector<int>;
using Range = std::pair<int, int>;

TEST_F(ComboBoxTest, TypingOpensThenCompletesTheFirstMatchingLabel) {
    show();
    // The combo box must hold the very text input the skin made; otherwise the tests would read
    // one input while the user types into another.
    EXPECT_EQ(combo->get_skinObject().as<ComboBoxSkin>()->textInput.get(), combo->textInput.get());
    focusText();
    type("b");
    EXPECT_TRUE(combo->get_isDropDownOpen());
    // The first letter has to open the drop-down, so its completion is read only after a wait.
    // Further down, "a" is typed while the drop-down is open and the completed text is there at
    // once.
    wait(300);
    EXPECT_EQ(text(), "Banana");
    // One letter typed, six in the label: the tail from 1 to 6 is selected, so the next key
    // replaces "anana" and the user can type on as if nothing had been added.
    EXPECT_EQ(selection(), (Range{1, 6}));
    EXPECT_EQ(highlighted(), Ints{1});
    EXPECT_EQ(combo->actualProposedSelectedIndex, 1);
    EXPECT_EQ(combo->get_selectedIndex(), -1) << "nothing committed while open";
    // Typing over the completed tail shortens the text: a deletion, no completion.
    type("x");
    // The capital B comes from the label, which replaced the typed "b". The "x" then replaced the
    // selected tail, so the text went from six characters to two and counts as a deletion.
    EXPECT_EQ(text(), "Bx");
    EXPECT_EQ(highlighted(), Ints{});
    EXPECT_EQ(combo->get_userProposedSelectedIndex(), ListBase::CUSTOM_SELECTED_ITEM);
    // Back to "b", then "ba": matched and completed again.
    key(kBackspace);
    // "B" alone would match "Banana" again, but the text got shorter. Completing here would undo
    // each backspace at once.
    EXPECT_EQ(text(), "B");
    EXPECT_EQ(highlighted(), Ints{});
    // The text grows from one character to two, so matching runs again; now only the tail from 2
    // to 6 is selected.
    type("a");
    EXPECT_EQ(text(), "Banana");
    EXPECT_EQ(selection(), (Range{2, 6}));
    EXPECT_EQ(highlighted(), Ints{1});
    // A press outside commits the highlighted row.
    click(kComboBoxOutX, kComboBoxOutY);
    EXPECT_EQ(combo->get_selectedIndex(), 1);
    EXPECT_EQ(text(), "Banana");
    EXPECT_EQ(events(), (Lines{"open", "change 1", "close"}));
}

// Each row gives the typed text, the text expected after completion, the selected tail and the
// proposed row. "北" takes three bytes in UTF-8 but moves the selection start by one only, and the
// fully typed "上海" leaves an empty selection at its end.
TEST_F(ComboBoxTest, MatchingFoldsOnlyAToZAndCountsCodePoints) {
    struct Case {
        const char* typed;
        const char* text;
        Range selected;
        int row;  // -3: no match
    } cases[] = {
        {"AP", "Apple", {2, 5}, 0},   {"ap", "Apple", {2, 5}, 0},   {"BAN", "Banana", {3, 6}, 1},
        {"北", "北京", {1, 2}, 2},      {"上海", "上海", {2, 2}, 3},    {"Ch", "Ch", {2, 2}, -3},
        {"Äp", "Äp", {2, 2}, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case gets a fresh stage and system manager, so no open drop-down, focus or proposed
        // row of the case before can influence it.
        clearUiTestStage();
        sm = make<SystemManager>();
        stage()->addChild(sm.get());
        auto items = fruitsAndCities();
        // Gives "Äp" a label that would match if Ä and ä were folded together. Without this row
        // the last case would pass for want of a candidate.
        items->addItem(Dynamic("äpfel"));
        show(items);
        focusText();
        type(c.typed);
        wait(300);
        EXPECT_EQ(text(), c.text);
        EXPECT_EQ(selection(), c.selected);
        EXPECT_EQ(combo->actualProposedSelectedIndex, c.row);
        EXPECT_EQ(highlighted(), c.row >= 0 ? Ints{c.row} : Ints{});
    }
}

TEST_F(ComboBoxTest, TypedTextWithoutAMatchBecomesACustomItem) {
    struct Case {
        bool converter;
        Dynamic expected;
    } cases[] = {{false, Dynamic("Cherry")}, {true, Dynamic(7)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.converter);
        clearUiTestStage();
        sm = make<SystemManager>();
        stage()->addChild(sm.get());
        show();
        // The converter turns the text into an item of another type: "Cherry" has 6 characters, so
        // the committed item must be the number 7. Without a converter the item is the text
        // itself.
        if (c.converter)
            combo->set_labelToItemFunction(make<Closure>([](const DynArgs& a) {
                return Dynamic(int(a[0].toString().size()) + 1);
            }));
        focusText();
        type("Cherry");
        wait(300);
        EXPECT_EQ(text(), "Cherry");
        click(kComboBoxOutX, kComboBoxOutY);
        EXPECT_EQ(combo->get_selectedIndex(), ListBase::CUSTOM_SELECTED_ITEM);
        EXPECT_EQ(combo->get_selectedItem(), c.expected);
        EXPECT_EQ(events(), (Lines{"open", "change -3", "close"}));
    }

    // Cleared text commits nothing.
    combo->set_selectedIndex(0);
    // The combo box of the last case is still in use here, with its converter set.
    settleLayout();
    EXPECT_EQ(text(), "Apple");
    focusText();
    key(kBackspace);
    EXPECT_EQ(text(), "");
    // The selected "Apple" went with one key. Shortening the text does not open the drop-down, so
    // the next steps need the button to get a close that commits.
    EXPECT_TRUE(combo->get_isDropDownOpen() == false);
    // Deleting opens nothing; the button does.
    click(kButtonX, kButtonY);
    wait(300);
    click(kComboBoxOutX, kComboBoxOutY);
    EXPECT_EQ(combo->get_selectedIndex(), -1);
    // The converter would make 0 + 1 = 1 of an empty text. The null item shows that empty text
    // clears the selection instead of becoming a custom item.
    EXPECT_EQ(combo->get_selectedItem(), Dynamic());
}

TEST_F(ComboBoxTest, ACancelPutsTheCommittedLabelBack) {
    show();
    combo->set_selectedIndex(0);
    settleLayout();
    focusText();
    // Typing over the whole text shortens it: a deletion, which opens nothing.
    type("a");
    EXPECT_FALSE(combo->get_isDropDownOpen());
    // Empties the text first, so that the following "b" makes it longer, from 0 to 1 characters,
    // and counts as input that opens and completes.
    key(kBackspace);
    EXPECT_EQ(text(), "");
    type("b");
    wait(300);
    EXPECT_EQ(text(), "Banana");
    EXPECT_EQ(highlighted(), Ints{1});
    // The wheel outside closes the drop-down as a cancel, where a press at the same point would
    // commit row 1.
    wheel(kComboBoxOutX, kComboBoxOutY);
    EXPECT_FALSE(combo->get_isDropDownOpen());
    EXPECT_EQ(combo->get_selectedIndex(), 0);
    EXPECT_EQ(text(), "Apple");
    // The restored label is selected as a whole, all five characters of "Apple", so the user can
    // type over it again.
    EXPECT_EQ(selection(), (Range{0, 5}));
    EXPECT_EQ(highlighted(), Ints{0});
    // No "change" line: the proposed "Banana" was dropped before it was committed.
    EXPECT_EQ(events(), (Lines{"open", "close"}));
}

TEST_F(ComboBoxTest, WithoutOpenOnInputTypingCompletesButCommitsNothing) {
    show();
    combo->openOnInput = false;
    focusText();
    type("ba");
    EXPECT_FALSE(combo->get_isDropDownOpen());
    EXPECT_EQ(text(), "Banana");
    EXPECT_EQ(combo->actualProposedSelectedIndex, 1);
    click(kComboBoxOutX, kComboBoxOutY);
    // The press closes nothing, since nothing was open, and only a close commits. The proposed row
    // 1 therefore does not become the selection, although the text reads "Banana".
    EXPECT_EQ(combo->get_selectedIndex(), -1);
    EXPECT_TRUE(events().empty());
    // A later committing close commits what the typing proposed.
    click(kButtonX, kButtonY);
    wait(300);
    EXPECT_EQ(combo->get_userProposedSelectedIndex(), -1);
}

// The function answers with a list of row indices, of which the first counts: {3, 0} proposes row
// 3. An empty list, null, a value that is no list, or an index outside the four rows leaves -3 and
// the text as typed.
TEST_F(ComboBoxTest, AMatchingFunctionDecidesAndBadAnswersMatchNothing) {
    struct Case {
        const char* name;
        std::function<Dynamic()> answer;
        int row;
    } cases[] = {
        {"first of two", [] { auto v = make<VectorInt>(); v->items = {3, 0}; return Dynamic(v); }, 3},
        {"empty", [] { return Dynamic(make<VectorInt>()); }, -3},
        {"null", [] { return Dynamic(); }, -3},
        {"no list", [] { return Dynamic("2"); }, -3},
        {"outside", [] { auto v = make<VectorInt>(); v->items = {9}; return Dynamic(v); }, -3},
        {"negative", [] { auto v = make<VectorInt>(); v->items = {-1}; return Dynamic(v); }, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearUiTestStage();
        sm = make<SystemManager>();
        stage()->addChild(sm.get());
        show();
        Dynamic seenBox, seenText;
        auto answer = c.answer;
        // The closure keeps its own copy of the answer but writes the two seen arguments through
        // references, so the checks below can read what it was called with.
        combo->itemMatchingFunction = make<Closure>([&, answer](const DynArgs& a) {
            seenBox = a[0];
            seenText = a[1];
            return answer();
        });
        focusText();
        // No label starts with "q", so a proposed row can only come from the function.
        type("q");
        wait(300);
        EXPECT_EQ(seenBox.as<ComboBox>(), combo.get());
        EXPECT_EQ(seenText, Dynamic("q"));
        EXPECT_EQ(combo->actualProposedSelectedIndex, c.row);
        EXPECT_EQ(text(), c.row == 3 ? "上海" : "q");
    }
}

TEST_F(ComboBoxTest, PromptLimitsAndRestrictReachEveryTextInput) {
    show();
    combo->set_selectedIndex(-1);
    combo->set_prompt(Dynamic("Fruit or city"));
    combo->set_maxChars(4);
    combo->set_restrict(Dynamic("a-z"));
    settleLayout();
    EXPECT_EQ(combo->textInput->get_prompt(), Dynamic("Fruit or city"));
    EXPECT_EQ(combo->textInput->get_maxChars(), 4);
    EXPECT_EQ(combo->textInput->get_restrict(), Dynamic("a-z"));
    // The flag is down again once the prompt has reached the text input, so later passes do not
    // hand it on again.
    EXPECT_FALSE(combo->getField("promptChanged").toBool());

    // A new skin brings a new text input: it gets all three.
    Ref<TextInput> first = combo->textInput;
    // This skin offers no text input, so the combo box must let go of the old one; the change back
    // then has to build and set up another.
    combo->set_skinName(Dynamic(DropDownListSkin::staticClass()));
    settleLayout();
    EXPECT_EQ(combo->textInput, nullptr);
    combo->set_skinName(Dynamic(ComboBoxSkin::staticClass()));
    settleLayout();
    ASSERT_TRUE(combo->textInput);
    // The old input is still held by "first", so the new one cannot be given the same address and
    // look equal by chance.
    ASSERT_NE(combo->textInput, first);
    EXPECT_EQ(combo->textInput->get_prompt(), Dynamic("Fruit or city"));
    EXPECT_EQ(combo->textInput->get_maxChars(), 4);
    EXPECT_EQ(combo->textInput->get_restrict(), Dynamic("a-z"));
    // The limits apply to typing.
    focusText();
    // The restriction drops "AB12", capitals included, and of the remaining "cdefg" four
    // characters fit: "cdef".
    type("AB12cdefg");
    EXPECT_EQ(text(), "cdef");
}

TEST_F(ComboBoxTest, APromptSetBeforeTheSkinShowsInTheEmptyText) {
    auto early = make<ComboBox>();
    early->set_prompt(Dynamic("Type a fruit"));
    // Without a skin there is no text input to take the prompt, so the change stays pending until
    // the layout pass after the box is added.
    EXPECT_TRUE(early->getField("promptChanged").toBool());
    early->set_x(20);
    early->set_y(100);
    early->set_width(150);
    early->set_height(24);
    sm->addElement(early.get());
    settleLayout();
    ASSERT_TRUE(early->textInput);
    EXPECT_EQ(early->textInput->get_prompt(), Dynamic("Type a fruit"));
    auto* prompt = dynamic_cast<IDisplayText*>(early->textInput->promptDisplay.get());
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->get_text(), "Type a fruit");
    // The same prompt again schedules nothing.
    early->set_prompt(Dynamic("Type a fruit"));
    EXPECT_FALSE(early->getField("promptChanged").toBool());
}

TEST_F(ComboBoxTest, SelectionFromCodeAndRemovedItemsReachTheText) {
    show();
    combo->set_selectedIndex(2);
    settleLayout();
    EXPECT_EQ(text(), "北京");
    combo->set_selectedIndex(-1);
    settleLayout();
    EXPECT_EQ(text(), "");
    // The remembered text follows changes made from code too, not only typing.
    EXPECT_EQ(combo->previousTextInputText, "");

    // A custom index without an item is dropped.
    combo->set_selectedIndex(1);
    settleLayout();
    combo->set_selectedIndex(ListBase::CUSTOM_SELECTED_ITEM);
    settleLayout();
    // The custom index says only that the item is not in the list. Nothing was typed to supply
    // one, so the former selection 1 stands.
    EXPECT_EQ(combo->get_selectedIndex(), 1);
    EXPECT_EQ(text(), "Banana");

    // Removing the selected item empties the text; the selection goes.
    dynamic_cast<ArrayCollection*>(combo->get_dataProvider())->removeItemAt(1);
    settleLayout();
    EXPECT_EQ(combo->get_selectedIndex(), -1);
    EXPECT_EQ(text(), "");
}

TEST_F(ComboBoxTest, AnEmptyProviderTurnsTypingIntoACustomItem) {
    // With no rows there is nothing to match or highlight, yet the close still commits the typed
    // "x" as a custom item.
    show(make<ArrayCollection>(make<Array>()));
    focusText();
    type("x");
    wait(300);
    EXPECT_EQ(text(), "x");
    EXPECT_EQ(highlighted(), Ints{});
    click(kComboBoxOutX, kComboBoxOutY);
    EXPECT_EQ(combo->get_selectedIndex(), ListBase::CUSTOM_SELECTED_ITEM);
    EXPECT_EQ(combo->get_selectedItem(), Dynamic("x"));
}

TEST_F(ComboBoxTest, SetFocusLetsTheUserTypeAtOnce) {
    show();
    auto loose = make<ComboBox>();
    loose->setFocus();
    // Without a skin this box has no text input to pass the focus to, so the call must leave the
    // stage's focus empty and not fail.
    EXPECT_EQ(stage()->get_focus(), nullptr);
    combo->setFocus();
    // The stage's focus lands two levels down, on the text field inside the input's text display.
    // That is why the typing below works without a click.
    auto* element = dynamic_cast<EditableText*>(combo->textInput->textDisplay.get());
    ASSERT_TRUE(element);
    EXPECT_EQ(stage()->get_focus(), element->textField.get());
    type("b");
    wait(300);
    EXPECT_EQ(text(), "Banana");
    EXPECT_EQ(highlighted(), Ints{1});
}

}  // namespace
