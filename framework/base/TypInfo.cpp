#include "TypInfo.h"

#include "Variants.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <map>
#include <mutex>

namespace {

wchar_t UpCase(wchar_t c) { return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - 32) : c; }

bool SameName(const String& a, const String& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return UpCase(x) == UpCase(y); });
}

bool LessName(const String& a, const String& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](wchar_t x, wchar_t y) { return UpCase(x) < UpCase(y); });
}

std::vector<String> Split(const String& s, wchar_t sep) {
    std::vector<String> parts;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(sep, start);
        parts.push_back(s.substr(start, p == String::npos ? String::npos : p - start));
        if (p == String::npos) break;
        start = p + 1;
    }
    return parts;
}

bool ParseInt64(const String& text, int64_t& value) {
    String s = Trim(text);
    if (s.empty()) return false;
    size_t i = 0;
    bool neg = false;
    if (s[i] == L'+' || s[i] == L'-') neg = s[i++] == L'-';
    int base = 10;
    if (i < s.size() && s[i] == L'$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == L'0' && (s[i + 1] == L'x' || s[i + 1] == L'X')) {
        base = 16;
        i += 2;
    }
    if (i >= s.size()) return false;
    uint64_t v = 0;
    for (; i < s.size(); ++i) {
        wchar_t c = s[i];
        int d;
        if (c >= L'0' && c <= L'9')
            d = c - L'0';
        else if (base == 16 && UpCase(c) >= L'A' && UpCase(c) <= L'F')
            d = UpCase(c) - L'A' + 10;
        else
            return false;
        if (v > (UINT64_MAX - static_cast<uint64_t>(d)) / static_cast<uint64_t>(base)) return false;
        v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    }
    if (base == 10 && v > (neg ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX))) return false;
    value = neg ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
    return true;
}

bool ParseFloat(const String& text, double& value) {
    String s = Trim(text);
    if (s.empty()) return false;
    std::replace(s.begin(), s.end(), L',', L'.');
    wchar_t* end = nullptr;
    value = std::wcstod(s.c_str(), &end);
    return end && *end == 0;
}

String FloatText(double v) {
    wchar_t buf[64];
    std::swprintf(buf, 64, L"%.15g", v);
    return buf;
}

[[noreturn]] void UnknownProperty(const String& name) {
    throw EPropertyError(L"Property " + name + L" does not exist");
}

[[noreturn]] void InvalidPropertyType(PPropInfo p) {
    throw EPropertyError(L"Invalid property type: " + (p->PropType ? p->PropType->Name : String(L"?")));
}

[[noreturn]] void ReadOnlyProperty() { throw EPropertyError(L"Property is read-only"); }

[[noreturn]] void InvalidElement(const String& name) {
    throw EPropertyConvertError(L"Invalid property element: " + name);
}

// Registry of type records and per-class caches. Records live as long as the
// program; class records hang off TClassInfo::TypeData.
struct Registry {
    std::recursive_mutex lock;
    struct ListCache {
        // How many properties the class and its ancestors had registered
        // when the list was made. Properties are only ever added, so the
        // list is current while the count is the same; registering another
        // class (as every class is, when first used) leaves it current.
        size_t registered = ~size_t(0);
        std::vector<PPropInfo> props;
    };
    std::map<PTypeInfo, ListCache> lists;
};
Registry& Reg() {
    static Registry r;
    return r;
}

PTypeInfo Ordinal(TTypeKind kind, const wchar_t* name, TOrdType ot, int32_t min, int32_t max) {
    TTypeInfo* ti = NewTypeInfo(kind, name);
    ti->Data.OrdType = ot;
    ti->Data.MinValue = min;
    ti->Data.MaxValue = max;
    return ti;
}

PTypeInfo Int64Type(const wchar_t* name, int64_t min, int64_t max) {
    TTypeInfo* ti = NewTypeInfo(tkInt64, name);
    ti->Data.MinInt64Value = min;
    ti->Data.MaxInt64Value = max;
    return ti;
}

PTypeInfo FloatTypeInfo(const wchar_t* name, TFloatType ft) { return MakeFloatTypeInfo(name, ft); }

const std::vector<String>& EnumNames(PTypeInfo ti) {
    static const std::vector<String> none;
    if (!ti || ti->Kind != tkEnumeration) return none;
    PTypeInfo base = ti->Data.BaseType ? ti->Data.BaseType : ti;
    return base->Data.NameList;
}

// Set elements: element e is bit e - 8*(Min/8) of the value.
struct SetShape {
    PTypeInfo comp;
    int min, max, origin;
};
SetShape LayoutOf(PTypeInfo setType) {
    if (!setType || setType->Kind != tkSet || !setType->Data.CompType)
        throw EPropertyError(L"Invalid property type: " + (setType ? setType->Name : String(L"?")));
    PTypeInfo comp = setType->Data.CompType;
    return {comp, comp->Data.MinValue, comp->Data.MaxValue, (comp->Data.MinValue / 8) * 8};
}

