// Type information access: reference-counted wrappers over the framework's
// type records, one wrapper class per group of type kinds, handed out as
// interfaces (std::shared_ptr); set values to text and back; ordinal names;
// property values as text; and two text dumps of every type (a report of
// labelled lines and a declaration in the source language's notation).
//
// A wrapper implements its own interface and every ancestor of it, so a
// reference casts (JclIntfCast, or std::dynamic_pointer_cast for a test) to
// any interface of its chain and to no other.
//
// Set values are the platform's bit strings: the value starts at the byte
// that holds the element type's MinValue (MinValue div 8) and ends at the
// byte that holds its MaxValue; element e is bit ((e - MinValue) + MinValue
// mod 8), bit p being bit (p mod 8) of byte (p div 8). A set property's value
// from GetOrdProp, stored little-endian, has this layout.
#pragma once

#include <memory>

#include "Classes.h"
#include "JclBase.h"
#include "TypInfo.h"

class TStrings;

T_EXCEPTION(EJclRTTIError, EJclError);

// How a published property's reader, writer or stored specifier is reached.
// The framework's records know fields, methods and constants, not addresses.
enum TJclPropSpecKind { pskNone, pskStaticMethod, pskVirtualMethod, pskField, pskConstant };

// The sink of the dumps, supplied by the caller.
class IJclInfoWriter : public virtual IInterface {
public:
    // Appends to the current line.
    virtual void WriteText(const String& S) = 0;
    // Appends and ends the line.
    virtual void WriteLine(const String& S = String()) = 0;
    // Indentation of the lines that follow.
    virtual void IncIndent() = 0;
    virtual void DecIndent() = 0;
};

class IJclBaseInfo : public virtual IInterface {
public:
    virtual void WriteTo(IJclInfoWriter& Dest) = 0;
    virtual void DeclarationTo(IJclInfoWriter& Dest) = 0;
};

class IJclTypeInfo : public virtual IJclBaseInfo {
public:
    virtual String GetName() const = 0;
    virtual const TTypeData* GetTypeData() const = 0;
    virtual PTypeInfo GetTypeInfo() const = 0;
    virtual TTypeKind GetTypeKind() const = 0;
};

// A type whose values a published property can give as text.
class IJclValueTypeInfo : public virtual IJclTypeInfo {
public:
    virtual String SaveValueToString(TObject* AnObj, const String& PropName) = 0;
    virtual void LoadValueFromString(TObject* AnObj, const String& PropName, const String& Value) = 0;
};

class IJclOrdinalTypeInfo : public virtual IJclValueTypeInfo {
public:
    virtual TOrdType GetOrdinalType() const = 0;
};

class IJclOrdinalRangeTypeInfo : public virtual IJclOrdinalTypeInfo {
public:
    virtual int64_t GetMinValue() const = 0;
    virtual int64_t GetMaxValue() const = 0;
};

class IJclEnumerationTypeInfo : public virtual IJclOrdinalRangeTypeInfo {
public:
    virtual std::shared_ptr<IJclEnumerationTypeInfo> GetBaseType() = 0;
    // The name of ordinal I of the base enumeration.
    virtual String GetNames(int I) const = 0;
    virtual String GetUnitName() const = 0;
    // The ordinal of a name (case-insensitive; the highest of duplicates), or -1.
    virtual int IndexOfName(const String& Name) const = 0;
};

class IJclSetTypeInfo : public virtual IJclOrdinalTypeInfo {
public:
    virtual std::shared_ptr<IJclOrdinalTypeInfo> GetBaseType() const = 0;
    // Adds the elements of the set value, ascending, one item each or (with
    // WantRanges) one "first .. last" item per run.
    virtual void GetAsList(const void* Value, bool WantRanges, TStrings* Strings) const = 0;
    // Rebuilds the set value from items (names or numbers, "a .. b" ranges).
    virtual void SetAsList(void* Value, TStrings* Strings) const = 0;
};

class IJclFloatTypeInfo : public virtual IJclValueTypeInfo {
public:
    virtual TFloatType GetFloatType() const = 0;
};

class IJclStringTypeInfo : public virtual IJclValueTypeInfo {
public:
    virtual int GetMaxLength() const = 0;
};

