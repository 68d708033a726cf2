/*
 * Checks how script texts are turned into native actions. A text is compared with a table of known
 * scripts, and the matching row reads or changes the location object, the stored entries or the
 * running process. The one exception to exact matching is the reload text, which is also
 * recognised by a fragment inside a longer script. The fixture fills the location and storage with
 * known values and replaces program start and process exit with recorders, so a reload can be
 * observed without ending the test run.
 */
#include <gtest/gtest.h>

#include <functional>

#include "runtime/ClassInfo.h"
#include "runtime/Containers.h"
#include "runtime/Function.h"
#include "compat/Document.h"
#include "compat/avatar/BrowserTestUtil.h"
#include "compat/avatar/ExternalInterfaceUtils.h"
#include "compat/avatar/InterfaceOperation.h"
#include "compat/avatar/LocalStorage.h"
#include "compat/avatar/LocationAndJsFeild.h"
#include "compat/avatar/SupportTestUtil.h"

using browsertest::readFile;
using supporttest::arr;
using supporttest::text;
using supporttest::thrownText;

namespace {
class InterfaceOperationTest : public ::testing::Test {
protected:
    // The temporary folder is a member and thus exists before this runs, so loading finds no file
    // and begins with empty storage. The cookie is written before lastTab, which fixes the order
    // in the saved file: {"VelnCookingsid":"abc","lastTab":"1"}.
    void SetUp() override {
        LocalStorage::loadLocalStorage();
        LocalStorage::setCookie("sid", Dynamic("abc"));
        LocalStorage::setLocalStorage("lastTab", Dynamic("1"));
        // This object outlives a single test, so the fields that the tests read are set afresh
        // each time.
        auto loc = LocationAndJsFeild::getInstance();
        loc->href = Dynamic("http://h.example:8080/p?q=1#f");
        loc->hostname = Dynamic("h.example");
        loc->origin = Dynamic("http://h.example:8080");
        loc->connectType = Dynamic("lan");
        // Both recorders capture this fixture, so TearDown must remove them before it is
        // destroyed. Returning true reports a successful start.
        InterfaceOperation::setStartProgram([this](const String& program, const std::vector<String>& args) {
            started.push_back(program);
            startArgs = args;
            return true;
        });
        InterfaceOperation::setExitProcess([this](int code) { exits.push_back(code); });
    }
    void TearDown() override {
        InterfaceOperation::setStartProgram(nullptr);
        InterfaceOperation::setExitProcess(nullptr);
    }
    // Leaving out the arguments passes a new empty list, which is not the same as passing null.
    static Dynamic call(const String& script, const Dynamic& args = Dynamic(make<Array>())) {
        return InterfaceOperation::externalInterfaceCall(Dynamic(script), args);
    }

    browsertest::TempWorkingDir dir;
    std::vector<String> started;
    std::vector<String> startArgs;
    std::vector<int> exits;
};
}  // namespace