// An object reached by name: the property itself, or a dotted path.
TPropPath Locate(TObject* instance, const String& name) {
    if (!instance) throw EInvalidPointer(L"Invalid pointer operation");
    if (name.find(L'.') != String::npos) return ResolvePropPath(instance, name);
    PPropInfo p = GetPropInfo(instance, name);
    if (!p) UnknownProperty(name);
    return {instance, p};
}

}  // namespace

// ---------------------------------------------------------------------------
// Type records

TTypeKinds tkAny() {
    TTypeKinds all;
    for (int k = tkUnknown; k <= tkProcedure; ++k) all.Include(static_cast<TTypeKind>(k));
    return all;
}

TTypeKinds tkProperties() { return tkAny() - TTypeKinds{tkUnknown, tkMethod}; }

TTypeInfo* NewTypeInfo(TTypeKind Kind, const String& Name) {
    auto* ti = new TTypeInfo;  // lives as long as the program, as the platform's records
    ti->Kind = Kind;
    ti->Name = Name;
    return ti;
}

PTypeInfo MakeEnumTypeInfo(const String& Name, const String& CommaNames, const String& UnitName) {
    TTypeInfo* ti = NewTypeInfo(tkEnumeration, Name);
    for (const String& n : Split(CommaNames, L',')) ti->Data.NameList.push_back(Trim(n));
    int count = static_cast<int>(ti->Data.NameList.size());
    ti->Data.OrdType = count <= 256 ? otUByte : count <= 65536 ? otUWord : otULong;
    ti->Data.MinValue = 0;
    ti->Data.MaxValue = count - 1;
    ti->Data.BaseType = ti;
    ti->Data.EnumUnitName = UnitName;
    return ti;
}

PTypeInfo MakeSubrangeTypeInfo(const String& Name, PTypeInfo Base, int32_t Min, int32_t Max) {
    if (!Base || Min > Max) throw EInvalidOperation(L"Invalid subrange " + Name);
    TTypeInfo* ti = NewTypeInfo(Base->Kind, Name);
    ti->Data.MinValue = Min;
    ti->Data.MaxValue = Max;
    switch (Base->Kind) {
        case tkEnumeration:
            ti->Data.OrdType = Base->Data.OrdType;
            ti->Data.BaseType = Base->Data.BaseType ? Base->Data.BaseType : Base;
            break;
        case tkChar:
            ti->Data.OrdType = otUByte;
            break;
        case tkWChar:
            ti->Data.OrdType = otUWord;
            break;
        case tkInteger:
            if (Base->Data.OrdType == otULong && Min >= 0 && Max < 0)
                ti->Data.OrdType = otULong;  // Cardinal's upper half
            else if (Min >= 0)
                ti->Data.OrdType = Max <= 255 ? otUByte : Max <= 65535 ? otUWord : otSLong;
            else
                ti->Data.OrdType = (Min >= -128 && Max <= 127) ? otSByte : (Min >= -32768 && Max <= 32767) ? otSWord : otSLong;
            break;
        default:
            throw EInvalidOperation(L"Invalid subrange " + Name);
    }
    return ti;
}

PTypeInfo MakeSetTypeInfo(const String& Name, PTypeInfo CompType) {
    if (!CompType || CompType->Data.MinValue < 0 || CompType->Data.MaxValue > 255 ||
        !(CompType->Kind == tkEnumeration || CompType->Kind == tkInteger || CompType->Kind == tkChar ||
          CompType->Kind == tkWChar))
        throw EInvalidOperation(L"Invalid set type " + Name);
    TTypeInfo* ti = NewTypeInfo(tkSet, Name);
    ti->Data.CompType = CompType;
    int size = SetTypeSize(ti);
    ti->Data.OrdType = size == 1 ? otUByte : size == 2 ? otUWord : otULong;
    return ti;
}

PTypeInfo MakeFloatTypeInfo(const String& Name, TFloatType FloatType) {
    TTypeInfo* ti = NewTypeInfo(tkFloat, Name);
    ti->Data.FloatType = FloatType;
    return ti;
}

PTypeInfo MakeEventTypeInfo(const String& Name, const String& Params, const String& ResultType,
                            const std::type_info& Signature) {
    TTypeInfo* ti = NewTypeInfo(tkMethod, Name);
    ti->Data.MethodKind = ResultType.empty() ? mkProcedure : mkFunction;
    ti->Data.ResultType = ResultType;
    ti->Data.Signature = &Signature;
    // "var Key: Word; const A, B: Integer; Args: array of TVarRec"
    for (const String& group : Split(Params, L';')) {
        String g = Trim(group);
        if (g.empty()) continue;
        TParamFlags flags;
        auto takeWord = [&](const wchar_t* word, TParamFlag flag) {
            size_t n = std::wcslen(word);
            if (g.size() > n && SameName(g.substr(0, n), word) && g[n] == L' ') {
                flags.Include(flag);
                g = Trim(g.substr(n));
            }
        };
        takeWord(L"var", pfVar);
        takeWord(L"const", pfConst);
        takeWord(L"out", pfOut);
        String names = g, type;
        size_t colon = g.find(L':');
        if (colon != String::npos) {
            names = Trim(g.substr(0, colon));
            type = Trim(g.substr(colon + 1));
            if (type.size() > 9 && SameName(type.substr(0, 9), L"array of ")) {
                flags.Include(pfArray);
                type = Trim(type.substr(9));
            }
        }
        for (const String& n : Split(names, L',')) ti->Data.Params.push_back({flags, Trim(n), type});
    }
    return ti;
}

