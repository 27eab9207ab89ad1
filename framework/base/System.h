// The framework's base: text types, the object root with class information,
// the exception classes, method delegates for events, and small sets.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>

// ---------------------------------------------------------------------------
// Text

// 16-bit text of the windows, the component library and the ini access.
using String = std::wstring;
// 8-bit text in the ANSI code page: the script model and the wire protocol.
using AnsiString = std::string;

// Conversions through the ANSI code page (CP_ACP).
String AnsiToString(const AnsiString& s);
AnsiString StringToAnsi(const String& s);

// ---------------------------------------------------------------------------
// Object root and class information

class TObject;
class TComponent;

struct TTypeInfo;

// What the framework knows of a class at run time: its name, its parent, how
// form streaming makes one, and (filled by the type information registry) its
// published properties.
struct TClassInfo {
    const wchar_t* Name;
    TClassInfo* Parent;
    // Fills the class's own published properties into its type record; run
    // by the type information registry the first time the record is asked
    // for, so no table is built before it is needed.
    void (*Publish)(TTypeInfo* Record) = nullptr;
    // Set by RegisterClass: makes an instance for form streaming.
    TObject* (*Factory)(TComponent* owner) = nullptr;
    // Owned by the type information registry: the class's published properties.
    void* TypeData = nullptr;

    TClassInfo(const wchar_t* name, TClassInfo* parent, void (*publish)(TTypeInfo*) = nullptr)
        : Name(name), Parent(parent), Publish(publish) {}
    bool InheritsFrom(const TClassInfo* other) const;
};
using TClass = TClassInfo*;

// The published-property registrar of each class (TypInfo.h); a friend of
// every class, so published accessors may stay private.
template <class>
struct TPublished;

// Declares a class's run-time class information. Place it first in the class
// body: T_CLASS(TTimer, TComponent). It leaves the access at private.
#define T_CLASS(ClassName_, Parent_) T_CLASS_INFO(ClassName_, Parent_, nullptr)

// The same for a class that publishes properties or methods of its own: its
// .cpp then holds the T_PUBLISHED(ClassName_) block (TypInfo.h), which the
// class's record runs on first use. A class declared with one macro and
// published (or not) with the other fails to build.
#define T_PUBLISHED_CLASS(ClassName_, Parent_)                                   \
    T_CLASS_INFO(ClassName_, Parent_, &ClassName_::PublishProperties)            \
    static void PublishProperties(TTypeInfo* Record);

#define T_CLASS_INFO(ClassName_, Parent_, Publish_)                              \
public:                                                                          \
    static TClass StaticClass() {                                                \
        static TClassInfo FInfo(L"" #ClassName_, Parent_::StaticClass(), Publish_); \
        return &FInfo;                                                           \
    }                                                                            \
    TClass ClassType() const override { return StaticClass(); }                  \
    template <class>                                                             \
    friend struct ::TPublished;                                                  \
                                                                                 \
private:

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    static TClass StaticClass();
    virtual TClass ClassType() const { return StaticClass(); }
    String ClassName() const { return ClassType()->Name; }
    bool InheritsFrom(TClass cls) const { return ClassType()->InheritsFrom(cls); }
    template <class T>
    bool Is() const { return dynamic_cast<const T*>(this) != nullptr; }

    // Run by Create/Free (below) after the whole object is built and before it
    // is torn down: the place for work that must reach derived overrides.
    virtual void AfterConstruction() {}
    virtual void BeforeDestruction() {}
};

// Makes an object and runs its AfterConstruction, as the platform does for
// every constructor call.
// The lifetime rule: a component made with an owner (Create<T>(owner)) is
// kept by a pointer only in that owner, or in a component that watches it
// (SetWatched): one held by another object unwatched is read after free or
// freed twice once its owner goes or it moves to another parent.
template <class T, class... Args>
T* Create(Args&&... args) {
    T* obj = new T(std::forward<Args>(args)...);
    obj->AfterConstruction();
    return obj;
}

