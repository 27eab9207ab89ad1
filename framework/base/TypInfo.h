// Type information as data: type records (enumerations, sets, subranges,
// floats, strings, classes, events), the published properties and published
// methods of each class, and the routines that read and write properties by
// name. Form streaming, the stored properties of the settings storage and
// the persistence type-information routines are written on it.
//
// Declaring types
//   enum TAlign { alNone, alTop, alBottom };
//   T_ENUM_INFO(TAlign, alNone, alTop, alBottom);    // names in ordinal order
//   T_ENUM(TFontStyle, fsBold, fsItalic);             // declares the enum too
//   T_SET(TFontStyles, TFontStyle)                    // using TFontStyles = TSet<TFontStyle>
//   T_EVENT_INFO(TKeyEvent, L"Sender: TObject; var Key: Word; Shift: TShiftState")
// The records are found by argument-dependent lookup: put T_ENUM_INFO and
// T_SET_INFO in the namespace of the enumeration (for an enumeration nested
// in a class, in the class's namespace), and T_EVENT_INFO at global scope or
// in the namespace of one of the event's parameter types; an event type
// described nowhere visible gets an anonymous record. Integer aliases (TColor
// is an int32_t) get a record of their own with MakeSubrangeTypeInfo and name
// it in the property with .Type(...).
//
// Publishing a class's properties: the class is declared with
// T_PUBLISHED_CLASS(TMyButton, TButtonControl) instead of T_CLASS, and its
// .cpp holds, at global scope, the block that the class's type record runs
// the first time it is asked for:
//   T_PUBLISHED(TMyButton) {
//       P.Unit(L"MyButtons");
//       P.Prop(L"Caption", &C::GetCaption, &C::SetCaption);
//       P.Prop(L"Down", &C::GetDown, &C::SetDown).Default(false);
//       P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor()).Default(clBtnFace);
//       P.Prop(L"OnClick", &C::FOnClick);            // a field: read and written directly
//       P.Prop(L"Height").Default(22);               // an inherited property with a new default
//       P.Method(L"ButtonClick", &C::ButtonClick);   // a handler form streaming binds by name
//   }
// Inherited properties come first, then the class's own in the order
// published; a republished property keeps its inherited place. Getters and
// setters may be private when the class declares T_PUBLISHED_ACCESS; an
// overloaded getter is named with a cast to the one meant.
#pragma once

#include "System.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

T_EXCEPTION(EPropertyConvertError, Exception);

class Variant;  // Variants.h: variant properties are read and written as these

// ---------------------------------------------------------------------------
// Kinds

enum TTypeKind {
    tkUnknown, tkInteger, tkChar, tkEnumeration, tkFloat, tkString, tkSet, tkClass, tkMethod,
    tkWChar, tkLString, tkWString, tkVariant, tkArray, tkRecord, tkInterface, tkInt64,
    tkDynArray, tkUString, tkClassRef, tkPointer, tkProcedure
};
using TTypeKinds = TSet<TTypeKind>;

enum TOrdType { otSByte, otUByte, otSWord, otUWord, otSLong, otULong };
enum TFloatType { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };
enum TMethodKind {
    mkProcedure, mkFunction, mkConstructor, mkDestructor, mkClassProcedure, mkClassFunction,
    mkClassConstructor, mkClassDestructor, mkOperatorOverload, mkSafeProcedure, mkSafeFunction
};
enum TParamFlag { pfVar, pfConst, pfArray, pfAddress, pfReference, pfOut, pfResult };
using TParamFlags = TSet<TParamFlag>;
enum TIntfFlag { ifHasGuid, ifDispInterface, ifDispatch };
using TIntfFlags = TSet<TIntfFlag>;
using TIntfFlagsBase = TIntfFlags;

// Every kind; the kinds of property values (all but tkUnknown and tkMethod).
TTypeKinds tkAny();
TTypeKinds tkProperties();

// ---------------------------------------------------------------------------
// Type records

struct TTypeInfo;
struct TPropInfo;
using PTypeInfo = const TTypeInfo*;
using PPropInfo = const TPropInfo*;

// Method values: any event delegate, type-erased, with its signature.

struct TMethod {
    TMethod() = default;
    template <class Sig>
    TMethod(const Delegate<Sig>& d) : Signature(&typeid(Delegate<Sig>)), Data(d.Data()), FAssigned(static_cast<bool>(d)) {
        static_assert(sizeof(Delegate<Sig>) == sizeof FRaw && std::is_trivially_copyable_v<Delegate<Sig>>);
        std::memcpy(FRaw, &d, sizeof FRaw);
    }

    // The delegate back; EInvalidCast when it was made from another signature.
    template <class Sig>
    Delegate<Sig> As() const {
        if (!FAssigned) return Delegate<Sig>();
        if (*Signature != typeid(Delegate<Sig>)) throw EInvalidCast(L"Invalid method cast");
        Delegate<Sig> d;
        std::memcpy(static_cast<void*>(&d), FRaw, sizeof FRaw);
        return d;
    }