PTypeInfo ClassTypeInfo(TClass Class) {
    if (!Class) return nullptr;
    Registry& r = Reg();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    if (!Class->TypeData) {
        TTypeInfo* ti = NewTypeInfo(tkClass, Class->Name);
        ti->Data.ClassType = Class;
        ti->Data.ParentInfo = ClassTypeInfo(Class->Parent);
        Class->TypeData = ti;
        // After the record is in place: a property of the class's own type
        // (or one that refers back to it) finds the record being filled.
        if (Class->Publish) Class->Publish(ti);
    }
    return static_cast<PTypeInfo>(Class->TypeData);
}

int TTypeData::PropCount() const { return ClassType ? static_cast<int>(GetPropInfos(ClassTypeInfo(ClassType)).size()) : 0; }

int SetTypeSize(PTypeInfo SetType) {
    SetShape l = LayoutOf(SetType);
    return l.max / 8 - l.min / 8 + 1;
}

// Built-in types.
PTypeInfo TypeInfoOf(bool*) {
    static const PTypeInfo info = MakeEnumTypeInfo(L"Boolean", L"False, True", L"System");
    return info;
}
PTypeInfo TypeInfoOf(char*) {
    static const PTypeInfo info = Ordinal(tkChar, L"AnsiChar", otUByte, 0, 255);
    return info;
}
PTypeInfo TypeInfoOf(wchar_t*) {
    static const PTypeInfo info = Ordinal(tkWChar, L"Char", otUWord, 0, 65535);
    return info;
}
PTypeInfo TypeInfoOf(signed char*) {
    static const PTypeInfo info = Ordinal(tkInteger, L"ShortInt", otSByte, -128, 127);
    return info;
}
PTypeInfo TypeInfoOf(unsigned char*) {
    static const PTypeInfo info = Ordinal(tkInteger, L"Byte", otUByte, 0, 255);
    return info;
}
PTypeInfo TypeInfoOf(short*) {
    static const PTypeInfo info = Ordinal(tkInteger, L"SmallInt", otSWord, -32768, 32767);
    return info;
}
PTypeInfo TypeInfoOf(unsigned short*) {
    static const PTypeInfo info = Ordinal(tkInteger, L"Word", otUWord, 0, 65535);
    return info;
}
PTypeInfo TypeInfoOf(int*) {
    static const PTypeInfo info = Ordinal(tkInteger, L"Integer", otSLong, INT32_MIN, INT32_MAX);
    return info;
}
PTypeInfo TypeInfoOf(unsigned*) {
    // MaxValue holds 4294967295 as a 32-bit value, as the platform's record does.
    static const PTypeInfo info = Ordinal(tkInteger, L"Cardinal", otULong, 0, -1);
    return info;
}
PTypeInfo TypeInfoOf(long*) { return TypeInfoOf(static_cast<int*>(nullptr)); }
PTypeInfo TypeInfoOf(unsigned long*) { return TypeInfoOf(static_cast<unsigned*>(nullptr)); }
PTypeInfo TypeInfoOf(long long*) {
    static const PTypeInfo info = Int64Type(L"Int64", INT64_MIN, INT64_MAX);
    return info;
}
PTypeInfo TypeInfoOf(unsigned long long*) {
    static const PTypeInfo info = Int64Type(L"UInt64", 0, -1);
    return info;
}
PTypeInfo TypeInfoOf(float*) {
    static const PTypeInfo info = FloatTypeInfo(L"Single", ftSingle);
    return info;
}
PTypeInfo TypeInfoOf(double*) {
    static const PTypeInfo info = FloatTypeInfo(L"Double", ftDouble);
    return info;
}
PTypeInfo TypeInfoOf(long double*) {
    static const PTypeInfo info = FloatTypeInfo(L"Extended", ftExtended);
    return info;
}
PTypeInfo TypeInfoOf(String*) {
    static const PTypeInfo info = NewTypeInfo(tkUString, L"string");
    return info;
}
PTypeInfo TypeInfoOf(AnsiString*) {
    static const PTypeInfo info = NewTypeInfo(tkLString, L"AnsiString");
    return info;
}
PTypeInfo TypeInfoOf(Variant*) {
    static const PTypeInfo info = NewTypeInfo(tkVariant, L"Variant");
    return info;
}

// ---------------------------------------------------------------------------
// Registration