// A class reference of a family of classes: the class it names and its
// virtual constructor, which makes an instance of exactly that class (not of
// the family's base) and runs its AfterConstruction. Code that is handed
// only the reference can make and recognise instances of the class.
template <class TBase, class... TArgs>
struct TClassRefInfo {
    TClass Class;
    TBase* (*Make)(TArgs...);
};
template <class TBase, class... TArgs>
using TClassRef = const TClassRefInfo<TBase, TArgs...>*;

// The reference to T within the family of TBase whose constructors take TArgs.
template <class TBase, class T, class... TArgs>
TClassRef<TBase, TArgs...> ClassRefOf() {
    static_assert(std::is_base_of_v<TBase, T>);
    static const TClassRefInfo<TBase, TArgs...> info{
        T::StaticClass(), [](TArgs... args) -> TBase* { return Create<T>(std::forward<TArgs>(args)...); }};
    return &info;
}

// Frees an object (null is allowed) after its BeforeDestruction.
inline void Free(TObject* obj) {
    if (!obj) return;
    obj->BeforeDestruction();
    delete obj;
}

// Frees the object and clears the reference.
template <class T>
void FreeAndNil(T*& obj) {
    T* tmp = obj;
    obj = nullptr;
    Free(tmp);
}

// ---------------------------------------------------------------------------
// Exceptions (declared before TPersistent, whose Assign raises one)

struct TVarRec;  // a Format argument (SysUtils.h)

class Exception : public std::exception {
public:
    explicit Exception(const String& msg) : Message(msg), FAnsi(StringToAnsi(msg)) {}
    // The message made by Format(Fmt, Args); include SysUtils.h to pass the
    // arguments. A format that does not fit its arguments raises
    // EConvertError instead.
    Exception(const String& Fmt, std::initializer_list<TVarRec> Args);
    virtual ~Exception() = default;
    virtual const wchar_t* ClassName() const { return L"Exception"; }
    const char* what() const noexcept override { return FAnsi.c_str(); }
    void SetMessage(const String& msg) { Message = msg; FAnsi = StringToAnsi(msg); }

    String Message;

private:
    AnsiString FAnsi;
};