    explicit operator bool() const { return FAssigned; }
    bool operator==(const TMethod& o) const {
        if (!FAssigned || !o.FAssigned) return FAssigned == o.FAssigned;
        return *Signature == *o.Signature && std::memcmp(FRaw, o.FRaw, sizeof FRaw) == 0;
    }

    const std::type_info* Signature = nullptr;
    void* Data = nullptr;  // the object the method is called on

private:
    bool FAssigned = false;
    alignas(TNotifyEvent) unsigned char FRaw[sizeof(TNotifyEvent)] = {};
};

// One parameter of an event type, as written in its declaration.
struct TParamRecord {
    TParamFlags Flags;
    String ParamName;
    String TypeName;
};

// A published method of a class: form streaming binds event properties to
// these by name.
struct TPublishedMethod {
    String Name;
    const std::type_info* Signature = nullptr;  // the Delegate<...> it makes
    std::function<TMethod(TObject* Instance)> Bind;
};

// What the platform keeps in a type record's data; each kind uses its part.
struct TTypeData {
    // Ordinal kinds (tkInteger, tkChar, tkWChar, tkEnumeration, tkSet).
    TOrdType OrdType = otSLong;
    int32_t MinValue = 0;
    int32_t MaxValue = 0;
    // tkEnumeration: the base enumeration (the record itself unless this is
    // a subrange of another enumeration); names and unit only in the base.
    PTypeInfo BaseType = nullptr;
    std::vector<String> NameList;
    String EnumUnitName;
    // tkSet: the element type.
    PTypeInfo CompType = nullptr;
    // tkFloat.
    TFloatType FloatType = ftDouble;
    // tkString (short strings).
    uint8_t MaxLength = 255;
    // tkClass: the class, its parent's record, its unit, its own published
    // properties and methods (see GetPropInfos for the whole list).
    TClass ClassType = nullptr;
    PTypeInfo ParentInfo = nullptr;
    String UnitName;
    std::vector<TPropInfo*> OwnProps;
    std::vector<TPublishedMethod> Methods;
    // Number of published properties with the inherited ones.
    int PropCount() const;
    // tkMethod: kind, parameters, result type name (functions) and the
    // delegate signature that values of the type carry.
    TMethodKind MethodKind = mkProcedure;
    std::vector<TParamRecord> Params;
    String ResultType;
    const std::type_info* Signature = nullptr;
    // tkInterface.
    PTypeInfo IntfParent = nullptr;
    TIntfFlags IntfFlags;
    GUID Guid{};
    String IntfUnit;
    // tkInt64.
    int64_t MinInt64Value = 0;
    int64_t MaxInt64Value = 0;
    // tkDynArray.
    int32_t elSize = 0;
    PTypeInfo elType = nullptr;
    int32_t varType = 0;
    PTypeInfo elType2 = nullptr;
    String DynUnitName;
};

struct TTypeInfo {
    TTypeKind Kind = tkUnknown;
    String Name;  // anonymous types have a name beginning with "."
    TTypeData Data;
};

inline const TTypeData* GetTypeData(PTypeInfo TypeInfo) { return TypeInfo ? &TypeInfo->Data : nullptr; }

// A new type record that lives as long as the program; for kinds the helpers
// below do not build (records, interfaces, dynamic arrays, aliases).
TTypeInfo* NewTypeInfo(TTypeKind Kind, const String& Name);

// An enumeration from its names in ordinal order, as text "a, b, c".
PTypeInfo MakeEnumTypeInfo(const String& Name, const String& CommaNames, const String& UnitName = String());
// A named subrange or alias of an ordinal type: of Integer (TColor), of a
// character type, or of an enumeration (names stay those of the base).
PTypeInfo MakeSubrangeTypeInfo(const String& Name, PTypeInfo Base, int32_t Min, int32_t Max);
// A set of an ordinal type with 0 <= Min <= Max <= 255.
PTypeInfo MakeSetTypeInfo(const String& Name, PTypeInfo CompType);
// A named floating-point type (TDateTime is a double).
PTypeInfo MakeFloatTypeInfo(const String& Name, TFloatType FloatType);
// An event type; Params in declaration syntax ("Sender: TObject; var Key: Word").
PTypeInfo MakeEventTypeInfo(const String& Name, const String& Params, const String& ResultType,
                            const std::type_info& Signature);

// The record of a class (made on first request).
PTypeInfo ClassTypeInfo(TClass Class);

// Bytes a value of a set type occupies: from the byte of its smallest
// element to the byte of its largest (element e is bit (e - 8*(Min/8))).
int SetTypeSize(PTypeInfo SetType);

// ---------------------------------------------------------------------------
// TypeInfo<T>(): the record of a C++ type, found through TypeInfoOf overloads
// (declared here for the built-in types, by the macros for enumerations, sets
// and events, generically for classes).

