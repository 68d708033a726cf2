/*
 * Implements the shared life cycle of counted objects and access to their fields and methods by
 * name. A count starts with a large bias and loses it when the first owner arrives; the release()
 * that reaches zero detaches the weak block, deletes the object and then drops the object's share
 * of that block. A per-thread list of objects under construction tells retainOrAdopt() which ones
 * make<T>() will adopt itself. By-name access asks the class table first and the open fields
 * second. Live counts and birth tracking are process-wide.
 */
#include "runtime/Object.h"
#include <cxxabi.h>
#include <pthread.h>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <typeinfo>
#include <unordered_map>
#include <vector>
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Function.h"
#include "runtime/OpenFields.h"

namespace {
std::atomic<int64_t> gLive{0};

// Birth numbers of the objects alive since tracking was turned on.
struct LiveTable {
    std::mutex lock;
    std::unordered_map<const Object*, uint64_t> born;
    // Not reset when tracking is turned off, so marks taken earlier still compare correctly with
    // later births.
    uint64_t next = 0;
};
std::atomic<bool> gTracking{false};

LiveTable& liveTable() {
    static auto* t = new LiveTable();  // never freed: objects may die after static destruction
    return *t;
}

#ifndef NDEBUG
[[noreturn]] void refuseStackObject(const Object* o) {
    std::fprintf(stderr, "a reference was made to an object on the stack (%p); make it with make<T>()\n",
                 static_cast<const void*>(o));
    std::abort();
}
#endif

String className(const Object* o) {
    // Object has virtual functions, so typeid gives the most derived type. The demangled name is
    // malloc'd and must go to free().
    const char* raw = typeid(*o).name();
    int status = 0;
    char* nice = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    String r = status == 0 && nice ? nice : raw;
    std::free(nice);
    return r;
}
}  // namespace