// Rows run from top to bottom on the same storage, so their order matters. getCookie must read
// "abc" before setCookie stores 42, and the later file contents all show that 42. Deleting lastTab
// and then writing it again gives the final text with "2".
TEST_F(InterfaceOperationTest, EveryScriptRowAnswersAsItShould) {
    auto loc = LocationAndJsFeild::getInstance();
    struct Row {
        const char* script;
        Ref<Array> args;
        // Not compared for the row that returns the whole storage, which is only checked to be an
        // object.
        String result;  // text form; "<null>" for null
        std::function<void()> check;
    } rows[] = {
        {"function(){return window.flashvars.connectType}", arr({}), "lan", nullptr},
        {"function(){return location}", arr({}), "http://h.example:8080/p?q=1#f", [] {
             // The text form of the location equals its href, so the comparison by text cannot
             // tell the two apart. Comparing the pointers proves that the object itself is
             // returned.
             EXPECT_EQ(call("function(){return location}").asObject(), LocationAndJsFeild::getInstance().get());
         }},
        {"function(key,value){location[key] = value}", arr({Dynamic("port"), Dynamic(8080)}), "<null>",
         [&] { EXPECT_EQ(text(loc->port), "8080"); EXPECT_TRUE(loc->port.isString()); }},
        {"function(){return location.toString()}", arr({}), "http://h.example:8080/p?q=1#f", nullptr},
        {"function(){return location.href}", arr({}), "http://h.example:8080/p?q=1#f", nullptr},
        {"function(){return location.hostname;}", arr({}), "h.example", nullptr},
        {"function(){return location.origin;}", arr({}), "http://h.example:8080", nullptr},
        {"function(){return navigator.cookieEnabled}", arr({}), "true", nullptr},
        {"getCookie", arr({Dynamic("sid")}), "abc", nullptr},
        {"setCookie", arr({Dynamic("sid"), Dynamic(42)}), "true",
         [] { EXPECT_EQ(readFile("localStorage.zpk"), R"({"VelnCookingsid":"42","lastTab":"1"})"); }},
        {"function():void{location.href = location.href;}", arr({}), "<null>", [&] {
             EXPECT_TRUE(started.empty());  // no "./Orvana.exe" here
             // The exit happens with code 0 even though no client was started.
             EXPECT_EQ(exits, std::vector<int>{0});
         }},
        {"printTask", arr({}), "<null>", nullptr},
        {"popupWindow", arr({}), "<null>", nullptr},
        {"closeWindow", arr({}), "<null>", nullptr},
        {"function(){return localStorage;}", arr({}), "", [] {
             EXPECT_EQ(call("function(){return localStorage;}").asObject(), LocalStorage::localStorageInfo.asObject());
         }},
        {"function(name){return localStorage[name];}", arr({Dynamic("lastTab")}), "1", nullptr},
        {"function(name){delete localStorage[name];}", arr({Dynamic("lastTab")}), "<null>",
         [] { EXPECT_EQ(readFile("localStorage.zpk"), R"({"VelnCookingsid":"42"})"); }},
        {"function(name,value){localStorage[name]=value;}", arr({Dynamic("lastTab"), Dynamic(2)}), "<null>",
         [] { EXPECT_EQ(readFile("localStorage.zpk"), R"({"VelnCookingsid":"42","lastTab":"2"})"); }},
    };
    // Guards the table itself: adding or dropping a row must be a deliberate change here too.
    ASSERT_EQ(std::size(rows), 18u);
    for (auto& r : rows) {
        SCOPED_TRACE(r.script);
        // The reload row records an exit, which must not count against the row after it.
        exits.clear();
        Dynamic result = call(r.script, Dynamic(r.args));
        if (String(r.script) == "function(){return localStorage;}") EXPECT_TRUE(result.isObject());
        else EXPECT_EQ(text(result), r.result);
        // Runs before the altered text is tried, so it sees the effects of this row alone.
        if (r.check) r.check();
        if (String(r.script).find("location.href = location.href") == String::npos) {
            EXPECT_TRUE(exits.empty());
        }

        // The same text with one more character matches no row and does nothing.
        exits.clear();
        // Taken after the row has done its work, so the comparison below shows only what the
        // altered text did.
        String before = readFile("localStorage.zpk");
        EXPECT_TRUE(call(String(r.script) + ";", Dynamic(r.args)).isNull());
        EXPECT_TRUE(exits.empty());
        EXPECT_EQ(readFile("localStorage.zpk"), before);
    }
}

// Several of these differ from a real row by a single detail: a missing or added semicolon, or a
// lower-case letter. Arguments are supplied so that a wrongly matched row would have something to
// work with.
TEST_F(InterfaceOperationTest, TextsOutsideTheTableAnswerNull) {
    for (const char* script : {"console.log", "function(){return location.hostname}", "getcookie",
                               "function(){return location.href;}", ""}) {
        SCOPED_TRACE(script);
        EXPECT_TRUE(call(script, Dynamic(arr({Dynamic("x"), Dynamic("y")}))).isNull());
    }
    EXPECT_TRUE(InterfaceOperation::externalInterfaceCall(Dynamic(), Dynamic()).isNull());
    EXPECT_TRUE(exits.empty());
    // Still exactly what SetUp saved.
    EXPECT_EQ(readFile("localStorage.zpk"), R"({"VelnCookingsid":"abc","lastTab":"1"})");
}

