#include "Variants.h"

#include <cmath>
#include <limits>

String VarTypeAsText(TVariantType Type) {
    switch (Type) {
    case varEmpty: return L"Empty";
    case varNull: return L"Null";
    case varInteger: return L"Integer";
    case varDouble: return L"Double";
    case varDate: return L"Date";
    case varBoolean: return L"Boolean";
    case varInt64: return L"Int64";
    case varUString: return L"UnicodeString";
    default: return L"Unknown";
    }
}

void Variant::CastError(const wchar_t* Target) const {
    throw EVariantTypeCastError(L"Could not convert variant of type (" + VarTypeAsText(FType) + L") into type (" +
                                Target + L")");
}

String Variant::AsString() const {
    switch (FType) {
    case varEmpty: return String();
    case varNull: CastError(L"UnicodeString");
    case varInteger:
    case varInt64: return IntToStr(FInt64);
    case varDouble: return FloatToStr(FDouble);
    case varDate: return DateTimeToStr(FDouble);
    case varBoolean: return FInt64 ? L"True" : L"False";
    default: return FString;
    }
}

namespace {
// Numbers round half to even, as the platform converts floats to integers.
int64_t RoundFloat(double Value, bool& Ok) {
    double r = std::nearbyint(Value);
    Ok = std::isfinite(r) && r >= -9223372036854775808.0 && r < 9223372036854775808.0;
    return Ok ? static_cast<int64_t>(r) : 0;
}
}  // namespace

int64_t Variant::AsInt64() const {
    switch (FType) {
    case varEmpty: return 0;
    case varInteger:
    case varInt64: return FInt64;
    case varBoolean: return FInt64 ? -1 : 0;
    case varDate:
    case varDouble: {
        bool ok = false;
        int64_t v = RoundFloat(FDouble, ok);
        if (!ok) CastError(L"Int64");
        return v;
    }
    case varUString: {
        int64_t v = 0;
        if (TryStrToInt64(Trim(FString), v)) return v;
        double d = 0;
        if (TryStrToFloat(Trim(FString), d)) {
            bool ok = false;
            v = RoundFloat(d, ok);
            if (ok) return v;
        }
        CastError(L"Int64");
    }
    default: CastError(L"Int64");
    }
}

int32_t Variant::AsInteger() const {
    int64_t v;
    try {
        v = AsInt64();
    } catch (EVariantTypeCastError&) {
        CastError(L"Integer");
    }
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) CastError(L"Integer");
    return static_cast<int32_t>(v);
}

double Variant::AsFloat() const {
    switch (FType) {
    case varEmpty: return 0.0;
    case varInteger:
    case varInt64: return static_cast<double>(FInt64);
    case varBoolean: return FInt64 ? -1.0 : 0.0;
    case varDate:
    case varDouble: return FDouble;
    case varUString: {
        double d = 0;
        if (TryStrToFloat(Trim(FString), d)) return d;
        CastError(L"Double");
    }
    default: CastError(L"Double");
    }
}

bool Variant::AsBoolean() const {
    switch (FType) {
    case varEmpty: return false;
    case varInteger:
    case varInt64:
    case varBoolean: return FInt64 != 0;
    case varDate:
    case varDouble: return FDouble != 0.0;
    case varUString: {
        String s = Trim(FString);
        if (CompareText(s, L"True") == 0) return true;
        if (CompareText(s, L"False") == 0) return false;
        double d = 0;
        if (TryStrToFloat(s, d)) return d != 0.0;
        CastError(L"Boolean");
    }
    default: CastError(L"Boolean");
    }
}

bool Variant::operator==(const Variant& Other) const {
    if (FType == varEmpty || Other.FType == varEmpty || FType == varNull || Other.FType == varNull)
        return FType == Other.FType;
    if (FType == varUString || Other.FType == varUString) {
        if (FType == varUString && Other.FType == varUString) return FString == Other.FString;
        // A text against a number: compare as numbers when the text is one,
        // else as texts.
        const Variant& text = FType == varUString ? *this : Other;
        const Variant& other = FType == varUString ? Other : *this;
        double d = 0;
        if (other.FType != varBoolean && TryStrToFloat(Trim(text.FString), d)) return d == other.AsFloat();
        return text.FString == other.AsString();
    }
    if (FType == varDouble || Other.FType == varDouble || FType == varDate || Other.FType == varDate)
        return AsFloat() == Other.AsFloat();
    return AsInt64() == Other.AsInt64();
}

String VarToStr(const Variant& V) { return VarToStrDef(V, String()); }

String VarToStrDef(const Variant& V, const String& Default) {
    if (VarIsClear(V)) return Default;
    return V.AsString();
}
