#include "JclRTTI.h"

#include "JclLogic.h"
#include "JclStrings.h"
#include "JclSysUtils.h"
#include "Lists.h"
#include "SysUtils.h"

namespace {

bool Anonymous(const String& name) { return !name.empty() && name[0] == L'.'; }

// The name of an ordinal of an enumeration type through JclOrdinalToName.
String OrdName(PTypeInfo type, int64_t value) {
    uint8_t buffer[8];
    for (int i = 0; i < 8; ++i) buffer[i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
    return JclOrdinalToName(type, buffer);
}

template <class E>
String EnumText(E value) {
    return OrdName(TypeInfo<E>(), static_cast<int64_t>(value));
}

// "[a, b]" of a framework set value.
template <class E>
String SetText(const TSet<E>& value) {
    PTypeInfo type = TypeInfo<TSet<E>>();
    uint8_t bytes[32] = {};
    value.ToBytes(bytes, 32);
    const int skip = type->Data.CompType->Data.MinValue / 8;
    return JclSetToText(type, bytes + skip, true, false);
}

// The 32-bit bounds of an ordinal record widened as its OrdType says.
int64_t Widen(const TTypeData* data, int32_t bound) {
    return data->OrdType == otULong ? static_cast<int64_t>(static_cast<uint32_t>(bound)) : static_cast<int64_t>(bound);
}

String TypeName(PTypeInfo type) { return type ? type->Name : String(L"???"); }

// Indents the lines written while it lives; the indentation is restored also
// when an exception passes.
class TIndent {
public:
    explicit TIndent(IJclInfoWriter& w) : FW(w) { FW.IncIndent(); }
    ~TIndent() { FW.DecIndent(); }
    TIndent(const TIndent&) = delete;
    TIndent& operator=(const TIndent&) = delete;

private:
    IJclInfoWriter& FW;
};

// ---------------------------------------------------------------------------
// Wrappers

class TJclTypeInfo : public virtual IJclTypeInfo, public std::enable_shared_from_this<TJclTypeInfo> {
public:
    explicit TJclTypeInfo(PTypeInfo ATypeInfo) : FTypeData(::GetTypeData(ATypeInfo)), FTypeInfo(ATypeInfo) {}

    String GetName() const override { return FTypeInfo->Name; }
    const TTypeData* GetTypeData() const override { return FTypeData; }
    PTypeInfo GetTypeInfo() const override { return FTypeInfo; }
    TTypeKind GetTypeKind() const override { return FTypeInfo->Kind; }

    void WriteTo(IJclInfoWriter& Dest) override {
        Dest.WriteLine(L"Name: " + GetName());
        Dest.WriteLine(L"Type kind: " + EnumText(GetTypeKind()));
        Dest.WriteLine(L"Type info: " + jcl::PointerText(FTypeInfo));
    }
    void DeclarationTo(IJclInfoWriter& Dest) override {
        Dest.WriteText(L"// Declaration for '" + GetName() + L"' not supported.");
    }

protected:
    const TTypeData* FTypeData;
    PTypeInfo FTypeInfo;
};

class TJclOrdinalTypeInfo : public TJclTypeInfo, public virtual IJclOrdinalTypeInfo {
public:
    using TJclTypeInfo::TJclTypeInfo;

    TOrdType GetOrdinalType() const override { return FTypeData->OrdType; }

    String SaveValueToString(TObject* AnObj, const String& PropName) override {
        return IntToStr(GetOrdProp(AnObj, PropName));
    }
    void LoadValueFromString(TObject* AnObj, const String& PropName, const String& Value) override {
        SetOrdProp(AnObj, PropName, StrToInt(Value));
    }

    void WriteTo(IJclInfoWriter& Dest) override {
        TJclTypeInfo::WriteTo(Dest);
        Dest.WriteLine(L"Ordinal type: " + EnumText(GetOrdinalType()));
    }
};

class TJclOrdinalRangeTypeInfo : public TJclOrdinalTypeInfo, public virtual IJclOrdinalRangeTypeInfo {
public:
    using TJclOrdinalTypeInfo::TJclOrdinalTypeInfo;

    int64_t GetMinValue() const override { return Widen(FTypeData, FTypeData->MinValue); }
    int64_t GetMaxValue() const override { return Widen(FTypeData, FTypeData->MaxValue); }

    void WriteTo(IJclInfoWriter& Dest) override {
        TJclOrdinalTypeInfo::WriteTo(Dest);
        Dest.WriteLine(L"Min value: " + IntToStr(GetMinValue()));
        Dest.WriteLine(L"Max value: " + IntToStr(GetMaxValue()));
    }
    void DeclarationTo(IJclInfoWriter& Dest) override {
        Dest.WriteText(GetName() + L" = ");
        if (GetTypeKind() == tkChar || GetTypeKind() == tkWChar) {
            auto bound = [](int64_t v) {
                return v >= 32 && v <= 126 ? L"'" + String(1, static_cast<wchar_t>(v)) + L"'" : L"#" + IntToStr(v);
            };
            Dest.WriteText(bound(GetMinValue()) + L".." + bound(GetMaxValue()));
        } else {
            Dest.WriteText(IntToStr(GetMinValue()) + L".." + IntToStr(GetMaxValue()));
        }
        Dest.WriteLine(L"; // " + EnumText(GetOrdinalType()));
    }
};

class TJclEnumerationTypeInfo : public TJclOrdinalRangeTypeInfo, public virtual IJclEnumerationTypeInfo {
public:
    using TJclOrdinalRangeTypeInfo::TJclOrdinalRangeTypeInfo;

    std::shared_ptr<IJclEnumerationTypeInfo> GetBaseType() override {
        if (BaseRecord() == FTypeInfo) return std::dynamic_pointer_cast<IJclEnumerationTypeInfo>(shared_from_this());
        return std::make_shared<TJclEnumerationTypeInfo>(BaseRecord());
    }
    String GetNames(int I) const override {
        const std::vector<String>& names = BaseRecord()->Data.NameList;
        return I >= 0 && I < static_cast<int>(names.size()) ? names[static_cast<size_t>(I)] : String();
    }
    String GetUnitName() const override {
        // A subrange names its own unit where it has one, else its base's.
        if (BaseRecord() != FTypeInfo && FTypeData->EnumUnitName.empty()) return BaseRecord()->Data.EnumUnitName;
        return FTypeData->EnumUnitName;
    }
    int IndexOfName(const String& Name) const override {
        for (int64_t i = GetMaxValue(); i >= GetMinValue(); --i)
            if (AnsiSameText(GetNames(static_cast<int>(i)), Name)) return static_cast<int>(i);
        return -1;
    }

    String SaveValueToString(TObject* AnObj, const String& PropName) override { return GetEnumProp(AnObj, PropName); }
    void LoadValueFromString(TObject* AnObj, const String& PropName, const String& Value) override {
        SetEnumProp(AnObj, PropName, Value);
    }

    void WriteTo(IJclInfoWriter& Dest) override {
        TJclOrdinalRangeTypeInfo::WriteTo(Dest);
        Dest.WriteLine(L"Unit name: " + GetUnitName());
        Dest.WriteText(L"Names: ");
        for (int64_t i = GetMinValue(); i <= GetMaxValue(); ++i)
            Dest.WriteText((i == GetMinValue() ? L"(" : L", ") + GetNames(static_cast<int>(i)));
        Dest.WriteLine(L")");
    }
    void DeclarationTo(IJclInfoWriter& Dest) override {
        const bool anonymous = Anonymous(GetName());
        if (!anonymous) Dest.WriteText(GetName() + L" = ");
        if (BaseRecord() == FTypeInfo) {
            String names;
            for (int64_t i = GetMinValue(); i <= GetMaxValue(); ++i)
                names += (i == GetMinValue() ? L"" : L", ") + GetNames(static_cast<int>(i));
            Dest.WriteText(L"(" + names + L")");
        } else {
            Dest.WriteText(GetNames(static_cast<int>(GetMinValue())) + L" .. " +
                           GetNames(static_cast<int>(GetMaxValue())));
        }
        if (!anonymous) {
            Dest.WriteText(L"; // " + EnumText(GetOrdinalType()));
            Dest.WriteLine();
        }
    }

private:
    PTypeInfo BaseRecord() const { return FTypeData->BaseType ? FTypeData->BaseType : FTypeInfo; }
};

class TJclSetTypeInfo : public TJclOrdinalTypeInfo, public virtual IJclSetTypeInfo {
public:
    using TJclOrdinalTypeInfo::TJclOrdinalTypeInfo;

    std::shared_ptr<IJclOrdinalTypeInfo> GetBaseType() const override {
        return JclIntfCast<IJclOrdinalTypeInfo>(JclTypeInfoWrapper(FTypeData->CompType));
    }

    void GetAsList(const void* Value, bool WantRanges, TStrings* Strings) const override {
        const TShape s = Shape();
        auto update = UpdateScope(Strings);
        auto emit = [&](int runStart, int runEnd) {
            const int64_t first = s.Min + (runStart - s.FirstBit);
            const int64_t last = s.Min + (runEnd - s.FirstBit);
            if (WantRanges && first != last) {
                Strings->Add(s.Text(first) + L" .. " + s.Text(last));
            } else {
                for (int64_t ord = first; ord <= last; ++ord) Strings->Add(s.Text(ord));
            }
        };
        int runStart = -1;
        for (int p = s.FirstBit; p <= s.LastBit; ++p) {
            const bool set = TestBufferBit(Value, static_cast<unsigned>(p));
            if (set && runStart < 0) runStart = p;
            if (!set && runStart >= 0) {
                emit(runStart, p - 1);
                runStart = -1;
            }
        }
        if (runStart >= 0) emit(runStart, s.LastBit);
    }

    void SetAsList(void* Value, TStrings* Strings) const override {
        const TShape s = Shape();
        std::memset(Value, 0, static_cast<size_t>(s.LastBit / 8 + 1));
        auto update = UpdateScope(Strings);
        for (int i = 0; i < Strings->Count(); ++i) {
            const String item = Trim(Strings->Strings(i));
            if (item.empty()) continue;
            String first = item, last = item;
            const size_t dots = item.find(L"..");
            if (dots != String::npos) {
                first = Trim(item.substr(0, dots));
                last = Trim(item.substr(dots + 2));
            }
            int64_t firstOrd, lastOrd;
            if (s.Enum) {
                firstOrd = s.Enum->IndexOfName(first);
                if (firstOrd == -1) UnknownIdentifier(first);
                lastOrd = s.Enum->IndexOfName(last);
                if (lastOrd == -1) UnknownIdentifier(last);
            } else {
                firstOrd = StrToInt(first);
                lastOrd = StrToInt(last);
            }
            if (firstOrd > lastOrd) continue;
            // An element the set cannot hold has no bit in the value.
            if (firstOrd < s.Min) OutOfRange(firstOrd);
            if (lastOrd > s.Max) OutOfRange(lastOrd);
            for (int64_t ord = firstOrd; ord <= lastOrd; ++ord)
                SetBufferBit(Value, static_cast<unsigned>(ord - s.Min + s.FirstBit));
        }
    }

    String SaveValueToString(TObject* AnObj, const String& PropName) override {
        return GetSetProp(AnObj, PropName, false);
    }
    void LoadValueFromString(TObject* AnObj, const String& PropName, const String& Value) override {
        SetSetProp(AnObj, PropName, Value);
    }

    void WriteTo(IJclInfoWriter& Dest) override {
        TJclOrdinalTypeInfo::WriteTo(Dest);
        Dest.WriteLine(L"Based on: ");
        TIndent indent(Dest);
        GetBaseType()->WriteTo(Dest);
    }
    void DeclarationTo(IJclInfoWriter& Dest) override {
        const bool anonymous = Anonymous(GetName());
        if (!anonymous) Dest.WriteText(GetName() + L" = set of ");
        std::shared_ptr<IJclOrdinalTypeInfo> base = GetBaseType();
        if (Anonymous(base->GetName())) {
            if (base->GetTypeKind() == tkEnumeration)
                base->DeclarationTo(Dest);
            else
                Dest.WriteText(L"???");
        } else {
            Dest.WriteText(base->GetName());
        }
        if (!anonymous) {
            Dest.WriteText(L"; // " + EnumText(GetOrdinalType()));
            Dest.WriteLine();
        }
    }

private:
    // The element range and bit positions of the set's values.
    struct TShape {
        int64_t Min, Max;
        int FirstBit, LastBit;
        std::shared_ptr<IJclEnumerationTypeInfo> Enum;  // null for numbers
        String Text(int64_t ord) const { return Enum ? Enum->GetNames(static_cast<int>(ord)) : IntToStr(ord); }
    };
    TShape Shape() const {
        auto base = JclIntfCast<IJclOrdinalRangeTypeInfo>(GetBaseType());
        TShape s;
        s.Min = base->GetMinValue();
        s.Max = base->GetMaxValue();
        s.FirstBit = static_cast<int>(s.Min % 8);
        s.LastBit = static_cast<int>(s.Max - s.Min) + s.FirstBit;
        if (base->GetTypeKind() == tkEnumeration) s.Enum = JclIntfCast<IJclEnumerationTypeInfo>(base);
        return s;
    }
    [[noreturn]] static void UnknownIdentifier(const String& name) {
        throw EJclRTTIError(L"Unknown identifier '" + name + L"'.");
    }
    [[noreturn]] static void OutOfRange(int64_t ord) {
        throw EJclRTTIError(L"Value out of range (ordinal=" + IntToStr(ord) + L").");
    }
};

class TJclFloatTypeInfo : public TJclTypeInfo, public virtual IJclFloatTypeInfo {
public:
    using TJclTypeInfo::TJclTypeInfo;

    TFloatType GetFloatType() const override { return FTypeData->FloatType; }
    String SaveValueToString(TObject* AnObj, const String& PropName) override {
        return FloatToStr(GetFloatProp(AnObj, PropName), FormatSettings());
    }
    void LoadValueFromString(TObject* AnObj, const String& PropName, const String& Value) override {
        SetFloatProp(AnObj, PropName, StrToFloat(Value, FormatSettings()));
    }
    void WriteTo(IJclInfoWriter& Dest) override {
        TJclTypeInfo::WriteTo(Dest);
        Dest.WriteLine(L"Float type: " + EnumText(GetFloatType()));
    }
    void DeclarationTo(IJclInfoWriter& Dest) override {
        Dest.WriteLine(GetName() + L" = type " + EnumText(GetFloatType()).substr(2) + L";");
    }
};

class TJclStringTypeInfo : public TJclTypeInfo, public virtual IJclStringTypeInfo {
public:
    using TJclTypeInfo::TJclTypeInfo;

    int GetMaxLength() const override { return GetTypeKind() == tkString ? FTypeData->MaxLength : 0; }
    String SaveValueToString(TObject* AnObj, const String& PropName) override { return GetStrProp(AnObj, PropName); }
    void LoadValueFromString(TObject* AnObj, const String& PropName, const String& Value) override {
        SetStrProp(AnObj, PropName, Value);
    }
    void WriteTo(IJclInfoWriter& Dest) override {
        TJclTypeInfo::WriteTo(Dest);
        if (GetTypeKind() == tkString) Dest.WriteLine(L"Max length: " + IntToStr(GetMaxLength()));
    }
    void DeclarationTo(IJclInfoWriter& Dest) override {
        const bool anonymous = Anonymous(GetName());
        if (!anonymous) Dest.WriteText(GetName() + L" = ");
        switch (GetTypeKind()) {
        case tkUString: Dest.WriteText(L"UnicodeString"); break;
        case tkLString: Dest.WriteText(L"AnsiString"); break;
        case tkWString: Dest.WriteText(L"WideString"); break;
        default: Dest.WriteText(L"string[" + IntToStr(GetMaxLength()) + L"]"); break;
        }
        if (!anonymous) Dest.WriteLine(L";");
    }
};

class TJclInt64TypeInfo : public TJclTypeInfo, public virtual IJclInt64TypeInfo {
public:
    using TJclTypeInfo::TJclTypeInfo;

    int64_t GetMinValue() const override { return FTypeData->MinInt64Value; }
    int64_t GetMaxValue() const override { return FTypeData->MaxInt64Value; }
    String SaveValueToString(TObject* AnObj, const String& PropName) override {
        return IntToStr(GetInt64Prop(AnObj, PropName));
    }
    void LoadValueFromString(TObject* AnObj, const String& PropName, const String& Value) override {
        SetInt64Prop(AnObj, PropName, StrToInt64(Value));
    }
    void WriteTo(IJclInfoWriter& Dest) override {
        TJclTypeInfo::WriteTo(Dest);
        Dest.WriteLine(L"Min value: " + IntToStr(GetMinValue()));
        Dest.WriteLine(L"Max value: " + IntToStr(GetMaxValue()));
    }
    void DeclarationTo(IJclInfoWriter& Dest) override {
        Dest.WriteLine(GetName() + L" = " + IntToStr(GetMinValue()) + L" .. " + IntToStr(GetMaxValue()) + L";");
    }
};

// Specifier texts of the dumps.
String SpecText(TJclPropSpecKind kind) {
    switch (kind) {
    case pskStaticMethod: return L"static method";
    case pskVirtualMethod: return L"virtual method";
    case pskField: return L"field";
    default: return String();
    }
}

TJclPropSpecKind AccessKind(TPropAccess access) {
    switch (access) {
    case paField: return pskField;
    case paMethod: return pskStaticMethod;
    default: return pskNone;
    }
}

class TJclPropInfo : public virtual IJclPropInfo {
public:
    explicit TJclPropInfo(PPropInfo APropInfo) : FPropInfo(APropInfo) {}

    PPropInfo GetPropInfo() const override { return FPropInfo; }
    std::shared_ptr<IJclTypeInfo> GetPropType() const override { return JclTypeInfoWrapper(FPropInfo->PropType); }
    int GetIndex() const override { return FPropInfo->Index; }
    int GetDefault() const override { return FPropInfo->Default; }
    int16_t GetNameIndex() const override { return FPropInfo->NameIndex; }
    String GetName() const override { return FPropInfo->Name; }
    TJclPropSpecKind GetReaderType() const override { return AccessKind(FPropInfo->Reader); }
    TJclPropSpecKind GetWriterType() const override { return AccessKind(FPropInfo->Writer); }
    TJclPropSpecKind GetStoredType() const override {
        return FPropInfo->StoredProc ? pskStaticMethod : pskConstant;
    }
    uint32_t GetStoredValue() const override {
        return GetStoredType() == pskConstant && FPropInfo->StoredConst ? 1 : 0;
    }
    bool IsStored(TObject* AInstance) const override { return IsStoredProp(AInstance, FPropInfo); }
    bool HasDefault() const override { return FPropInfo->HasDefault(); }
    bool HasIndex() const override { return FPropInfo->HasIndex(); }

    String SaveValueToString(TObject* AnObj) override { return ValueType()->SaveValueToString(AnObj, GetName()); }
    void LoadValueFromString(TObject* AnObj, const String& Value) override {
        ValueType()->LoadValueFromString(AnObj, GetName(), Value);
    }

private:
    std::shared_ptr<IJclValueTypeInfo> ValueType() const {
        auto value = std::dynamic_pointer_cast<IJclValueTypeInfo>(GetPropType());
        if (!value)
            throw EJclRTTIError(L"The property " + GetName() + L" of type " + TypeName(FPropInfo->PropType) +
                                L" has no string value");
        return value;
    }

    PPropInfo FPropInfo;
};

class TJclClassTypeInfo : public TJclTypeInfo, public virtual IJclClassTypeInfo {
public:
    using TJclTypeInfo::TJclTypeInfo;

    TClass GetClassRef() const override { return FTypeData->ClassType; }
    std::shared_ptr<IJclClassTypeInfo> GetParent() const override {
        if (!FTypeData->ParentInfo) return nullptr;
        return JclIntfCast<IJclClassTypeInfo>(JclTypeInfoWrapper(FTypeData->ParentInfo));
    }
    int GetTotalPropertyCount() const override { return FTypeData->PropCount(); }
    int GetPropertyCount() const override { return static_cast<int>(OwnProps().size()); }
    std::shared_ptr<IJclPropInfo> GetProperties(int PropIdx) const override {
        const std::vector<TPropInfo*>& own = OwnProps();
        if (PropIdx < 0) return nullptr;
        if (PropIdx >= static_cast<int>(own.size())) {
            std::shared_ptr<IJclClassTypeInfo> parent = GetParent();
            return parent ? parent->GetProperties(PropIdx - static_cast<int>(own.size())) : nullptr;
        }
        return std::make_shared<TJclPropInfo>(own[static_cast<size_t>(PropIdx)]);
    }
    std::shared_ptr<IJclPropInfo> GetPropNames(const String& Name) const override {
        PPropInfo p = ::GetPropInfo(FTypeInfo, Name);
        return p ? std::make_shared<TJclPropInfo>(p) : nullptr;
    }
    String GetUnitName() const override { return FTypeData->UnitName; }

    // A class has no text form; a dotted name must still lead to an object.
    String SaveValueToString(TObject* AnObj, const String& PropName) override { NoText(AnObj, PropName); }
    void LoadValueFromString(TObject* AnObj, const String& PropName, const String&) override {
        NoText(AnObj, PropName);
    }

    void WriteTo(IJclInfoWriter& Dest) override {
        TJclTypeInfo::WriteTo(Dest);
        std::shared_ptr<IJclClassTypeInfo> parent = GetParent();
        Dest.WriteLine(L"Class name: " + String(GetClassRef() ? GetClassRef()->Name : L""));
        Dest.WriteLine(L"Parent: " + (parent && parent->GetClassRef() ? String(parent->GetClassRef()->Name) : String()));
        Dest.WriteLine(L"Unit name: " + GetUnitName());
        Dest.WriteLine(L"Property count: " + IntToStr(GetPropertyCount()) + L" (" +
                       IntToStr(GetTotalPropertyCount()) + L")");
        TIndent indent(Dest);
        for (int i = 0; i < GetPropertyCount(); ++i) {
            std::shared_ptr<IJclPropInfo> p = GetProperties(i);
            Dest.WriteLine(p->GetName() + L": " + TypeName(p->GetPropInfo()->PropType));
            TIndent inner(Dest);
            if (p->HasIndex()) Dest.WriteLine(L"[index " + IntToStr(p->GetIndex()) + L"]");
            if (p->HasDefault()) Dest.WriteLine(L"[default " + IntToStr(p->GetDefault()) + L"]");
            if (p->GetReaderType() != pskNone) Dest.WriteLine(L"[read " + SpecText(p->GetReaderType()) + L"]");
            if (p->GetWriterType() != pskNone) Dest.WriteLine(L"[write " + SpecText(p->GetWriterType()) + L"]");
            if (p->GetStoredType() == pskConstant)
                Dest.WriteLine(String(L"[stored=") + (p->GetStoredValue() ? L"True" : L"False") + L"]");
            else
                Dest.WriteLine(L"[stored=" + SpecText(p->GetStoredType()) + L"]");
        }
    }

    void DeclarationTo(IJclInfoWriter& Dest) override {
        std::shared_ptr<IJclClassTypeInfo> parent = GetParent();
        if (parent && !SameText(parent->GetName(), L"TObject")) {
            Dest.WriteText(GetName() + L" = class(" + parent->GetName());
            Dest.WriteLine(L") // unit " + GetUnitName());
        } else {
            Dest.WriteLine(GetName() + L" = class // unit " + GetUnitName());
        }
        if (GetPropertyCount() > 0) {
            Dest.WriteLine(L"published");
            TIndent indent(Dest);
            for (int i = 0; i < GetPropertyCount(); ++i) {
                std::shared_ptr<IJclPropInfo> p = GetProperties(i);
                Dest.WriteText(L"property " + p->GetName() + L": " + TypeName(p->GetPropInfo()->PropType));
                if (p->HasIndex()) Dest.WriteText(L" index " + IntToStr(p->GetIndex()));
                if (p->GetReaderType() != pskNone) Dest.WriteText(L" read [" + SpecText(p->GetReaderType()) + L"]");
                if (p->GetWriterType() != pskNone) Dest.WriteText(L" write [" + SpecText(p->GetWriterType()) + L"]");
                if (p->GetStoredType() == pskConstant)
                    Dest.WriteText(p->GetStoredValue() ? L" stored = True" : L" stored = False");
                else
                    Dest.WriteText(L" stored = [" + SpecText(p->GetStoredType()) + L"]");
                if (p->HasDefault()) Dest.WriteText(L" default " + IntToStr(p->GetDefault()));
                Dest.WriteLine(L";");
            }
        }
        Dest.WriteLine(L"end;");
    }

private:
    const std::vector<TPropInfo*>& OwnProps() const {
        GetPropInfos(FTypeInfo);  // completes republished properties from the inherited ones
        return FTypeData->OwnProps;
    }
    [[noreturn]] void NoText(TObject* AnObj, const String& PropName) const {
        const size_t dot = PropName.find(L'.');
        if (dot != String::npos) GetObjectProp(AnObj, PropName.substr(0, dot));
        throw EJclRTTIError(L"The property " + PropName + L" of type " + GetName() + L" has no string value");
    }
};

class TJclEventParamInfo : public virtual IJclEventParamInfo {
public:
    explicit TJclEventParamInfo(const TParamRecord* AParam) : FParam(AParam) {}

    TParamFlags GetFlags() const override { return FParam->Flags; }
    String GetName() const override { return FParam->ParamName; }
    int GetRecSize() const override {
        return static_cast<int>(FParam->ParamName.size() + FParam->TypeName.size()) + 3;
    }
    String GetTypeName() const override { return FParam->TypeName; }
    const TParamRecord* GetParam() const override { return FParam; }

private:
    const TParamRecord* FParam;
};

class TJclEventTypeInfo : public TJclTypeInfo, public virtual IJclEventTypeInfo {
public:
    using TJclTypeInfo::TJclTypeInfo;

    TMethodKind GetMethodKind() const override { return FTypeData->MethodKind; }
    int GetParameterCount() const override { return static_cast<int>(FTypeData->Params.size()); }
    std::shared_ptr<IJclEventParamInfo> GetParameters(int ParamIdx) const override {
        if (ParamIdx < 0 || ParamIdx >= GetParameterCount()) return nullptr;
        return std::make_shared<TJclEventParamInfo>(&FTypeData->Params[static_cast<size_t>(ParamIdx)]);
    }
    String GetResultTypeName() const override {
        return GetMethodKind() == mkFunction ? FTypeData->ResultType : String();
    }

    void WriteTo(IJclInfoWriter& Dest) override {
        TJclTypeInfo::WriteTo(Dest);
        Dest.WriteLine(L"Method kind: " + EnumText(GetMethodKind()));
        Dest.WriteLine(L"Parameter count: " + IntToStr(GetParameterCount()));
        {
            TIndent indent(Dest);
            for (int i = 0; i < GetParameterCount(); ++i) {
                std::shared_ptr<IJclEventParamInfo> p = GetParameters(i);
                if (i > 0) Dest.WriteLine();
                Dest.WriteLine(L"Name: " + p->GetName());
                Dest.WriteLine(L"Type: " + p->GetTypeName());
                Dest.WriteLine(L"Flags: " + SetText(p->GetFlags()));
            }
        }
        if (GetMethodKind() == mkFunction) Dest.WriteLine(L"Return type: " + GetResultTypeName());
    }

    void DeclarationTo(IJclInfoWriter& Dest) override {
        Dest.WriteText(GetName() + L" = " + (GetMethodKind() == mkFunction ? L"function" : L"procedure"));
        for (int i = 0; i < GetParameterCount(); ++i) {
            std::shared_ptr<IJclEventParamInfo> p = GetParameters(i);
            const TParamFlags flags = p->GetFlags();
            String text = i == 0 ? L"(" : L"; ";
            if (flags.Contains(pfVar))
                text += L"var ";
            else if (flags.Contains(pfConst))
                text += L"const ";
            else if (flags.Contains(pfOut))
                text += L"out ";
            text += p->GetName();
            if (!p->GetTypeName().empty()) {
                text += L": ";
                if (flags.Contains(pfArray)) {
                    text += L"array of ";
                    text += SameText(p->GetTypeName(), L"TVarRec") ? String(L"const") : p->GetTypeName();
                } else {
                    text += p->GetTypeName();
                }
            }
            Dest.WriteText(text);
        }
        if (GetParameterCount() > 0) Dest.WriteText(L")");
        if (GetMethodKind() == mkFunction) Dest.WriteText(L": " + GetResultTypeName());
        Dest.WriteLine(L" of object;");
    }
};

class TJclInterfaceTypeInfo : public TJclTypeInfo, public virtual IJclInterfaceTypeInfo {
public:
    using TJclTypeInfo::TJclTypeInfo;

    std::shared_ptr<IJclInterfaceTypeInfo> GetParent() const override {
        if (!FTypeData->IntfParent) return nullptr;
        return JclIntfCast<IJclInterfaceTypeInfo>(JclTypeInfoWrapper(FTypeData->IntfParent));
    }
    TIntfFlagsBase GetFlags() const override { return FTypeData->IntfFlags; }
    GUID GetGUID() const override { return GetFlags().Contains(ifHasGuid) ? FTypeData->Guid : GUID{}; }
    // The framework's interface records carry no properties.
    int GetPropertyCount() const override { return 0; }
    String GetUnitName() const override { return FTypeData->IntfUnit; }

    void WriteTo(IJclInfoWriter& Dest) override {
        TJclTypeInfo::WriteTo(Dest);
        if (GetFlags().Contains(ifHasGuid)) Dest.WriteLine(L"GUID: " + GuidToText(GetGUID()));
        Dest.WriteLine(L"Flags: " + SetText(GetFlags()));
        Dest.WriteLine(L"Unit name: " + GetUnitName());
        if (std::shared_ptr<IJclInterfaceTypeInfo> parent = GetParent()) Dest.WriteLine(L"Parent: " + parent->GetName());
        Dest.WriteLine(L"Property count: " + IntToStr(GetPropertyCount()));
    }

    void DeclarationTo(IJclInfoWriter& Dest) override {
        const bool disp = GetFlags().Contains(ifDispInterface);
        Dest.WriteText(GetName() + L" = " + (disp ? L"dispinterface" : L"interface"));
        std::shared_ptr<IJclInterfaceTypeInfo> parent = GetParent();
        if (parent && !disp && !SameText(parent->GetName(), L"IUnknown")) Dest.WriteText(L"(" + parent->GetName() + L")");
        Dest.WriteLine(L" // unit " + GetUnitName());
        {
            TIndent indent(Dest);
            if (GetFlags().Contains(ifHasGuid)) Dest.WriteLine(L"['" + GuidToText(GetGUID()) + L"']");
        }
        Dest.WriteLine(L"end;");
    }
};

class TJclDynArrayTypeInfo : public TJclTypeInfo, public virtual IJclDynArrayTypeInfo {
public:
    using TJclTypeInfo::TJclTypeInfo;

    int GetElementSize() const override { return FTypeData->elSize; }
    std::shared_ptr<IJclTypeInfo> GetElementType() const override {
        if (FTypeData->elType) return JclTypeInfoWrapper(FTypeData->elType);
        if (FTypeData->elType2) return JclTypeInfoWrapper(FTypeData->elType2);
        return nullptr;
    }
    bool GetElementsNeedCleanup() const override { return FTypeData->elType != nullptr; }
    int GetVarType() const override { return FTypeData->varType; }
    String GetUnitName() const override { return FTypeData->DynUnitName; }

    void WriteTo(IJclInfoWriter& Dest) override {
        TJclTypeInfo::WriteTo(Dest);
        Dest.WriteLine(L"Element size: " + IntToStr(GetElementSize()));
        std::shared_ptr<IJclTypeInfo> element = GetElementType();
        if (!element) {
            Dest.WriteLine(L"Element type: ???");
        } else if (!Anonymous(element->GetName())) {
            Dest.WriteLine(L"Element type: " + element->GetName());
        } else {
            Dest.WriteLine(L"Element type: ");
            TIndent indent(Dest);
            element->WriteTo(Dest);
        }
        Dest.WriteText(L"Elements need clean up: ");
        Dest.WriteLine(GetElementsNeedCleanup() ? L"True" : L"False");
        Dest.WriteLine(L"Variant type: " + IntToStr(GetVarType()));
        Dest.WriteLine(L"Unit name: " + GetUnitName());
    }

    void DeclarationTo(IJclInfoWriter& Dest) override {
        const bool anonymous = Anonymous(GetName());
        Dest.WriteText(anonymous ? String(L"array of ") : GetName() + L" = array of ");
        std::shared_ptr<IJclTypeInfo> element = GetElementType();
        if (!element)
            Dest.WriteText(L"???");
        else if (Anonymous(element->GetName()))
            element->DeclarationTo(Dest);
        else
            Dest.WriteText(element->GetName());
        if (!anonymous) Dest.WriteLine(L"; // Unit " + GetUnitName());
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// Free routines

std::shared_ptr<IJclTypeInfo> JclTypeInfoWrapper(PTypeInfo ATypeInfo) {
    if (!ATypeInfo) return nullptr;
    switch (ATypeInfo->Kind) {
    case tkInteger:
    case tkChar:
    case tkWChar: return std::make_shared<TJclOrdinalRangeTypeInfo>(ATypeInfo);
    case tkEnumeration: return std::make_shared<TJclEnumerationTypeInfo>(ATypeInfo);
    case tkFloat: return std::make_shared<TJclFloatTypeInfo>(ATypeInfo);
    case tkString:
    case tkLString:
    case tkWString:
    case tkUString: return std::make_shared<TJclStringTypeInfo>(ATypeInfo);
    case tkSet: return std::make_shared<TJclSetTypeInfo>(ATypeInfo);
    case tkClass: return std::make_shared<TJclClassTypeInfo>(ATypeInfo);
    case tkMethod: return std::make_shared<TJclEventTypeInfo>(ATypeInfo);
    case tkInterface: return std::make_shared<TJclInterfaceTypeInfo>(ATypeInfo);
    case tkInt64: return std::make_shared<TJclInt64TypeInfo>(ATypeInfo);
    case tkDynArray: return std::make_shared<TJclDynArrayTypeInfo>(ATypeInfo);
    default: return std::make_shared<TJclTypeInfo>(ATypeInfo);
    }
}

String JclSetToTextList(PTypeInfo ATypeInfo, const void* Value, bool WantBrackets, bool WantRanges,
                        TStrings* Strings) {
    const int start = Strings->Count();
    JclIntfCast<IJclSetTypeInfo>(JclTypeInfoWrapper(ATypeInfo))->GetAsList(Value, WantRanges, Strings);
    String result;
    for (int i = start; i < Strings->Count(); ++i) {
        if (!result.empty()) result += L", ";
        result += Strings->Strings(i);
    }
    return WantBrackets ? L"[" + result + L"]" : result;
}

String JclSetToText(PTypeInfo ATypeInfo, const void* Value, bool WantBrackets, bool WantRanges) {
    TStringList list;
    return JclSetToTextList(ATypeInfo, Value, WantBrackets, WantRanges, &list);
}

void JclTextToSet(PTypeInfo ATypeInfo, void* SetVar, const String& Text) {
    std::shared_ptr<IJclSetTypeInfo> info = JclIntfCast<IJclSetTypeInfo>(JclTypeInfoWrapper(ATypeInfo));
    TStringList list;
    SplitTextToList(Text, L",", &list, true);
    if (list.Count() > 0 && !list.Strings(0).empty() && list.Strings(0)[0] == L'[') {
        list.SetStrings(0, list.Strings(0).substr(1));
        // The closing bracket must be there: dropping whatever character
        // ends the text would silently lose part of the last element.
        const int last = list.Count() - 1;
        const String tail = TrimRight(list.Strings(last));
        if (tail.empty() || tail.back() != L']')
            throw EJclRTTIError(L"Set text '" + Text + L"' has no closing bracket");
        list.SetStrings(last, tail.substr(0, tail.size() - 1));
    }
    info->SetAsList(SetVar, &list);
}

String JclOrdinalToName(PTypeInfo ATypeInfo, const void* Value) {
    const TTypeData* data = GetTypeData(ATypeInfo);
    const auto* p = static_cast<const uint8_t*>(Value);
    int64_t v;
    switch (data->OrdType) {
    case otSByte: v = static_cast<int8_t>(p[0]); break;
    case otUByte: v = p[0]; break;
    case otSWord: { int16_t x; std::memcpy(&x, p, 2); v = x; break; }
    case otUWord: { uint16_t x; std::memcpy(&x, p, 2); v = x; break; }
    case otSLong: { int32_t x; std::memcpy(&x, p, 4); v = x; break; }
    case otULong: { uint32_t x; std::memcpy(&x, p, 4); v = x; break; }
    default: v = 0; break;
    }
    if (v >= Widen(data, data->MinValue) && v <= Widen(data, data->MaxValue))
        return ATypeInfo->Kind == tkEnumeration ? GetEnumName(ATypeInfo, static_cast<int>(v)) : IntToStr(v);
    return L"Value out of range (ordinal=" + IntToStr(v) + L").";
}