namespace typinfo_detail {

void AddOwnProp(PTypeInfo ClassInfo, TPropInfo* Prop) {
    Registry& r = Reg();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    const_cast<TTypeInfo*>(ClassInfo)->Data.OwnProps.push_back(Prop);
}

void AddMethod(PTypeInfo ClassInfo, TPublishedMethod Method) {
    Registry& r = Reg();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    const_cast<TTypeInfo*>(ClassInfo)->Data.Methods.push_back(std::move(Method));
}

void SetUnit(PTypeInfo ClassInfo, const String& Unit) { const_cast<TTypeInfo*>(ClassInfo)->Data.UnitName = Unit; }

void WrongInstance(const TPropInfo* Prop, TObject* Instance) {
    throw EPropertyError(L"Property " + Prop->Name + L" does not belong to " +
                         (Instance ? Instance->ClassName() : String(L"nil")));
}

void InvalidValue() { throw EPropertyError(L"Invalid property value"); }

int64_t SetToBits(PTypeInfo setType, const uint8_t* bytes32) {
    SetShape l = LayoutOf(setType);
    int64_t bits = 0;
    for (int e = l.min; e <= l.max && e - l.origin < 64; ++e)
        if ((bytes32[e / 8] >> (e % 8)) & 1) bits |= int64_t(1) << (e - l.origin);
    return bits;
}

void BitsToSet(PTypeInfo setType, int64_t bits, uint8_t* bytes32) {
    SetShape l = LayoutOf(setType);
    std::fill(bytes32, bytes32 + 32, uint8_t(0));
    for (int e = l.min; e <= l.max && e - l.origin < 64; ++e)
        if ((bits >> (e - l.origin)) & 1) bytes32[e / 8] = static_cast<uint8_t>(bytes32[e / 8] | (1u << (e % 8)));
}

}  // namespace typinfo_detail

TPropBuilder& TPropBuilder::Type(PTypeInfo type) {
    FP->PropType = type;
    return *this;
}

void TPropBuilder::CheckDefaultAllowed() const {
    if (!FP->PropType) return;
    switch (FP->PropType->Kind) {
        case tkInteger: case tkChar: case tkWChar: case tkEnumeration: case tkSet: case tkInt64:
            return;
        default:
            throw EPropertyError(L"Property " + FP->Name + L" cannot have a default");
    }
}

// ---------------------------------------------------------------------------
// Property lists

const std::vector<PPropInfo>& GetPropInfos(PTypeInfo TypeInfo) {
    static const std::vector<PPropInfo> none;
    if (!TypeInfo || TypeInfo->Kind != tkClass) return none;
    Registry& r = Reg();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    Registry::ListCache& cache = r.lists[TypeInfo];
    size_t registered = 0;
    for (PTypeInfo c = TypeInfo; c; c = c->Data.ParentInfo) registered += c->Data.OwnProps.size();
    if (cache.registered == registered) return cache.props;

    std::vector<PTypeInfo> chain;
    for (PTypeInfo c = TypeInfo; c; c = c->Data.ParentInfo) chain.push_back(c);
    std::vector<TPropInfo*> list;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (TPropInfo* p : (*it)->Data.OwnProps) {
            auto same = std::find_if(list.begin(), list.end(), [&](TPropInfo* q) { return SameName(q->Name, p->Name); });
            if (p->Redeclared) {
                if (same == list.end()) continue;  // nothing inherited to republish
                const TPropInfo& inherited = **same;
                p->PropType = inherited.PropType;
                p->Index = inherited.Index;
                p->Reader = inherited.Reader;
                p->Writer = inherited.Writer;
                p->GetOrd = inherited.GetOrd;
                p->SetOrd = inherited.SetOrd;
                p->GetFloat = inherited.GetFloat;
                p->SetFloat = inherited.SetFloat;
                p->GetStr = inherited.GetStr;
                p->SetStr = inherited.SetStr;
                p->GetVariant = inherited.GetVariant;
                p->SetVariant = inherited.SetVariant;
                p->GetObj = inherited.GetObj;
                p->SetObj = inherited.SetObj;
                p->GetMethod = inherited.GetMethod;
                p->SetMethod = inherited.SetMethod;
                if (!p->OwnDefault) p->Default = inherited.Default;
                if (!p->OwnStored) {
                    p->StoredConst = inherited.StoredConst;
                    p->StoredProc = inherited.StoredProc;
                }
                *same = p;
            } else if (same != list.end()) {
                *same = p;
            } else {
                list.push_back(p);
            }
        }
    }
    cache.props.assign(list.begin(), list.end());
    for (size_t i = 0; i < list.size(); ++i) list[i]->NameIndex = static_cast<int16_t>(i);
    cache.registered = registered;
    return cache.props;
}

std::vector<PPropInfo> GetPropList(PTypeInfo TypeInfo, TTypeKinds Kinds, bool SortList) {
    std::vector<PPropInfo> result;
    for (PPropInfo p : GetPropInfos(TypeInfo))
        if (p->PropType && Kinds.Contains(p->PropType->Kind)) result.push_back(p);
    if (SortList)
        std::stable_sort(result.begin(), result.end(), [](PPropInfo a, PPropInfo b) { return LessName(a->Name, b->Name); });
    return result;
}

std::vector<PPropInfo> GetPropList(const TObject* Instance, TTypeKinds Kinds, bool SortList) {
    if (!Instance) return {};
    return GetPropList(ClassTypeInfo(Instance->ClassType()), Kinds, SortList);
}