PTypeInfo TypeInfoOf(bool*);
PTypeInfo TypeInfoOf(char*);
PTypeInfo TypeInfoOf(wchar_t*);
PTypeInfo TypeInfoOf(signed char*);
PTypeInfo TypeInfoOf(unsigned char*);
PTypeInfo TypeInfoOf(short*);
PTypeInfo TypeInfoOf(unsigned short*);
PTypeInfo TypeInfoOf(int*);
PTypeInfo TypeInfoOf(unsigned*);
PTypeInfo TypeInfoOf(long*);
PTypeInfo TypeInfoOf(unsigned long*);
PTypeInfo TypeInfoOf(long long*);
PTypeInfo TypeInfoOf(unsigned long long*);
PTypeInfo TypeInfoOf(float*);
PTypeInfo TypeInfoOf(double*);
PTypeInfo TypeInfoOf(long double*);
PTypeInfo TypeInfoOf(String*);
PTypeInfo TypeInfoOf(AnsiString*);
PTypeInfo TypeInfoOf(Variant*);

template <class T>
    requires std::is_base_of_v<TObject, T>
PTypeInfo TypeInfoOf(T**) {
    return ClassTypeInfo(T::StaticClass());
}

template <class T>
PTypeInfo TypeInfo() {
    return TypeInfoOf(static_cast<std::remove_cv_t<T>*>(nullptr));
}

template <class T>
concept HasTypeInfo = requires { TypeInfoOf(static_cast<T*>(nullptr)); };

// Sets and events without a declared name get an anonymous record.
template <class E>
PTypeInfo TypeInfoOf(TSet<E>*) {
    static const PTypeInfo info = MakeSetTypeInfo(L".set of " + TypeInfo<E>()->Name, TypeInfo<E>());
    return info;
}

namespace typinfo_detail {
template <class Sig>
struct DelegateSig;
template <class R, class... A>
struct DelegateSig<Delegate<R(A...)>> {
    using Sig = R(A...);
    using Result = R;
    static constexpr int Arity = sizeof...(A);
};
template <class R>
String ResultTypeName() {
    if constexpr (std::is_void_v<R>)
        return String();
    else if constexpr (HasTypeInfo<std::decay_t<R>>)
        return TypeInfo<std::decay_t<R>>()->Name;
    else
        return L"?";
}
template <class D>
PTypeInfo MakeEvent(const String& Name, const String& Params) {
    using R = typename DelegateSig<D>::Result;
    String params = Params;
    if (params.empty() && DelegateSig<D>::Arity > 0)
        for (int i = 0; i < DelegateSig<D>::Arity; ++i) params += (i ? L"; " : L"") + String(L"P") + std::to_wstring(i);
    return MakeEventTypeInfo(Name, params, ResultTypeName<R>(), typeid(D));
}
template <class E>
constexpr bool EnumListIsSequential(std::initializer_list<E> values) {
    int i = 0;
    for (E e : values)
        if (static_cast<int>(e) != i++) return false;
    return true;
}
}  // namespace typinfo_detail

template <class R, class... A>
PTypeInfo TypeInfoOf(Delegate<R(A...)>*) {
    static const PTypeInfo info = typinfo_detail::MakeEvent<Delegate<R(A...)>>(L".event", String());
    return info;
}

