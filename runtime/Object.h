#pragma once
// Base of every object of the system: intrusive, thread-safe reference count,
// optional weak references, and reflection through the registered class table.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class ClassInfo;
class Dynamic;
class OpenFields;
using String = std::string;
using DynArgs = std::vector<Dynamic>;

// Shared between an object and its weak references; outlives the object.
struct WeakBlock {
    std::atomic<int32_t> weakCount{1};  // one for the object itself
    std::mutex lock;
    class Object* object = nullptr;
    void releaseWeak();
};

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    void retain() const { _refCount.fetch_add(1, std::memory_order_relaxed); }
    void release() const;
    // A new object carries an "unowned" bias, so that references taken inside its
    // constructor (bindMethod(this, ...), dispatching with this as target) never free it.
    // The first owner adopts it: make<T>() does, and so does the first Ref or Dynamic made
    // from the raw pointer unless that object is one a make<T>() on this thread is still
    // constructing.
    static constexpr int32_t kUnowned = 1 << 29;
    void retainOrAdopt() const;
    // Turns the bias into one reference, which the caller then holds; one atomic step.
    void adoptUnowned() const { _refCount.fetch_sub(kUnowned - 1, std::memory_order_acq_rel); }
    // Whether p lies on the calling thread's stack. Debug builds refuse to adopt an object
    // there: its owner would free memory it does not own.
    static bool onCurrentStack(const void* p);
    // make<T>() opens a slot before constructing; the first Object constructed after it on
    // this thread (the new object's own base) fills it.
    static void beginConstruction();
    static void endConstruction();
    // Takes a reference only while the count is above zero (weak locking).
    bool tryRetain() const;
    int32_t refCount() const { return _refCount.load(std::memory_order_relaxed); }
    WeakBlock* weakBlock() const;

    // Registered class of this object ("Object" for a plain base instance).
    virtual ClassInfo* getClass() const;
    static ClassInfo* staticClass();

    // ---- Reflection by name ----
    Dynamic getField(const String& name);
    void setField(const String& name, const Dynamic& value);
    Dynamic callMethod(const String& name, const DynArgs& args);
    bool hasField(const String& name);
    // Declared instance fields and properties, then open fields, in order.
    std::vector<String> fieldNames();

    // Open (dynamic) fields; only classes registered as dynamic accept new names.
    OpenFields* openFields() const { return _open; }
    OpenFields& ensureOpenFields();

    // Text form used by trace and string conversion; the class name by default.
    virtual String toString();

    // Live objects of all classes; for leak tests.
    static int64_t liveCount();
    // Live-object tracking, for the tests' leak check: while on, every new object is noted
    // with its birth number until it dies. Turning it off forgets every note.
    static void trackLive(bool on);
    static bool trackingLive();
    // The birth number the next object gets.
    static uint64_t liveMark();
    // Objects born at or after the mark and alive now, counted by their C++ class
    // ("Button", "BoundMethod"), most first.
    static std::vector<std::pair<String, int>> liveSince(uint64_t mark);
    // The same as one line: "Button x2, Timer"; empty when none.
    static String describeLiveSince(uint64_t mark);

    // What kind of dynamic value a reference to this object is.
    enum class Kind : uint8_t { Plain, Class, Function };
    Kind objectKind() const { return _kind; }

protected:
    Kind _kind = Kind::Plain;

private:
    mutable std::atomic<int32_t> _refCount{kUnowned};
    mutable std::atomic<WeakBlock*> _weak{nullptr};
    OpenFields* _open = nullptr;
};

// Declares the class-table hooks of a registered class. The description that
// RT_REGISTER_CLASS writes is a member, so it registers private members too.
template <class C>
class ClassBuilder;
#define RT_CLASS(Name)                                  \
private:                                                \
    static void rtDescribe(ClassBuilder<Name>& b);      \
                                                        \
public:                                                 \
    static ClassInfo* staticClass();                    \
    ClassInfo* getClass() const override { return staticClass(); }