PPropInfo GetPropInfo(PTypeInfo TypeInfo, const String& PropName) {
    for (PPropInfo p : GetPropInfos(TypeInfo))
        if (SameName(p->Name, PropName)) return p;
    return nullptr;
}

PPropInfo GetPropInfo(TClass Class, const String& PropName, TTypeKinds Kinds) {
    PPropInfo p = GetPropInfo(ClassTypeInfo(Class), PropName);
    if (p && !Kinds.Empty() && !(p->PropType && Kinds.Contains(p->PropType->Kind))) return nullptr;
    return p;
}

PPropInfo GetPropInfo(const TObject* Instance, const String& PropName, TTypeKinds Kinds) {
    return Instance ? GetPropInfo(Instance->ClassType(), PropName, Kinds) : nullptr;
}

PPropInfo FindPropInfo(const TObject* Instance, const String& PropName) {
    PPropInfo p = GetPropInfo(Instance, PropName);
    if (!p) UnknownProperty(PropName);
    return p;
}

TPropPath ResolvePropPath(TObject* Root, const String& Path) {
    if (!Root) throw EInvalidPointer(L"Invalid pointer operation");
    std::vector<String> parts = Split(Path, L'.');
    TObject* current = Root;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const String& seg = parts[i];
        if (seg.empty()) throw EPropertyError(L"Invalid property path");
        PPropInfo p = GetPropInfo(current, seg);
        if (p && p->PropType && p->PropType->Kind == tkClass) {
            TObject* next = GetObjectProp(current, p);
            if (!next) throw EPropertyError(L"Invalid property path");
            current = next;
            continue;
        }
        auto* parent = dynamic_cast<const IPropPathChildren*>(current);
        TObject* child = parent ? parent->PropPathChild(seg) : nullptr;
        if (!child) UnknownProperty(Path);
        current = child;
    }
    PPropInfo p = GetPropInfo(current, parts.back());
    if (!p) UnknownProperty(Path);
    return {current, p};
}

bool IsPublishedProp(const TObject* Instance, const String& PropName) { return GetPropInfo(Instance, PropName) != nullptr; }
bool IsPublishedProp(TClass Class, const String& PropName) { return GetPropInfo(Class, PropName) != nullptr; }

bool IsStoredProp(TObject* Instance, PPropInfo PropInfo) {
    return PropInfo->StoredProc ? PropInfo->StoredProc(Instance) : PropInfo->StoredConst;
}
bool IsStoredProp(TObject* Instance, const String& PropName) {
    TPropPath at = Locate(Instance, PropName);
    return IsStoredProp(at.Instance, at.PropInfo);
}

TTypeKind PropType(TObject* Instance, const String& PropName) { return Locate(Instance, PropName).PropInfo->PropType->Kind; }
TTypeKind PropType(TClass Class, const String& PropName) {
    PPropInfo p = GetPropInfo(Class, PropName);
    if (!p) UnknownProperty(PropName);
    return p->PropType->Kind;
}
bool PropIsType(TObject* Instance, const String& PropName, TTypeKind TypeKind) { return PropType(Instance, PropName) == TypeKind; }
bool PropIsType(TClass Class, const String& PropName, TTypeKind TypeKind) { return PropType(Class, PropName) == TypeKind; }

// ---------------------------------------------------------------------------
// Values

int64_t GetOrdProp(TObject* Instance, PPropInfo PropInfo) {
    if (!PropInfo->GetOrd) InvalidPropertyType(PropInfo);
    return PropInfo->GetOrd(Instance);
}
int64_t GetOrdProp(TObject* Instance, const String& PropName) {
    TPropPath at = Locate(Instance, PropName);
    return GetOrdProp(at.Instance, at.PropInfo);
}
void SetOrdProp(TObject* Instance, PPropInfo PropInfo, int64_t Value) {
    if (!PropInfo->GetOrd) InvalidPropertyType(PropInfo);
    if (!PropInfo->SetOrd) ReadOnlyProperty();
    PropInfo->SetOrd(Instance, Value);
}
void SetOrdProp(TObject* Instance, const String& PropName, int64_t Value) {
    TPropPath at = Locate(Instance, PropName);
    SetOrdProp(at.Instance, at.PropInfo, Value);
}
int64_t GetInt64Prop(TObject* Instance, PPropInfo PropInfo) { return GetOrdProp(Instance, PropInfo); }
int64_t GetInt64Prop(TObject* Instance, const String& PropName) { return GetOrdProp(Instance, PropName); }
void SetInt64Prop(TObject* Instance, PPropInfo PropInfo, int64_t Value) { SetOrdProp(Instance, PropInfo, Value); }
void SetInt64Prop(TObject* Instance, const String& PropName, int64_t Value) { SetOrdProp(Instance, PropName, Value); }

