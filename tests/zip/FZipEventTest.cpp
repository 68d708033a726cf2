/*
 * Checks that cloned zip events are new objects with the same type, flags and payload, and that
 * the event class can also be created and filled by name through the class registry.
 */
#include <gtest/gtest.h>

#include "runtime/ClassInfo.h"
#include "zip/FZipErrorEvent.h"
#include "zip/FZipEvent.h"

TEST(FZipEvent, CloneKeepsTheSameEntryAndTextForm) {
    auto file = make<FZipFile>();
    file->set_filename("a.txt");
    auto e = make<FZipEvent>(FZipEvent::FILE_LOADED, file);
    auto c = e->clone();
    // The raw pointer is valid only while c holds the clone.
    auto* copy = dynamic_cast<FZipEvent*>(c.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, e.get());
    EXPECT_EQ(copy->file.get(), file.get());
    EXPECT_EQ(copy->toString(),
              "[FZipEvent type=\"fileLoaded\" filename=\"a.txt\" bubbles=false cancelable=false eventPhase=2]");
    // The first event has both flags false, so only one built with true shows that clone carries
    // them over.
    auto withFlags = make<FZipEvent>("x", file, true, true);
    auto flagsClone = withFlags->clone();
    auto* flagsCopy = dynamic_cast<FZipEvent*>(flagsClone.get());
    EXPECT_TRUE(flagsCopy->bubbles);
    EXPECT_TRUE(flagsCopy->cancelable);
}

TEST(FZipEvent, FileByNameTakesOnlyEntries) {
    Ref<Object> e = ClassRegistry::find("nosk.fzip.FZipEvent")->create({Dynamic("fileLoaded")});
    auto file = make<FZipFile>();
    e->setField("file", Dynamic(file));
    EXPECT_EQ(e->getField("file").as<FZipFile>(), file.get());
    // A value of another type does not leave the earlier entry in place: the field becomes null.
    e->setField("file", Dynamic("not an entry"));
    EXPECT_TRUE(e->getField("file").isNull());
}

TEST(FZipErrorEvent, CloneAndDefaults) {
    auto e = make<FZipErrorEvent>(FZipErrorEvent::PARSE_ERROR, "EOF");
    auto c = e->clone();
    auto* copy = dynamic_cast<FZipErrorEvent*>(c.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text, "EOF");
    EXPECT_EQ(copy->type, "parseError");
    // With the text argument left out, the text is empty.
    EXPECT_EQ(make<FZipErrorEvent>("parseError")->text, "");
    // The error event prints in the plain Event form, without its text "EOF".
    EXPECT_EQ(e->toString(), "[Event type=\"parseError\" bubbles=false cancelable=false eventPhase=2]");
}