// Describes an existing enumeration; the names must be its values in order.
#define T_ENUM_INFO(Type_, ...)                                                                 \
    inline PTypeInfo TypeInfoOf(Type_*) {                                                       \
        static const PTypeInfo FInfo = ::MakeEnumTypeInfo(L"" #Type_, L"" #__VA_ARGS__);         \
        return FInfo;                                                                           \
    }                                                                                           \
    static_assert(::typinfo_detail::EnumListIsSequential({__VA_ARGS__}),                        \
                  "T_ENUM_INFO(" #Type_ ", ...) must list the values in ordinal order")

// Declares an enumeration and describes it.
#define T_ENUM(Type_, ...)   \
    enum Type_ { __VA_ARGS__ }; \
    T_ENUM_INFO(Type_, __VA_ARGS__)

// Describes TSet<Elem_> as the named set type Name_.
#define T_SET_INFO(Name_, Elem_)                                                            \
    inline PTypeInfo TypeInfoOf(TSet<Elem_>*) {                                             \
        static const PTypeInfo FInfo = ::MakeSetTypeInfo(L"" #Name_, ::TypeInfo<Elem_>());  \
        return FInfo;                                                                       \
    }
#define T_SET(Name_, Elem_)        \
    using Name_ = TSet<Elem_>; \
    T_SET_INFO(Name_, Elem_)

// Describes an event type (a Delegate) with its parameters in declaration
// syntax. Two event types of one signature are one C++ type: describe one
// here and name the other in its properties with .Type(...).
#define T_EVENT_INFO(Type_, Params_)                                                          \
    inline PTypeInfo TypeInfoOf(Type_*) {                                                     \
        static const PTypeInfo FInfo = ::typinfo_detail::MakeEvent<Type_>(L"" #Type_, Params_); \
        return FInfo;                                                                         \
    }

T_ENUM_INFO(TTypeKind, tkUnknown, tkInteger, tkChar, tkEnumeration, tkFloat, tkString, tkSet, tkClass, tkMethod,
            tkWChar, tkLString, tkWString, tkVariant, tkArray, tkRecord, tkInterface, tkInt64, tkDynArray,
            tkUString, tkClassRef, tkPointer, tkProcedure);
T_ENUM_INFO(TOrdType, otSByte, otUByte, otSWord, otUWord, otSLong, otULong);
T_ENUM_INFO(TFloatType, ftSingle, ftDouble, ftExtended, ftComp, ftCurr);
T_ENUM_INFO(TMethodKind, mkProcedure, mkFunction, mkConstructor, mkDestructor, mkClassProcedure,
            mkClassFunction, mkClassConstructor, mkClassDestructor, mkOperatorOverload, mkSafeProcedure,
            mkSafeFunction);
T_ENUM_INFO(TParamFlag, pfVar, pfConst, pfArray, pfAddress, pfReference, pfOut, pfResult);
T_ENUM_INFO(TIntfFlag, ifHasGuid, ifDispInterface, ifDispatch);
T_SET_INFO(TParamFlags, TParamFlag)
T_SET_INFO(TIntfFlagsBase, TIntfFlag)
T_EVENT_INFO(TNotifyEvent, L"Sender: TObject")

// ---------------------------------------------------------------------------
// Published properties

constexpr int32_t NoDefault = INT32_MIN;  // the platform's "nodefault"
constexpr int32_t NoIndex = INT32_MIN;

// How a reader or writer reaches the value.
enum TPropAccess { paNone, paField, paMethod };

struct TPropInfo {
    PTypeInfo PropType = nullptr;
    String Name;
    int32_t Index = NoIndex;
    int32_t Default = NoDefault;  // ordinals and sets only (bits for sets)
    int16_t NameIndex = 0;        // place in the class's whole property list
    TClass DeclaringClass = nullptr;
    TPropAccess Reader = paNone;
    TPropAccess Writer = paNone;
    // Stored: a constant, or a predicate of the instance when set.
    bool StoredConst = true;
    std::function<bool(TObject*)> StoredProc;

    // The accessors of the value's category; only those of the kind are set:
    // ordinals, sets (bits) and 64-bit integers as int64_t, floats as double,
    // strings as String, variants as Variant, objects as TObject*, events
    // as TMethod.
    std::function<int64_t(TObject*)> GetOrd;
    std::function<void(TObject*, int64_t)> SetOrd;
    std::function<double(TObject*)> GetFloat;
    std::function<void(TObject*, double)> SetFloat;
    std::function<String(TObject*)> GetStr;
    std::function<void(TObject*, const String&)> SetStr;
    std::function<Variant(TObject*)> GetVariant;
    std::function<void(TObject*, const Variant&)> SetVariant;
    std::function<TObject*(TObject*)> GetObj;
    std::function<void(TObject*, TObject*)> SetObj;
    std::function<TMethod(TObject*)> GetMethod;
    std::function<void(TObject*, const TMethod&)> SetMethod;

    bool HasIndex() const { return Index != NoIndex; }
    bool HasDefault() const { return Default != NoDefault; }

    // A republished inherited property: filled from the inherited one when
    // the class's list is built; only the fields flagged below are its own.
    bool Redeclared = false;
    bool OwnDefault = false;
    bool OwnStored = false;
};

// ---------------------------------------------------------------------------
// A small variant for GetPropValue/SetPropValue.

class TPropValue {
public:
    enum TKind { vkEmpty, vkInteger, vkFloat, vkString, vkBoolean };
    TPropValue() = default;
    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
    TPropValue(T v) : FKind(vkInteger), FInt(static_cast<int64_t>(v)) {}
    TPropValue(bool v) : FKind(vkBoolean), FInt(v ? 1 : 0) {}
    TPropValue(double v) : FKind(vkFloat), FFloat(v) {}
    TPropValue(const String& v) : FKind(vkString), FStr(v) {}
    TPropValue(const wchar_t* v) : FKind(vkString), FStr(v) {}

    TKind Kind() const { return FKind; }
    bool IsEmpty() const { return FKind == vkEmpty; }
    // Conversions; EConvertError for text that is not a number.
    int64_t AsInt64() const;
    double AsFloat() const;
    String AsString() const;
    bool AsBoolean() const;
    bool operator==(const TPropValue& o) const;

private:
    TKind FKind = vkEmpty;
    int64_t FInt = 0;
    double FFloat = 0;
    String FStr;
};

// ---------------------------------------------------------------------------
// Access routines. Instances are given as TObject*; names are compared
// without regard to case. The by-name routines also take a dotted path
// ("StepLHPanel.Width", "Font.Name"): each segment before the last is a
// class-typed property of the object reached so far or, when there is none,
// a component it owns. Unknown names raise EPropertyError
// "Property <name> does not exist".

// Lookup; null when absent or (with Kinds not empty) of another kind.
PPropInfo GetPropInfo(PTypeInfo TypeInfo, const String& PropName);
PPropInfo GetPropInfo(TClass Class, const String& PropName, TTypeKinds Kinds = TTypeKinds());
PPropInfo GetPropInfo(const TObject* Instance, const String& PropName, TTypeKinds Kinds = TTypeKinds());
// Like GetPropInfo, raising EPropertyError when absent.
PPropInfo FindPropInfo(const TObject* Instance, const String& PropName);

// Every published property, inherited ones first, in declaration order.
const std::vector<PPropInfo>& GetPropInfos(PTypeInfo TypeInfo);
// Properties of the given kinds, sorted by name (case-insensitive) or in order.
std::vector<PPropInfo> GetPropList(PTypeInfo TypeInfo, TTypeKinds Kinds, bool SortList = true);
std::vector<PPropInfo> GetPropList(const TObject* Instance, TTypeKinds Kinds = tkAny(), bool SortList = true);

// A dotted path resolved to the object that has the last property.
struct TPropPath {
    TObject* Instance = nullptr;
    PPropInfo PropInfo = nullptr;
};
// A step of the path that names no object property goes to a child of that
// name, of an object that has named children (a component, through the
// components it owns: Classes implements this, as the component model
// stands on type information).
class IPropPathChildren {
public:
    virtual TObject* PropPathChild(const String& Name) const = 0;

protected:
    ~IPropPathChildren() = default;
};
TPropPath ResolvePropPath(TObject* Root, const String& Path);

bool IsPublishedProp(const TObject* Instance, const String& PropName);
bool IsPublishedProp(TClass Class, const String& PropName);
bool IsStoredProp(TObject* Instance, PPropInfo PropInfo);
bool IsStoredProp(TObject* Instance, const String& PropName);
TTypeKind PropType(TObject* Instance, const String& PropName);
TTypeKind PropType(TClass Class, const String& PropName);
bool PropIsType(TObject* Instance, const String& PropName, TTypeKind TypeKind);
bool PropIsType(TClass Class, const String& PropName, TTypeKind TypeKind);

// Ordinals (integers, characters, enumerations, sets as bits, Int64).
int64_t GetOrdProp(TObject* Instance, PPropInfo PropInfo);
int64_t GetOrdProp(TObject* Instance, const String& PropName);
void SetOrdProp(TObject* Instance, PPropInfo PropInfo, int64_t Value);
void SetOrdProp(TObject* Instance, const String& PropName, int64_t Value);
int64_t GetInt64Prop(TObject* Instance, PPropInfo PropInfo);
int64_t GetInt64Prop(TObject* Instance, const String& PropName);
void SetInt64Prop(TObject* Instance, PPropInfo PropInfo, int64_t Value);
void SetInt64Prop(TObject* Instance, const String& PropName, int64_t Value);

// Enumerations by name; an unknown name raises EPropertyConvertError
// "Invalid property element: <name>".
String GetEnumProp(TObject* Instance, PPropInfo PropInfo);
String GetEnumProp(TObject* Instance, const String& PropName);
void SetEnumProp(TObject* Instance, PPropInfo PropInfo, const String& Value);
void SetEnumProp(TObject* Instance, const String& PropName, const String& Value);

// Sets as text "a,b" ("[a,b]" with brackets); reading accepts either.
String GetSetProp(TObject* Instance, PPropInfo PropInfo, bool Brackets = false);
String GetSetProp(TObject* Instance, const String& PropName, bool Brackets = false);
void SetSetProp(TObject* Instance, PPropInfo PropInfo, const String& Value);
void SetSetProp(TObject* Instance, const String& PropName, const String& Value);

String GetStrProp(TObject* Instance, PPropInfo PropInfo);
String GetStrProp(TObject* Instance, const String& PropName);
void SetStrProp(TObject* Instance, PPropInfo PropInfo, const String& Value);
void SetStrProp(TObject* Instance, const String& PropName, const String& Value);

Variant GetVariantProp(TObject* Instance, PPropInfo PropInfo);
Variant GetVariantProp(TObject* Instance, const String& PropName);
void SetVariantProp(TObject* Instance, PPropInfo PropInfo, const Variant& Value);
void SetVariantProp(TObject* Instance, const String& PropName, const Variant& Value);

double GetFloatProp(TObject* Instance, PPropInfo PropInfo);
double GetFloatProp(TObject* Instance, const String& PropName);
void SetFloatProp(TObject* Instance, PPropInfo PropInfo, double Value);
void SetFloatProp(TObject* Instance, const String& PropName, double Value);

// Objects; a value of a class the property cannot hold raises EPropertyError
// "Invalid property value".
TObject* GetObjectProp(TObject* Instance, PPropInfo PropInfo, TClass MinClass = nullptr);
TObject* GetObjectProp(TObject* Instance, const String& PropName, TClass MinClass = nullptr);
void SetObjectProp(TObject* Instance, PPropInfo PropInfo, TObject* Value);
void SetObjectProp(TObject* Instance, const String& PropName, TObject* Value);
TClass GetObjectPropClass(PPropInfo PropInfo);

// Events; a method of another signature raises EPropertyError "Invalid property value".
TMethod GetMethodProp(TObject* Instance, PPropInfo PropInfo);
TMethod GetMethodProp(TObject* Instance, const String& PropName);
void SetMethodProp(TObject* Instance, PPropInfo PropInfo, const TMethod& Value);
void SetMethodProp(TObject* Instance, const String& PropName, const TMethod& Value);

// Any value kind through TPropValue: enumerations come as names (Booleans as
// booleans) and sets as text when PreferStrings. Objects and events raise
// EPropertyError "Invalid property type: <type name>".
TPropValue GetPropValue(TObject* Instance, const String& PropName, bool PreferStrings = true);
void SetPropValue(TObject* Instance, const String& PropName, const TPropValue& Value);

// Enumeration names: GetEnumName gives "" outside the type's base range, the
// decimal number for integer kinds; GetEnumValue is case-insensitive, -1 when
// absent.
String GetEnumName(PTypeInfo TypeInfo, int Value);
int GetEnumValue(PTypeInfo TypeInfo, const String& Name);

// Set text of a set type's value (bits as GetOrdProp gives them).
String SetToString(PTypeInfo SetType, int64_t Value, bool Brackets = false);
String SetToString(PPropInfo PropInfo, int64_t Value, bool Brackets = false);
int64_t StringToSet(PTypeInfo SetType, const String& Value);
int64_t StringToSet(PPropInfo PropInfo, const String& Value);

// ---------------------------------------------------------------------------
// Published methods and event binding

// The published method of Class (or an ancestor) with that name, or null.
const TPublishedMethod* FindPublishedMethod(TClass Class, const String& Name);
// Target's published method as a method value (null when it has none).
TMethod MethodByName(TObject* Target, const String& Name);
// The name of Target's published method that Method calls on Target, or "".
String MethodName(TObject* Target, const TMethod& Method);
// Sets the event property (a name or dotted path on Instance) to Target's
// published method HandlerName. EPropertyError when the property is not an
// event, the handler does not exist, or its parameters differ from the
// event's.
void BindEvent(TObject* Instance, const String& PropName, TObject* Target, const String& HandlerName);

// ---------------------------------------------------------------------------
// The registration DSL (see the top of this file).

template <class T>
struct TPublished;

// Lets T_PUBLISHED reach private getters, setters and handlers.
#define T_PUBLISHED_ACCESS \
    template <class>       \
    friend struct ::TPublished;

namespace typinfo_detail {

void AddOwnProp(PTypeInfo ClassInfo, TPropInfo* Prop);
void AddMethod(PTypeInfo ClassInfo, TPublishedMethod Method);
void SetUnit(PTypeInfo ClassInfo, const String& Unit);
[[noreturn]] void WrongInstance(const TPropInfo* Prop, TObject* Instance);
[[noreturn]] void InvalidValue();

template <class C>
C* Cast(const TPropInfo* prop, TObject* obj) {
    C* c = dynamic_cast<C*>(obj);
    if (!c) WrongInstance(prop, obj);
    return c;
}

// Reader/writer forms: member function, const member function, field, with
// an optional leading index argument.
template <class G>
struct Getter;
template <class K, class V>
struct Getter<V (K::*)() const> {
    using Value = std::decay_t<V>;
    static constexpr TPropAccess Access = paMethod;
    static constexpr bool Indexed = false;
};
template <class K, class V>
struct Getter<V (K::*)() const noexcept> : Getter<V (K::*)() const> {};
template <class K, class V>
struct Getter<V (K::*)()> : Getter<V (K::*)() const> {};
template <class K, class V>
struct Getter<V (K::*)() noexcept> : Getter<V (K::*)() const> {};
template <class K, class V>
struct Getter<V (K::*)(int) const> {
    using Value = std::decay_t<V>;
    static constexpr TPropAccess Access = paMethod;
    static constexpr bool Indexed = true;
};
template <class K, class V>
struct Getter<V (K::*)(int)> : Getter<V (K::*)(int) const> {};
template <class K, class V>
    requires(!std::is_function_v<V>)
struct Getter<V K::*> {
    using Value = V;
    static constexpr TPropAccess Access = paField;
    static constexpr bool Indexed = false;
};

template <class C, class V, class G>
V Read(C* c, G g, int32_t index) {
    if constexpr (std::is_member_function_pointer_v<G>) {
        if constexpr (Getter<G>::Indexed)
            return (c->*g)(index);
        else
            return (c->*g)();
    } else {
        return c->*g;
    }
}

template <class C, class V, class S>
void Write(C* c, S s, int32_t index, const V& v) {
    if constexpr (std::is_member_function_pointer_v<S>) {
        if constexpr (requires { (c->*s)(index, v); })
            (c->*s)(index, v);
        else
            (c->*s)(v);
    } else {
        c->*s = v;
    }
}

template <class V>
constexpr bool IsSet = false;
template <class E>
constexpr bool IsSet<TSet<E>> = true;
template <class V>
constexpr bool IsDelegate = false;
template <class Sig>
constexpr bool IsDelegate<Delegate<Sig>> = true;

template <class V>
constexpr bool IsOrdinal = (std::is_integral_v<V> || std::is_enum_v<V> || IsSet<V>);
template <class V>
constexpr bool IsObject = std::is_pointer_v<V> && std::is_base_of_v<TObject, std::remove_pointer_t<V>>;

int64_t SetToBits(PTypeInfo setType, const uint8_t* bytes32);
void BitsToSet(PTypeInfo setType, int64_t bits, uint8_t* bytes32);

template <class V>
int64_t ToOrd(PTypeInfo type, const V& v) {
    if constexpr (IsSet<V>) {
        uint8_t bytes[32];
        v.ToBytes(bytes, 32);
        return SetToBits(type, bytes);
    } else {
        return static_cast<int64_t>(v);
    }
}
template <class V>
V FromOrd(PTypeInfo type, int64_t n) {
    if constexpr (IsSet<V>) {
        uint8_t bytes[32];
        BitsToSet(type, n, bytes);
        return V::FromBytes(bytes, 32);
    } else if constexpr (std::is_same_v<V, bool>) {
        return n != 0;
    } else {
        return static_cast<V>(n);
    }
}

template <class C, class V, class G, class S>
void Bind(TPropInfo* p, G g, S s) {
    constexpr bool readable = !std::is_null_pointer_v<G>;
    constexpr bool writable = !std::is_null_pointer_v<S>;
    static_assert(readable, "a published property needs a reader");
    const int32_t index = p->Index;
    if constexpr (IsOrdinal<V>) {
        p->GetOrd = [p, g, index](TObject* o) { return ToOrd<V>(p->PropType, Read<C, V>(Cast<C>(p, o), g, index)); };
        if constexpr (writable)
            p->SetOrd = [p, s, index](TObject* o, int64_t n) {
                Write<C, V>(Cast<C>(p, o), s, index, FromOrd<V>(p->PropType, n));
            };
    } else if constexpr (std::is_floating_point_v<V>) {
        p->GetFloat = [p, g, index](TObject* o) { return static_cast<double>(Read<C, V>(Cast<C>(p, o), g, index)); };
        if constexpr (writable)
            p->SetFloat = [p, s, index](TObject* o, double d) { Write<C, V>(Cast<C>(p, o), s, index, static_cast<V>(d)); };
    } else if constexpr (std::is_same_v<V, String>) {
        p->GetStr = [p, g, index](TObject* o) { return Read<C, V>(Cast<C>(p, o), g, index); };
        if constexpr (writable)
            p->SetStr = [p, s, index](TObject* o, const String& v) { Write<C, V>(Cast<C>(p, o), s, index, v); };
    } else if constexpr (std::is_same_v<V, AnsiString>) {
        p->GetStr = [p, g, index](TObject* o) { return AnsiToString(Read<C, V>(Cast<C>(p, o), g, index)); };
        if constexpr (writable)
            p->SetStr = [p, s, index](TObject* o, const String& v) { Write<C, V>(Cast<C>(p, o), s, index, StringToAnsi(v)); };
    } else if constexpr (std::is_same_v<V, Variant>) {
        p->GetVariant = [p, g, index](TObject* o) { return Read<C, V>(Cast<C>(p, o), g, index); };
        if constexpr (writable)
            p->SetVariant = [p, s, index](TObject* o, const Variant& v) { Write<C, V>(Cast<C>(p, o), s, index, v); };
    } else if constexpr (IsObject<V>) {
        p->GetObj = [p, g, index](TObject* o) -> TObject* { return Read<C, V>(Cast<C>(p, o), g, index); };
        if constexpr (writable)
            p->SetObj = [p, s, index](TObject* o, TObject* v) {
                V typed = nullptr;
                if (v) {
                    typed = dynamic_cast<V>(v);
                    if (!typed) InvalidValue();
                }
                Write<C, V>(Cast<C>(p, o), s, index, typed);
            };
    } else if constexpr (IsDelegate<V>) {
        p->GetMethod = [p, g, index](TObject* o) { return TMethod(Read<C, V>(Cast<C>(p, o), g, index)); };
        if constexpr (writable)
            p->SetMethod = [p, s, index](TObject* o, const TMethod& m) {
                if (m && *m.Signature != typeid(V)) InvalidValue();
                Write<C, V>(Cast<C>(p, o), s, index, m.template As<typename DelegateSig<V>::Sig>());
            };
    } else {
        static_assert(IsOrdinal<V>, "this value type cannot be published");
    }
}

}  // namespace typinfo_detail

// Options of one published property, chained after TPublisher::Prop.
class TPropBuilder {
public:
    explicit TPropBuilder(TPropInfo* p) : FP(p) {}
    // The default of an ordinal or set property (not for strings or floats).
    template <class V>
    TPropBuilder& Default(const V& v) {
        using T = std::decay_t<V>;
        static_assert(typinfo_detail::IsOrdinal<T>, "only ordinal and set properties have a default");
        CheckDefaultAllowed();
        FP->Default = static_cast<int32_t>(typinfo_detail::ToOrd<T>(FP->PropType ? FP->PropType : TypeInfoForDefault<T>(), v));
        FP->OwnDefault = true;
        return *this;
    }
    TPropBuilder& NoDefault() {
        FP->Default = ::NoDefault;
        FP->OwnDefault = true;
        return *this;
    }
    TPropBuilder& Stored(bool value) {
        FP->StoredConst = value;
        FP->StoredProc = nullptr;
        FP->OwnStored = true;
        return *this;
    }
    template <class K>
    TPropBuilder& Stored(bool (K::*pred)() const) {
        TPropInfo* p = FP;
        FP->StoredProc = [p, pred](TObject* o) { return (typinfo_detail::Cast<K>(p, o)->*pred)(); };
        FP->OwnStored = true;
        return *this;
    }
    // The record to describe the value with, where the C++ type says too
    // little (TColor is an int32_t, TDateTime a double).
    TPropBuilder& Type(PTypeInfo type);
    PTypeInfo PropType() const { return FP->PropType; }

private:
    template <class T>
    static PTypeInfo TypeInfoForDefault() {
        if constexpr (HasTypeInfo<T>)
            return TypeInfo<T>();
        else
            return nullptr;
    }
    void CheckDefaultAllowed() const;
    TPropInfo* FP;
};

template <class C>
class TPublisher {
public:
    explicit TPublisher(PTypeInfo info) : FInfo(info) {}

    // A property with reader and (optional: nullptr) writer.
    template <class G, class S>
    TPropBuilder Prop(const wchar_t* Name, G Reader, S Writer) {
        return Add(Name, NoIndex, Reader, Writer);
    }
    // A field alone is read and written directly; a reader alone is read-only.
    template <class G>
    TPropBuilder Prop(const wchar_t* Name, G Reader) {
        if constexpr (std::is_member_function_pointer_v<G>)
            return Add(Name, NoIndex, Reader, nullptr);
        else
            return Add(Name, NoIndex, Reader, Reader);
    }
    // An indexed property: the reader and writer take the index first.
    template <class G, class S>
    TPropBuilder Prop(const wchar_t* Name, int32_t Index, G Reader, S Writer) {
        return Add(Name, Index, Reader, Writer);
    }
    // Republishes an inherited property to change its default or stored.
    TPropBuilder Prop(const wchar_t* Name) {
        auto* p = new TPropInfo;
        p->Name = Name;
        p->DeclaringClass = C::StaticClass();
        p->Redeclared = true;
        typinfo_detail::AddOwnProp(FInfo, p);
        return TPropBuilder(p);
    }

    // A handler that form streaming may bind to events by name.
    template <class K, class R, class... A>
    void Method(const wchar_t* Name, R (K::*M)(A...)) {
        using D = Delegate<R(A...)>;
        TPublishedMethod m;
        m.Name = Name;
        m.Signature = &typeid(D);
        m.Bind = [M](TObject* o) -> TMethod {
            C* c = dynamic_cast<C*>(o);
            if (!c) return TMethod();
            return TMethod(D(c, M));
        };
        typinfo_detail::AddMethod(FInfo, std::move(m));
    }

    void Unit(const wchar_t* Name) { typinfo_detail::SetUnit(FInfo, Name); }

private:
    template <class G, class S>
    TPropBuilder Add(const wchar_t* Name, int32_t Index, G Reader, S Writer) {
        using V = typename typinfo_detail::Getter<G>::Value;
        static_assert(HasTypeInfo<V>, "describe the value type first (T_ENUM_INFO, T_SET_INFO, T_EVENT_INFO)");
        auto* p = new TPropInfo;
        p->Name = Name;
        p->Index = Index;
        p->DeclaringClass = C::StaticClass();
        p->PropType = TypeInfo<V>();
        p->Reader = typinfo_detail::Getter<G>::Access;
        if constexpr (std::is_null_pointer_v<S>)
            p->Writer = paNone;
        else if constexpr (std::is_member_function_pointer_v<S>)
            p->Writer = paMethod;
        else
            p->Writer = paField;
        typinfo_detail::Bind<C, V>(p, Reader, Writer);
        typinfo_detail::AddOwnProp(FInfo, p);
        return TPropBuilder(p);
    }

    PTypeInfo FInfo;
};

template <class C>
void RunPublished(TTypeInfo* Record, void (*Run)(TPublisher<C>&)) {
    static_assert(std::is_same_v<decltype(&C::ClassType), TClass (C::*)() const>,
                  "a class with published properties declares T_PUBLISHED_CLASS");
    TPublisher<C> publisher(Record);
    Run(publisher);
}

// Publishes Class_'s properties and methods; the block that follows fills
// P (a TPublisher<Class_>), and C names the class. Use at global scope in
// the class's .cpp, for a class declared with T_PUBLISHED_CLASS. Nothing
// runs at start-up: the block runs the first time the class's type record
// is asked for.
#define T_PUBLISHED(Class_)                                                           \
    template <>                                                                       \
    struct TPublished<Class_> {                                                       \
        using C = Class_;                                                             \
        static void Run(TPublisher<Class_>& P);                                       \
    };                                                                                \
    void Class_::PublishProperties(TTypeInfo* Record) {                               \
        ::RunPublished<Class_>(Record, &TPublished<Class_>::Run);                     \
    }                                                                                 \
    void TPublished<Class_>::Run([[maybe_unused]] TPublisher<Class_>& P)