String GetEnumProp(TObject* Instance, PPropInfo PropInfo) {
    return GetEnumName(PropInfo->PropType, static_cast<int>(GetOrdProp(Instance, PropInfo)));
}
String GetEnumProp(TObject* Instance, const String& PropName) {
    TPropPath at = Locate(Instance, PropName);
    return GetEnumProp(at.Instance, at.PropInfo);
}
void SetEnumProp(TObject* Instance, PPropInfo PropInfo, const String& Value) {
    int v = GetEnumValue(PropInfo->PropType, Value);
    if (v < 0) InvalidElement(Value);
    SetOrdProp(Instance, PropInfo, v);
}
void SetEnumProp(TObject* Instance, const String& PropName, const String& Value) {
    TPropPath at = Locate(Instance, PropName);
    SetEnumProp(at.Instance, at.PropInfo, Value);
}

String GetSetProp(TObject* Instance, PPropInfo PropInfo, bool Brackets) {
    return SetToString(PropInfo, GetOrdProp(Instance, PropInfo), Brackets);
}
String GetSetProp(TObject* Instance, const String& PropName, bool Brackets) {
    TPropPath at = Locate(Instance, PropName);
    return GetSetProp(at.Instance, at.PropInfo, Brackets);
}
void SetSetProp(TObject* Instance, PPropInfo PropInfo, const String& Value) {
    SetOrdProp(Instance, PropInfo, StringToSet(PropInfo, Value));
}
void SetSetProp(TObject* Instance, const String& PropName, const String& Value) {
    TPropPath at = Locate(Instance, PropName);
    SetSetProp(at.Instance, at.PropInfo, Value);
}

String GetStrProp(TObject* Instance, PPropInfo PropInfo) {
    if (!PropInfo->GetStr) InvalidPropertyType(PropInfo);
    return PropInfo->GetStr(Instance);
}
String GetStrProp(TObject* Instance, const String& PropName) {
    TPropPath at = Locate(Instance, PropName);
    return GetStrProp(at.Instance, at.PropInfo);
}
void SetStrProp(TObject* Instance, PPropInfo PropInfo, const String& Value) {
    if (!PropInfo->GetStr) InvalidPropertyType(PropInfo);
    if (!PropInfo->SetStr) ReadOnlyProperty();
    PropInfo->SetStr(Instance, Value);
}
void SetStrProp(TObject* Instance, const String& PropName, const String& Value) {
    TPropPath at = Locate(Instance, PropName);
    SetStrProp(at.Instance, at.PropInfo, Value);
}

Variant GetVariantProp(TObject* Instance, PPropInfo PropInfo) {
    if (!PropInfo->GetVariant) InvalidPropertyType(PropInfo);
    return PropInfo->GetVariant(Instance);
}
Variant GetVariantProp(TObject* Instance, const String& PropName) {
    TPropPath at = Locate(Instance, PropName);
    return GetVariantProp(at.Instance, at.PropInfo);
}
void SetVariantProp(TObject* Instance, PPropInfo PropInfo, const Variant& Value) {
    if (!PropInfo->GetVariant) InvalidPropertyType(PropInfo);
    if (!PropInfo->SetVariant) ReadOnlyProperty();
    PropInfo->SetVariant(Instance, Value);
}
void SetVariantProp(TObject* Instance, const String& PropName, const Variant& Value) {
    TPropPath at = Locate(Instance, PropName);
    SetVariantProp(at.Instance, at.PropInfo, Value);
}

double GetFloatProp(TObject* Instance, PPropInfo PropInfo) {
    if (!PropInfo->GetFloat) InvalidPropertyType(PropInfo);
    return PropInfo->GetFloat(Instance);
}
double GetFloatProp(TObject* Instance, const String& PropName) {
    TPropPath at = Locate(Instance, PropName);
    return GetFloatProp(at.Instance, at.PropInfo);
}
void SetFloatProp(TObject* Instance, PPropInfo PropInfo, double Value) {
    if (!PropInfo->GetFloat) InvalidPropertyType(PropInfo);
    if (!PropInfo->SetFloat) ReadOnlyProperty();
    PropInfo->SetFloat(Instance, Value);
}
void SetFloatProp(TObject* Instance, const String& PropName, double Value) {
    TPropPath at = Locate(Instance, PropName);
    SetFloatProp(at.Instance, at.PropInfo, Value);
}

TObject* GetObjectProp(TObject* Instance, PPropInfo PropInfo, TClass MinClass) {
    if (!PropInfo->GetObj) InvalidPropertyType(PropInfo);
    TObject* obj = PropInfo->GetObj(Instance);
    if (obj && MinClass && !obj->InheritsFrom(MinClass)) return nullptr;
    return obj;
}
TObject* GetObjectProp(TObject* Instance, const String& PropName, TClass MinClass) {
    TPropPath at = Locate(Instance, PropName);
    return GetObjectProp(at.Instance, at.PropInfo, MinClass);
}
void SetObjectProp(TObject* Instance, PPropInfo PropInfo, TObject* Value) {
    if (!PropInfo->GetObj) InvalidPropertyType(PropInfo);
    if (!PropInfo->SetObj) ReadOnlyProperty();
    PropInfo->SetObj(Instance, Value);
}
void SetObjectProp(TObject* Instance, const String& PropName, TObject* Value) {
    TPropPath at = Locate(Instance, PropName);
    SetObjectProp(at.Instance, at.PropInfo, Value);
}
TClass GetObjectPropClass(PPropInfo PropInfo) {
    return PropInfo && PropInfo->PropType && PropInfo->PropType->Kind == tkClass ? PropInfo->PropType->Data.ClassType : nullptr;
}

