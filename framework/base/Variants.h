// Variant: a value whose type is known only at run time, as the settings
// storage and the type-information routines pass them around: unassigned
// (Empty), Null, an integer, a 64-bit integer, a floating-point number, a
// date and time, a Boolean or a text.
//
// Conversions follow the platform's rules: Empty reads as 0, false or the
// empty text; Null reads as the empty text through VarToStr, but converting
// Null to a number or a Boolean raises EVariantTypeCastError, as does a text
// that is no number. True is -1 as a number.
#pragma once

#include "SysUtils.h"

#include <cstdint>

T_EXCEPTION(EVariantError, Exception);
T_EXCEPTION(EVariantTypeCastError, EVariantError);

// The type codes VarType answers (the platform's values).
using TVariantType = uint16_t;
constexpr TVariantType varEmpty = 0x0000;
constexpr TVariantType varNull = 0x0001;
constexpr TVariantType varInteger = 0x0003;
constexpr TVariantType varDouble = 0x0005;
constexpr TVariantType varDate = 0x0007;
constexpr TVariantType varBoolean = 0x000B;
constexpr TVariantType varInt64 = 0x0014;
constexpr TVariantType varUString = 0x0102;

class Variant {
public:
    Variant() = default;  // Empty
    Variant(int32_t Value) : FType(varInteger) { FInt64 = Value; }
    Variant(int64_t Value) : FType(varInt64) { FInt64 = Value; }
    Variant(double Value) : FType(varDouble), FDouble(Value) {}
    Variant(bool Value) : FType(varBoolean) { FInt64 = Value ? 1 : 0; }
    Variant(const String& Value) : FType(varUString), FString(Value) {}
    Variant(const wchar_t* Value) : FType(varUString), FString(Value ? Value : L"") {}

    // A date and time (TDateTime is a double, so it is made by name).
    static Variant MakeDate(TDateTime Value) {
        Variant v(Value);
        v.FType = varDate;
        return v;
    }
    static Variant MakeNull() {
        Variant v;
        v.FType = varNull;
        return v;
    }

    TVariantType VarType() const { return FType; }
    bool IsEmpty() const { return FType == varEmpty; }
    bool IsNull() const { return FType == varNull; }

    // The conversions; each raises EVariantTypeCastError "Could not convert
    // variant of type (<type>) into type (<type>)" where the value does not
    // convert.
    String AsString() const;
    int32_t AsInteger() const;
    int64_t AsInt64() const;
    double AsFloat() const;
    bool AsBoolean() const;

    operator String() const { return AsString(); }
    explicit operator int32_t() const { return AsInteger(); }
    explicit operator int64_t() const { return AsInt64(); }
    explicit operator double() const { return AsFloat(); }
    explicit operator bool() const { return AsBoolean(); }

    // Equal types compare by value; an integer equals a float of the same
    // value; a text compares with another value through the other's text.
    // Empty equals only Empty, Null only Null.
    bool operator==(const Variant& Other) const;
    bool operator!=(const Variant& Other) const { return !(*this == Other); }

private:
    [[noreturn]] void CastError(const wchar_t* Target) const;
    bool IsNumeric() const { return FType == varInteger || FType == varInt64 || FType == varBoolean; }

    TVariantType FType = varEmpty;
    int64_t FInt64 = 0;
    double FDouble = 0.0;
    String FString;
};

inline Variant Null() { return Variant::MakeNull(); }
inline Variant Unassigned() { return Variant(); }

inline TVariantType VarType(const Variant& V) { return V.VarType(); }
inline bool VarIsNull(const Variant& V) { return V.IsNull(); }
inline bool VarIsEmpty(const Variant& V) { return V.IsEmpty(); }
// Empty or Null.
inline bool VarIsClear(const Variant& V) { return V.IsEmpty() || V.IsNull(); }
// The text of V; Null and Empty give the empty text.
String VarToStr(const Variant& V);
// The text of V; Null and Empty give Default.
String VarToStrDef(const Variant& V, const String& Default);
// The name of a type code ("Integer", "UnicodeString", ...), as the cast
// errors say it.
String VarTypeAsText(TVariantType Type);