#define T_EXCEPTION(Name_, Base_)                                        \
    class Name_ : public Base_ {                                         \
    public:                                                              \
        using Base_::Base_;                                              \
        const wchar_t* ClassName() const override { return L"" #Name_; } \
    }

T_EXCEPTION(EAbort, Exception);
T_EXCEPTION(EConvertError, Exception);
T_EXCEPTION(EInvalidCast, Exception);
T_EXCEPTION(EListError, Exception);
T_EXCEPTION(EStringListError, Exception);
T_EXCEPTION(EComponentError, Exception);
T_EXCEPTION(EResNotFound, Exception);
T_EXCEPTION(EOutOfMemory, Exception);
// The system refused a window, a timer, a device context or a GDI object.
T_EXCEPTION(EOutOfResources, EOutOfMemory);
T_EXCEPTION(EInvalidOperation, Exception);
T_EXCEPTION(EInvalidPointer, Exception);
T_EXCEPTION(EOSError, Exception);
T_EXCEPTION(EThread, Exception);
T_EXCEPTION(EStreamError, Exception);
T_EXCEPTION(EFCreateError, EStreamError);
T_EXCEPTION(EFOpenError, EStreamError);
T_EXCEPTION(EReadError, EStreamError);
T_EXCEPTION(EWriteError, EStreamError);
T_EXCEPTION(EIniFileException, Exception);
T_EXCEPTION(ERegistryException, Exception);
T_EXCEPTION(ESocketError, Exception);
T_EXCEPTION(EPropertyError, Exception);
T_EXCEPTION(EClassNotFound, Exception);

// The system's text for the last Win32 error (FormatMessage), trimmed.
String SysErrorMessage(DWORD error);

// ---------------------------------------------------------------------------
// Persistent objects: copyable through Assign, with a name path for messages
// and custom properties for form streaming.

class TFiler;

class TPersistent : public TObject {
    T_CLASS(TPersistent, TObject)
public:
    // Copies Source into this object. A class that cannot take Source asks
    // Source to assign itself (AssignTo); when neither can, EConvertError
    // "Cannot assign a <source class> to a <this class>".
    virtual void Assign(TPersistent* Source);
    virtual String GetNamePath() const;
    // Custom (non-published) properties written and read by form streaming.
    virtual void DefineProperties(TFiler* /*Filer*/) {}

protected:
    virtual void AssignTo(TPersistent* Dest);
    // The object that owns this one in the platform's sense (a collection
    // owns its items, a component its sub-objects); null when none.
    virtual TPersistent* GetOwner() const { return nullptr; }

private:
    void AssignError(TPersistent* Source);
};

// ---------------------------------------------------------------------------
// Scope guards: cleanup that runs when a block is left, by its end, a return
// or an exception. The framework frees what a block holds this way, not with
// catch (...) blocks that only clean up and rethrow.
//
//   HDC dc = GetWindowDC(wnd);
//   TScopeExit release([&] { ReleaseDC(wnd, dc); });
//
// A cleanup may throw (EndUpdate runs change events): on a normal exit its
// exception goes on as any other; while an exception is already on its way
// the cleanup's own is dropped, so the first one (the cause) arrives.

template <class F>
class TScopeExit {
public:
    explicit TScopeExit(F Action) : FAction(std::move(Action)), FUncaught(std::uncaught_exceptions()) {}
    ~TScopeExit() noexcept(false) {
        if (!FActive) return;
        if (std::uncaught_exceptions() == FUncaught) {
            FAction();
            return;
        }
        try {
            FAction();
        } catch (...) {
            // The exception already unwinding says what went wrong.
        }
    }
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;
    // Keeps what the block made: the action does not run.
    void Release() { FActive = false; }

private:
    F FAction;
    int FUncaught;
    bool FActive = true;
};

// A test seam's stand-in: sets the seam (through its getter and setter) to
// Value for the stand-in's lifetime and puts the earlier value back, so
// stand-ins nest and a failing test leaves the program's case behind.
//
//   using TLookCacheStandIn = TStandIn<bool, LookCacheEnabled, SetLookCacheEnabled>;
template <class T, T (*Get)(), void (*Set)(T)>
class TStandIn {
public:
    explicit TStandIn(T Value) : FOld(Get()) { Set(Value); }
    ~TStandIn() { Set(FOld); }
    TStandIn(const TStandIn&) = delete;
    TStandIn& operator=(const TStandIn&) = delete;

private:
    T FOld;
};

// BeginUpdate now and EndUpdate when the block is left, however it is left
// (an update batch of a string list, a collection, a storage):
//
//   auto update = UpdateScope(List);
template <class T>
auto UpdateScope(T* Object) {
    Object->BeginUpdate();
    return TScopeExit([Object] { Object->EndUpdate(); });
}

// ---------------------------------------------------------------------------
// Delegates: an object plus one of its member functions, the type of every
// event. Null by default, comparable (same object and same member function),
// callable with the event's arguments; reference parameters model `var`.

template <class Sig>
class Delegate;

template <class R, class... A>
class Delegate<R(A...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    template <class C, class M>
    Delegate(C* obj, R (M::*method)(A...)) {
        static_assert(std::is_base_of_v<M, C>, "method must belong to the object's class");
        Bind(static_cast<M*>(obj), method);
    }

    explicit operator bool() const { return FInvoke != nullptr; }
    bool operator==(const Delegate& other) const {
        return FInvoke == other.FInvoke && FObj == other.FObj &&
               std::memcmp(FMethod, other.FMethod, sizeof FMethod) == 0;
    }
    bool operator==(std::nullptr_t) const { return FInvoke == nullptr; }

    R operator()(A... args) const { return FInvoke(FObj, FMethod, std::forward<A>(args)...); }

    // The object the delegate calls (the platform's TMethod.Data).
    void* Data() const { return FObj; }
    void Clear() { *this = Delegate(); }

private:
    using Invoke = R (*)(void*, const unsigned char*, A...);

    template <class M>
    void Bind(M* obj, R (M::*method)(A...)) {
        using Pm = R (M::*)(A...);
        static_assert(sizeof(Pm) <= sizeof FMethod, "member pointer too large");
        FObj = obj;
        std::memcpy(FMethod, &method, sizeof(Pm));
        FInvoke = [](void* o, const unsigned char* m, A... args) -> R {
            Pm pm;
            std::memcpy(&pm, m, sizeof(Pm));
            return (static_cast<M*>(o)->*pm)(std::forward<A>(args)...);
        };
    }

    void* FObj = nullptr;
    unsigned char FMethod[16] = {};
    Invoke FInvoke = nullptr;
};

template <class Sig>
bool Assigned(const Delegate<Sig>& d) { return static_cast<bool>(d); }
template <class T>
bool Assigned(const T* p) { return p != nullptr; }

// Binds obj->method as a delegate: MakeEvent(this, &TForm1::Button1Click).
template <class C, class M, class R, class... A>
Delegate<R(A...)> MakeEvent(C* obj, R (M::*method)(A...)) {
    return Delegate<R(A...)>(obj, method);
}

using TNotifyEvent = Delegate<void(TObject* Sender)>;

// ---------------------------------------------------------------------------
// Sets of an enumeration with ordinals 0..255.

template <class E>
class TSet {
public:
    constexpr TSet() = default;
    // constexpr, so that sets named at namespace scope are plain constants.
    constexpr TSet(std::initializer_list<E> items) {
        for (E e : items) Include(e);
    }

    constexpr TSet& Include(E e) {
        FBits[Ord(e) >> 5] |= 1u << (Ord(e) & 31);
        return *this;
    }
    TSet& Exclude(E e) {
        FBits[Ord(e) >> 5] &= ~(1u << (Ord(e) & 31));
        return *this;
    }
    bool Contains(E e) const { return (FBits[Ord(e) >> 5] >> (Ord(e) & 31)) & 1u; }
    bool Empty() const {
        for (uint32_t w : FBits)
            if (w) return false;
        return true;
    }
    void Clear() { *this = TSet(); }

    TSet& operator<<(E e) { return Include(e); }
    TSet& operator>>(E e) { return Exclude(e); }
    TSet operator+(const TSet& o) const { TSet r; for (int i = 0; i < 8; ++i) r.FBits[i] = FBits[i] | o.FBits[i]; return r; }
    TSet operator-(const TSet& o) const { TSet r; for (int i = 0; i < 8; ++i) r.FBits[i] = FBits[i] & ~o.FBits[i]; return r; }
    TSet operator*(const TSet& o) const { TSet r; for (int i = 0; i < 8; ++i) r.FBits[i] = FBits[i] & o.FBits[i]; return r; }
    TSet& operator+=(const TSet& o) { return *this = *this + o; }
    TSet& operator-=(const TSet& o) { return *this = *this - o; }
    TSet& operator*=(const TSet& o) { return *this = *this * o; }
    bool operator==(const TSet& o) const { return std::memcmp(FBits, o.FBits, sizeof FBits) == 0; }
    // Subset test (the platform's <=).
    bool operator<=(const TSet& o) const { return (*this - o).Empty(); }

    // Bit layout of the platform: element n is bit (n mod 8) of byte (n div 8).
    void ToBytes(uint8_t* out, int size) const {
        for (int i = 0; i < size; ++i) out[i] = static_cast<uint8_t>(FBits[i >> 2] >> ((i & 3) * 8));
    }
    static TSet FromBytes(const uint8_t* in, int size) {
        TSet r;
        for (int i = 0; i < size && i < 32; ++i) r.FBits[i >> 2] |= uint32_t(in[i]) << ((i & 3) * 8);
        return r;
    }
    uint32_t ToInt() const { return FBits[0]; }
    static TSet FromInt(uint32_t v) { TSet r; r.FBits[0] = v; return r; }

private:
    static constexpr unsigned Ord(E e) { return static_cast<unsigned>(e) & 255u; }
    uint32_t FBits[8] = {};
};