TMethod GetMethodProp(TObject* Instance, PPropInfo PropInfo) {
    if (!PropInfo->GetMethod) InvalidPropertyType(PropInfo);
    return PropInfo->GetMethod(Instance);
}
TMethod GetMethodProp(TObject* Instance, const String& PropName) {
    TPropPath at = Locate(Instance, PropName);
    return GetMethodProp(at.Instance, at.PropInfo);
}
void SetMethodProp(TObject* Instance, PPropInfo PropInfo, const TMethod& Value) {
    if (!PropInfo->GetMethod) InvalidPropertyType(PropInfo);
    if (!PropInfo->SetMethod) ReadOnlyProperty();
    PropInfo->SetMethod(Instance, Value);
}
void SetMethodProp(TObject* Instance, const String& PropName, const TMethod& Value) {
    TPropPath at = Locate(Instance, PropName);
    SetMethodProp(at.Instance, at.PropInfo, Value);
}

TPropValue GetPropValue(TObject* Instance, const String& PropName, bool PreferStrings) {
    TPropPath at = Locate(Instance, PropName);
    PPropInfo p = at.PropInfo;
    switch (p->PropType->Kind) {
        case tkInteger: case tkChar: case tkWChar: case tkInt64:
            return TPropValue(GetOrdProp(at.Instance, p));
        case tkEnumeration: {
            int64_t v = GetOrdProp(at.Instance, p);
            if (p->PropType->Data.BaseType == TypeInfo<bool>()) return TPropValue(v != 0);
            if (PreferStrings) return TPropValue(GetEnumName(p->PropType, static_cast<int>(v)));
            return TPropValue(v);
        }
        case tkSet:
            if (PreferStrings) return TPropValue(GetSetProp(at.Instance, p));
            return TPropValue(GetOrdProp(at.Instance, p));
        case tkFloat:
            return TPropValue(GetFloatProp(at.Instance, p));
        case tkString: case tkLString: case tkWString: case tkUString:
            return TPropValue(GetStrProp(at.Instance, p));
        default:
            InvalidPropertyType(p);
    }
}

void SetPropValue(TObject* Instance, const String& PropName, const TPropValue& Value) {
    TPropPath at = Locate(Instance, PropName);
    PPropInfo p = at.PropInfo;
    switch (p->PropType->Kind) {
        case tkInteger: case tkChar: case tkWChar: case tkInt64:
            SetOrdProp(at.Instance, p, Value.AsInt64());
            break;
        case tkEnumeration:
            if (Value.Kind() == TPropValue::vkString) {
                int64_t n;
                if (ParseInt64(Value.AsString(), n))
                    SetOrdProp(at.Instance, p, n);
                else
                    SetEnumProp(at.Instance, p, Value.AsString());
            } else {
                SetOrdProp(at.Instance, p, Value.AsInt64());
            }
            break;
        case tkSet:
            if (Value.Kind() == TPropValue::vkString)
                SetSetProp(at.Instance, p, Value.AsString());
            else
                SetOrdProp(at.Instance, p, Value.AsInt64());
            break;
        case tkFloat:
            SetFloatProp(at.Instance, p, Value.AsFloat());
            break;
        case tkString: case tkLString: case tkWString: case tkUString:
            SetStrProp(at.Instance, p, Value.AsString());
            break;
        default:
            InvalidPropertyType(p);
    }
}

// ---------------------------------------------------------------------------
// Enumeration and set texts

String GetEnumName(PTypeInfo TypeInfo, int Value) {
    if (!TypeInfo) return String();
    switch (TypeInfo->Kind) {
        case tkInteger: case tkChar: case tkWChar: case tkInt64:
            return std::to_wstring(Value);
        case tkEnumeration: {
            const std::vector<String>& names = EnumNames(TypeInfo);
            if (Value < 0 || Value >= static_cast<int>(names.size())) return String();
            return names[static_cast<size_t>(Value)];
        }
        default:
            return String();
    }
}

int GetEnumValue(PTypeInfo TypeInfo, const String& Name) {
    if (!TypeInfo) return -1;
    switch (TypeInfo->Kind) {
        case tkInteger: case tkChar: case tkWChar: case tkInt64: {
            int64_t v;
            return ParseInt64(Name, v) && v >= INT32_MIN && v <= INT32_MAX ? static_cast<int>(v) : -1;
        }
        case tkEnumeration: {
            const std::vector<String>& names = EnumNames(TypeInfo);
            for (size_t i = 0; i < names.size(); ++i)
                if (SameName(names[i], Name)) return static_cast<int>(i);
            return -1;
        }
        default:
            return -1;
    }
}