void WeakBlock::releaseWeak() {
    if (weakCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

namespace {
// Objects that make<T>() calls on this thread are constructing, innermost last; a null
// entry waits for its object's base to be constructed.
std::vector<const Object*>& constructing() {
    thread_local std::vector<const Object*> list;
    return list;
}
}  // namespace

Object::Object() {
    gLive.fetch_add(1, std::memory_order_relaxed);
    if (gTracking.load(std::memory_order_relaxed)) {
        LiveTable& t = liveTable();
        std::lock_guard<std::mutex> g(t.lock);
        t.born[this] = t.next++;
    }
    auto& list = constructing();
    // Only a waiting slot is filled, so objects that the new object's constructor later creates
    // with plain new do not take its place.
    if (!list.empty() && list.back() == nullptr) list.back() = this;
}

Object::~Object() {
    delete _open;
    gLive.fetch_sub(1, std::memory_order_relaxed);
    if (gTracking.load(std::memory_order_relaxed)) {
        LiveTable& t = liveTable();
        std::lock_guard<std::mutex> g(t.lock);
        t.born.erase(this);
    }
}

int64_t Object::liveCount() { return gLive.load(); }

void Object::trackLive(bool on) {
    LiveTable& t = liveTable();
    std::lock_guard<std::mutex> g(t.lock);
    gTracking.store(on);
    if (!on) t.born.clear();
}

bool Object::trackingLive() { return gTracking.load(); }

uint64_t Object::liveMark() {
    LiveTable& t = liveTable();
    std::lock_guard<std::mutex> g(t.lock);
    return t.next;
}

std::vector<std::pair<String, int>> Object::liveSince(uint64_t mark) {
    std::map<String, int> byClass;
    {
        LiveTable& t = liveTable();
        std::lock_guard<std::mutex> g(t.lock);
        for (const auto& [o, birth] : t.born)
            if (birth >= mark) ++byClass[className(o)];
    }
    std::vector<std::pair<String, int>> r(byClass.begin(), byClass.end());
    // The map already sorted by name, and a stable sort keeps that order among equal counts: A 1,
    // B 3, C 1 becomes B, A, C.
    std::stable_sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return r;
}

String Object::describeLiveSince(uint64_t mark) {
    String r;
    for (const auto& [name, n] : liveSince(mark)) {
        if (!r.empty()) r += ", ";
        r += name;
        if (n > 1) r += " x" + std::to_string(n);
    }
    return r;
}

void Object::beginConstruction() { constructing().push_back(nullptr); }
void Object::endConstruction() { constructing().pop_back(); }

void Object::retainOrAdopt() const {
    int32_t c = _refCount.load(std::memory_order_relaxed);
    if (c >= kUnowned) {
        auto& list = constructing();
        // An object that make<T>() is still constructing gets a plain retain and keeps its bias;
        // adopting it here would make adoptUnowned() subtract the bias twice.
        if (std::find(list.begin(), list.end(), this) == list.end()) {
#ifndef NDEBUG
            if (onCurrentStack(this)) refuseStackObject(this);
#endif
            // First owner of an object made with plain new: take over the bias, unless
            // another thread's owner adopted it first (then this is a plain retain).
            while (c >= kUnowned) {
                // Swaps the bias for one reference and keeps those already taken: kUnowned + 2
                // becomes 3. A failed exchange reloads c, so the loop ends once another thread has
                // removed the bias.
                if (_refCount.compare_exchange_weak(c, c - (kUnowned - 1), std::memory_order_acq_rel)) return;
            }
        }
    }
    _refCount.fetch_add(1, std::memory_order_relaxed);
}

bool Object::onCurrentStack(const void* p) {
    thread_local const char* low = nullptr;
    thread_local const char* high = nullptr;
    if (!high) {
        pthread_attr_t attr;
        void* base = nullptr;
        size_t size = 0;
        if (pthread_getattr_np(pthread_self(), &attr) == 0) {
            pthread_attr_getstack(&attr, &base, &size);
            pthread_attr_destroy(&attr);
        }
        // The reported base is the lowest address, so the stack is the range from low up to but
        // not including high. If the query fails both stay null, the answer is false and the next
        // call asks again.
        low = static_cast<const char*>(base);
        high = low + size;
        if (!high) return false;
    }
    auto* c = static_cast<const char*>(p);
    return c >= low && c < high;
}

void Object::release() const {
    // fetch_sub returns the old count, so only the thread dropping the last reference goes on; the
    // acquire half lets it see what former owners wrote before it deletes.
    if (_refCount.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    WeakBlock* b = _weak.load(std::memory_order_acquire);
    if (b) {
        // A weak lock only revives a count above zero, so once zero under the lock it stays dead.
        std::lock_guard<std::mutex> g(b->lock);
        b->object = nullptr;
    }
    // b had to be read before this delete, since _weak dies with the object. The guard above must
    // also be gone by now, because releaseWeak() may delete the block together with its mutex.
    delete this;
    if (b) b->releaseWeak();
}

WeakBlock* Object::weakBlock() const {
    WeakBlock* b = _weak.load(std::memory_order_acquire);
    if (b) return b;
    auto* nb = new WeakBlock();
    nb->object = const_cast<Object*>(this);
    // Two threads may both build a block; one is installed, and the loser's failed exchange loads
    // the winner into b. No weak count is added for the caller, who must take one to keep the
    // block.
    if (_weak.compare_exchange_strong(b, nb, std::memory_order_acq_rel)) return nb;
    delete nb;
    return b;
}

bool Object::tryRetain() const {
    int32_t c = _refCount.load(std::memory_order_relaxed);
    // A blind fetch_add could revive an object whose count has reached zero; the exchange succeeds
    // only from the positive value just checked.
    while (c > 0) {
        if (_refCount.compare_exchange_weak(c, c + 1, std::memory_order_acq_rel)) return true;
    }
    return false;
}

Object* lockWeak(WeakBlock* b) {
    // The object is freed only after release() clears b->object under this lock.
    std::lock_guard<std::mutex> g(b->lock);
    Object* o = b->object;
    if (o && o->tryRetain()) return o;
    return nullptr;
}

ClassInfo* Object::getClass() const { return staticClass(); }

ClassInfo* Object::staticClass() {
    static ClassInfo* c = [] {
        ClassInfo* info = ClassRegistry::declare("Object", nullptr);
        info->setFactory([](const DynArgs&) { return make<Object>(); });
        return info;
    }();
    return c;
}

OpenFields& Object::ensureOpenFields() {
    if (!_open) _open = new OpenFields();
    return *_open;
}

Dynamic Object::getField(const String& name) {
    if (const MemberInfo* m = getClass()->findMember(name)) {
        if (m->kind == MemberInfo::Kind::Method) return Dynamic(bindByName(this, name).get());
        return m->getter(this);
    }
    if (_open) {
        if (const Dynamic* v = _open->find(name)) return *v;
    }
    if (getClass()->isDynamic()) return Dynamic();
    throwFault((String(Fault::InvalidField) + name).c_str());
}

void Object::setField(const String& name, const Dynamic& value) {
    if (const MemberInfo* m = getClass()->findMember(name)) {
        // A declared member without a setter refuses the write even on a dynamic class, so an open
        // field never shadows it.
        if (!m->setter) throwFault((String(Fault::InvalidField) + name).c_str());
        m->setter(this, value);
        return;
    }
    if (getClass()->isDynamic()) {
        ensureOpenFields().set(name, value);
        return;
    }
    throwFault((String(Fault::InvalidField) + name).c_str());
}

Dynamic Object::callMethod(const String& name, const DynArgs& args) {
    if (const MemberInfo* m = getClass()->findMember(name)) {
        if (m->kind == MemberInfo::Kind::Method) return m->method(this, args);
        Dynamic f = m->getter(this);
        if (!f.isFunction()) throwFault(Fault::NullFunctionPointer);
        return f.call(args);
    }
    if (_open) {
        if (const Dynamic* v = _open->find(name)) {
            if (!v->isFunction()) throwFault(Fault::NullFunctionPointer);
            return v->call(args);
        }
    }
    // Unlike getField(), a missing name faults here even on a dynamic class.
    throwFault((String(Fault::InvalidField) + name).c_str());
}

bool Object::hasField(const String& name) {
    if (getClass()->findMember(name)) return true;
    return _open && _open->has(name);
}

std::vector<String> Object::fieldNames() {
    std::vector<String> r = getClass()->allFieldNames();
    if (_open) r.insert(r.end(), _open->names().begin(), _open->names().end());
    return r;
}

String Object::toString() { return getClass()->shortName(); }