// An interface lists its members once, as X(return type, name, (parameters)), and expands
// that list both into its pure virtuals and into its by-name table:
//   #define UI_FOO_MEMBERS(X) X(int, get_count, ()) X(void, run, (int times = 1))
//   class IFoo { RT_INTERFACE_MEMBERS(UI_FOO_MEMBERS) };           // the header
//   RT_REGISTER_INTERFACE_MEMBERS(IFoo, "a.b.IFoo", UI_FOO_MEMBERS);  // the .cpp
// A list may give a fourth column, the call's arguments, for lists that forwarding blocks expand.
#define RT_PURE_VIRTUAL(R, name, params, ...) virtual R name params = 0;
#define RT_MEMBER_NAME(R, name, params, ...) #name,
#define RT_INTERFACE_MEMBERS(Members)                        \
public:                                                      \
    static ClassInfo* staticClass(); /* an interface's */    \
    Members(RT_PURE_VIRTUAL)

// Owning reference.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : _p(p) { if (_p) _p->retainOrAdopt(); }
    // Takes over a reference the caller already holds.
    struct Adopt {};
    Ref(T* p, Adopt) : _p(p) {}
    Ref(const Ref& o) : _p(o._p) { if (_p) _p->retain(); }
    Ref(Ref&& o) noexcept : _p(o._p) { o._p = nullptr; }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : _p(o.get()) { if (_p) _p->retain(); }
    ~Ref() { if (_p) _p->release(); }
    Ref& operator=(const Ref& o) { Ref(o).swap(*this); return *this; }
    Ref& operator=(Ref&& o) noexcept { Ref(std::move(o)).swap(*this); return *this; }
    Ref& operator=(T* p) { Ref(p).swap(*this); return *this; }
    void swap(Ref& o) noexcept { std::swap(_p, o._p); }
    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }
    bool operator==(const Ref& o) const { return _p == o._p; }
    bool operator==(const T* p) const { return _p == p; }
    // Hands the pointer over without releasing it.
    T* leak() { T* p = _p; _p = nullptr; return p; }
private:
    T* _p = nullptr;
};

// Keeps an object alive for a scope when somebody owns it already; an object still in its
// constructor (count 0) is left alone, so that this never frees it.
class KeepAlive {
public:
    explicit KeepAlive(const Object* o) : _o(o), _held(o && o->tryRetain()) {}
    ~KeepAlive() { if (_held) _o->release(); }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;
private:
    const Object* _o;
    bool _held;
};

// Creates an object and becomes its first owner. Prefer this to Ref<T>(new T(...)).
template <class T, class... A>
Ref<T> make(A&&... a) {
    Object::beginConstruction();
    T* p;
    try {
        p = new T(std::forward<A>(a)...);
    } catch (...) {
        Object::endConstruction();
        throw;
    }
    Object::endConstruction();
    p->adoptUnowned();  // the bias becomes the one reference the result holds
    return Ref<T>(p, typename Ref<T>::Adopt{});
}

// Non-owning reference that notices when the object dies.
Object* lockWeak(WeakBlock* b);  // returns a retained object or null

template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* p) { reset(p); }
    WeakRef(const Ref<T>& p) { reset(p.get()); }
    WeakRef(const WeakRef& o) : _b(o._b) { if (_b) _b->weakCount.fetch_add(1); }
    WeakRef& operator=(const WeakRef& o) { WeakRef t(o); std::swap(_b, t._b); return *this; }
    ~WeakRef() { if (_b) _b->releaseWeak(); }
    void reset(T* p) {
        WeakBlock* nb = p ? static_cast<const Object*>(p)->weakBlock() : nullptr;
        if (nb) nb->weakCount.fetch_add(1);
        if (_b) _b->releaseWeak();
        _b = nb;
    }
    Ref<T> lock() const {
        if (!_b) return nullptr;
        Object* o = lockWeak(_b);
        if (!o) return nullptr;
        Ref<T> r(static_cast<T*>(o));
        o->release();
        return r;
    }
    bool expired() const { return !_b || lock().get() == nullptr; }
    WeakBlock* block() const { return _b; }
private:
    WeakBlock* _b = nullptr;
};