String SetToString(PTypeInfo SetType, int64_t Value, bool Brackets) {
    SetShape l = LayoutOf(SetType);
    String result;
    for (int e = l.min; e <= l.max && e - l.origin < 64; ++e) {
        if (!((Value >> (e - l.origin)) & 1)) continue;
        if (!result.empty()) result += L',';
        result += GetEnumName(l.comp, e);
    }
    return Brackets ? L"[" + result + L"]" : result;
}

String SetToString(PPropInfo PropInfo, int64_t Value, bool Brackets) { return SetToString(PropInfo->PropType, Value, Brackets); }

int64_t StringToSet(PTypeInfo SetType, const String& Value) {
    SetShape l = LayoutOf(SetType);
    String s = Trim(Value);
    if (!s.empty() && s.front() == L'[') s.erase(0, 1);
    if (!s.empty() && s.back() == L']') s.pop_back();
    int64_t result = 0;
    for (const String& part : Split(s, L',')) {
        String name = Trim(part);
        if (name.empty()) continue;
        int e = GetEnumValue(l.comp, name);
        if (e < l.min || e > l.max || e - l.origin >= 64) InvalidElement(name);
        result |= int64_t(1) << (e - l.origin);
    }
    return result;
}

int64_t StringToSet(PPropInfo PropInfo, const String& Value) { return StringToSet(PropInfo->PropType, Value); }

// ---------------------------------------------------------------------------
// TPropValue

int64_t TPropValue::AsInt64() const {
    switch (FKind) {
        case vkEmpty: return 0;
        case vkInteger: case vkBoolean: return FInt;
        case vkFloat: return static_cast<int64_t>(std::nearbyint(FFloat));
        case vkString: {
            int64_t v;
            if (!ParseInt64(FStr, v)) throw EConvertError(L"'" + FStr + L"' is not a valid integer value");
            return v;
        }
    }
    return 0;
}

double TPropValue::AsFloat() const {
    switch (FKind) {
        case vkEmpty: return 0;
        case vkInteger: case vkBoolean: return static_cast<double>(FInt);
        case vkFloat: return FFloat;
        case vkString: {
            double v;
            if (!ParseFloat(FStr, v)) throw EConvertError(L"'" + FStr + L"' is not a valid floating point value");
            return v;
        }
    }
    return 0;
}

String TPropValue::AsString() const {
    switch (FKind) {
        case vkEmpty: return String();
        case vkInteger: return std::to_wstring(FInt);
        case vkBoolean: return FInt ? L"True" : L"False";
        case vkFloat: return FloatText(FFloat);
        case vkString: return FStr;
    }
    return String();
}

bool TPropValue::AsBoolean() const {
    if (FKind == vkString) {
        if (SameName(Trim(FStr), L"True")) return true;
        if (SameName(Trim(FStr), L"False")) return false;
    }
    if (FKind == vkFloat) return FFloat != 0;
    return AsInt64() != 0;
}

bool TPropValue::operator==(const TPropValue& o) const {
    if (FKind != o.FKind) return false;
    switch (FKind) {
        case vkEmpty: return true;
        case vkInteger: case vkBoolean: return FInt == o.FInt;
        case vkFloat: return FFloat == o.FFloat;
        case vkString: return FStr == o.FStr;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Published methods

const TPublishedMethod* FindPublishedMethod(TClass Class, const String& Name) {
    Registry& r = Reg();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    for (TClass c = Class; c; c = c->Parent) {
        for (const TPublishedMethod& m : ClassTypeInfo(c)->Data.Methods)
            if (SameName(m.Name, Name)) return &m;
    }
    return nullptr;
}

TMethod MethodByName(TObject* Target, const String& Name) {
    if (!Target) return TMethod();
    const TPublishedMethod* m = FindPublishedMethod(Target->ClassType(), Name);
    return m ? m->Bind(Target) : TMethod();
}

String MethodName(TObject* Target, const TMethod& Method) {
    if (!Target || !Method) return String();
    for (TClass c = Target->ClassType(); c; c = c->Parent) {
        for (const TPublishedMethod& m : ClassTypeInfo(c)->Data.Methods)
            if (*m.Signature == *Method.Signature && m.Bind(Target) == Method) return m.Name;
    }
    return String();
}

void BindEvent(TObject* Instance, const String& PropName, TObject* Target, const String& HandlerName) {
    TPropPath at = Locate(Instance, PropName);
    PPropInfo p = at.PropInfo;
    if (p->PropType->Kind != tkMethod) InvalidPropertyType(p);
    if (HandlerName.empty()) {
        SetMethodProp(at.Instance, p, TMethod());
        return;
    }
    const TPublishedMethod* m = Target ? FindPublishedMethod(Target->ClassType(), HandlerName) : nullptr;
    if (!m) throw EPropertyError(L"Method " + HandlerName + L" not found");
    const std::type_info* expected = p->PropType->Data.Signature;
    if (!expected || *expected != *m->Signature)
        throw EPropertyError(L"The " + HandlerName + L" method referenced by " + PropName +
                             L" has an incompatible parameter list");
    SetMethodProp(at.Instance, p, m->Bind(Target));
}