class IJclPropInfo : public virtual IInterface {
public:
    virtual PPropInfo GetPropInfo() const = 0;
    virtual std::shared_ptr<IJclTypeInfo> GetPropType() const = 0;
    virtual int GetIndex() const = 0;
    virtual int GetDefault() const = 0;
    virtual int16_t GetNameIndex() const = 0;
    virtual String GetName() const = 0;
    virtual TJclPropSpecKind GetReaderType() const = 0;
    virtual TJclPropSpecKind GetWriterType() const = 0;
    virtual TJclPropSpecKind GetStoredType() const = 0;
    // The constant of a pskConstant stored specifier (1 or 0); 0 otherwise.
    virtual uint32_t GetStoredValue() const = 0;
    virtual bool IsStored(TObject* AInstance) const = 0;
    virtual bool HasDefault() const = 0;
    virtual bool HasIndex() const = 0;
    virtual String SaveValueToString(TObject* AnObj) = 0;
    virtual void LoadValueFromString(TObject* AnObj, const String& Value) = 0;
};

class IJclClassTypeInfo : public virtual IJclValueTypeInfo {
public:
    virtual TClass GetClassRef() const = 0;
    virtual std::shared_ptr<IJclClassTypeInfo> GetParent() const = 0;
    // Published properties of the class and its ancestors.
    virtual int GetTotalPropertyCount() const = 0;
    // The class's own published properties.
    virtual int GetPropertyCount() const = 0;
    // Own properties first, then the parent's.
    virtual std::shared_ptr<IJclPropInfo> GetProperties(int PropIdx) const = 0;
    virtual std::shared_ptr<IJclPropInfo> GetPropNames(const String& Name) const = 0;
    virtual String GetUnitName() const = 0;
};

class IJclEventParamInfo : public virtual IInterface {
public:
    virtual TParamFlags GetFlags() const = 0;
    virtual String GetName() const = 0;
    virtual int GetRecSize() const = 0;
    virtual String GetTypeName() const = 0;
    virtual const TParamRecord* GetParam() const = 0;
};

class IJclEventTypeInfo : public virtual IJclTypeInfo {
public:
    virtual TMethodKind GetMethodKind() const = 0;
    virtual int GetParameterCount() const = 0;
    virtual std::shared_ptr<IJclEventParamInfo> GetParameters(int ParamIdx) const = 0;
    virtual String GetResultTypeName() const = 0;
};

class IJclInterfaceTypeInfo : public virtual IJclTypeInfo {
public:
    virtual std::shared_ptr<IJclInterfaceTypeInfo> GetParent() const = 0;
    virtual TIntfFlagsBase GetFlags() const = 0;
    virtual GUID GetGUID() const = 0;
    virtual int GetPropertyCount() const = 0;
    virtual String GetUnitName() const = 0;
};

class IJclInt64TypeInfo : public virtual IJclValueTypeInfo {
public:
    virtual int64_t GetMinValue() const = 0;
    virtual int64_t GetMaxValue() const = 0;
};

class IJclDynArrayTypeInfo : public virtual IJclTypeInfo {
public:
    virtual int GetElementSize() const = 0;
    virtual std::shared_ptr<IJclTypeInfo> GetElementType() const = 0;
    virtual bool GetElementsNeedCleanup() const = 0;
    virtual int GetVarType() const = 0;
    virtual String GetUnitName() const = 0;
};

// A reference to another interface of the same wrapper; EInvalidCast
// "Interface not supported" when the wrapper does not implement it.
template <class I, class From>
std::shared_ptr<I> JclIntfCast(const std::shared_ptr<From>& From_) {
    std::shared_ptr<I> result = std::dynamic_pointer_cast<I>(From_);
    if (!result) throw EInvalidCast(L"Interface not supported");
    return result;
}

// A new wrapper of the class that suits the record's kind.
std::shared_ptr<IJclTypeInfo> JclTypeInfoWrapper(PTypeInfo ATypeInfo);

// Adds the elements of a set value to Strings (earlier items stay and are not
// part of the result) and returns them joined by ", ", in brackets when asked.
String JclSetToTextList(PTypeInfo ATypeInfo, const void* Value, bool WantBrackets, bool WantRanges, TStrings* Strings);
String JclSetToText(PTypeInfo ATypeInfo, const void* Value, bool WantBrackets = false, bool WantRanges = false);
// Parses "[a, b]" or "a, b" (names, numbers, "a .. b" ranges) into a set
// value; empty text and "[]" clear it. Items are trimmed and names compared
// without regard to case. An unknown name, or a text that opens a bracket
// and does not close it, raises EJclRTTIError.
void JclTextToSet(PTypeInfo ATypeInfo, void* SetVar, const String& Text);
// The name of the ordinal stored at Value (as wide as the type's OrdType), or
// "Value out of range (ordinal=N)." outside the type's range.
String JclOrdinalToName(PTypeInfo ATypeInfo, const void* Value);