// Covers both ways to ask for a reload, the whole function text and the progress bar fragment,
// which may stand in the middle or at the end of a script. Whether the client file exists decides
// on the start, but not on the exit.
TEST_F(InterfaceOperationTest, ReloadStartsTheClientWhenPresentAndAlwaysExitsWithZero) {
    struct Case {
        const char* script;
        bool clientPresent;
        std::vector<String> started;
    } cases[] = {
        {"function():void{location.href = location.href;}", true, {"./Orvana.exe"}},
        {"function():void{location.href = location.href;}", false, {}},
        {"a();reloadProgressBar.innerHTML='0%';b()", false, {}},
        {"x=1;reloadProgressBar.innerHTML='0%'", true, {"./Orvana.exe"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.script);
        // Removing a file that is not there is no error, so each case can begin this way.
        std::filesystem::remove("Orvana.exe");
        if (c.clientPresent) browsertest::writeFile("Orvana.exe", "client");
        started.clear();
        // A marker that the start recorder overwrites. An empty list afterwards proves that the
        // client was started without arguments, and not merely that nothing was recorded.
        startArgs = {"unset"};
        exits.clear();
        EXPECT_TRUE(call(c.script).isNull());
        EXPECT_EQ(started, c.started);
        if (!c.started.empty()) {
            EXPECT_TRUE(startArgs.empty());
        }
        // Exactly one exit, also when the client was started first.
        EXPECT_EQ(exits, std::vector<int>{0});
    }
}

TEST_F(InterfaceOperationTest, ArgumentFaultsAndTheDocument) {
    ClassInfo* c = ClassRegistry::find("avatar.InterfaceOperation");
    // Clearing the static forces the next call to make the document. Even a text that matches no
    // row does so.
    c->setStatic("documentObj", Dynamic());
    EXPECT_TRUE(call("not a row").isNull());
    ASSERT_TRUE(InterfaceOperation::documentObj);
    Document* first = InterfaceOperation::documentObj.get();
    call("getCookie", Dynamic(arr({Dynamic("sid")})));
    // Later calls keep the same document instead of making another.
    EXPECT_EQ(InterfaceOperation::documentObj.get(), first);

    // This row reads its argument, so a null list throws, whereas an empty list further down only
    // yields null.
    EXPECT_EQ(thrownText([] { call("getCookie", Dynamic()); }), "Null Object Reference");
    EXPECT_EQ(thrownText([] { call("function(key,value){location[key] = value}", Dynamic(arr({Dynamic("nope"), Dynamic(1)}))); }),
              "Invalid field:nope");
    // A row without arguments takes a null list; a missing argument reads as null.
    EXPECT_EQ(text(call("function(){return location.hostname;}", Dynamic())), "h.example");
    EXPECT_TRUE(call("getCookie", Dynamic(arr({}))).isNull());

    // The statics keep only values of their own class.
    c->setStatic("documentObj", Dynamic(LocationAndJsFeild::getInstance()));
    // A value of another class is stored as null and does not throw.
    EXPECT_TRUE(c->getStatic("documentObj").isNull());
    c->setStatic("locationObj", Dynamic(LocationAndJsFeild::getInstance()));
    EXPECT_EQ(c->getStatic("locationObj").asObject(), LocationAndJsFeild::getInstance().get());
    c->setStatic("locationObj", Dynamic(make<Document>()));
    EXPECT_TRUE(c->getStatic("locationObj").isNull());
    EXPECT_EQ(supporttest::staticNames("avatar.InterfaceOperation"),
              (std::vector<String>{"locationObj", "documentObj", "externalInterfaceCall", "externalInterfaceAddCallback"}));
}

TEST_F(InterfaceOperationTest, OnlyGetLocationInfoStartsALookup) {
    ExternalInterfaceUtils::instance = nullptr;
    int calls = 0;
    auto cb = closure([&](const DynArgs&) { ++calls; return Dynamic(); });
    EXPECT_TRUE(InterfaceOperation::externalInterfaceAddCallback(Dynamic("getlocationinfo"), Dynamic(cb)).isNull());
    EXPECT_TRUE(InterfaceOperation::externalInterfaceAddCallback(Dynamic(), Dynamic(cb)).isNull());
    // A name that does not match must not even create the shared lookup object. The name is
    // case-sensitive, and null matches nothing.
    EXPECT_FALSE(ExternalInterfaceUtils::instance);
    EXPECT_EQ(calls, 0);
}
