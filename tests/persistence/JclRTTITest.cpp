// Type information wrappers on the framework's type records: kinds and
// interface casts, enumerations, set text in both directions (bit layout
// across bytes), ordinal names, property values as text, and the dumps.
#include <gtest/gtest.h>

#include "TestSupport.h"

#include <functional>
#include <vector>

#include "JclRTTI.h"
#include "JclSysUtils.h"
#include "Lists.h"

namespace rttitest {

T_ENUM(TPrimary, red, green, blue);
T_SET(TPrimaries, TPrimary)

}  // namespace rttitest

using namespace rttitest;

using TKeyEvent = Delegate<void(TObject*, uint16_t&)>;
T_EVENT_INFO(TKeyEvent, L"Sender: TObject; var Key: Word")

namespace {

using testsupport::MessageOf;

class TSample : public TPersistent {
    T_PUBLISHED_CLASS(TSample, TPersistent)
    T_PUBLISHED_ACCESS
public:
    TPrimary FColor = green;
    TPrimaries FColors;
    int32_t FCount = 0;
    wchar_t FLetter = L'a';
    double FRatio = 0;
    String FCaption;
    int64_t FBig = 0;
    TSample* FChild = nullptr;
    TNotifyEvent FOnChange;
    TKeyEvent FOnKey;
    int32_t FItems[2] = {};

    int32_t GetItem(int i) const { return FItems[i]; }
    void SetItem(int i, int32_t v) { FItems[i] = v; }
    bool CountStored() const { return FCount != 0; }
};

class TSampleChild : public TSample {
    T_PUBLISHED_CLASS(TSampleChild, TSample)
public:
    String FExtra;
};

class TPlain : public TObject {
    T_CLASS(TPlain, TObject)
};

}  // namespace

T_PUBLISHED(TSample) {
    P.Unit(L"SampleUnit");
    P.Prop(L"Color", &C::FColor).Default(green);
    P.Prop(L"Colors", &C::FColors);
    P.Prop(L"Count", &C::FCount).Stored(&C::CountStored);
    P.Prop(L"Letter", &C::FLetter);
    P.Prop(L"Ratio", &C::FRatio);
    P.Prop(L"Caption", &C::FCaption);
    P.Prop(L"Big", &C::FBig);
    P.Prop(L"Child", &C::FChild);
    P.Prop(L"OnChange", &C::FOnChange);
    P.Prop(L"OnKey", &C::FOnKey);
    P.Prop(L"Second", 1, &C::GetItem, &C::SetItem).Stored(false);
}

T_PUBLISHED(TSampleChild) {
    P.Unit(L"SampleUnit");
    P.Prop(L"Extra", &C::FExtra);
}

namespace {

// Lines with two blanks per indentation level.
class TTextWriter : public IJclInfoWriter {
public:
    void WriteText(const String& S) override {
        if (FAtLineStart) text += String(static_cast<size_t>(indent * 2), L' ');
        FAtLineStart = false;
        text += S;
    }
    void WriteLine(const String& S) override {
        if (!S.empty() || !FAtLineStart) WriteText(S);
        text += L"\n";
        FAtLineStart = true;
        if (++lines == failAtLine) throw Exception(L"writer failed");
    }
    void IncIndent() override { ++indent; }
    void DecIndent() override { --indent; }

    String text;
    int indent = 0;
    int lines = 0;
    int failAtLine = -1;

private:
    bool FAtLineStart = true;
};

String Report(PTypeInfo t) {
    TTextWriter w;
    JclTypeInfoWrapper(t)->WriteTo(w);
    EXPECT_EQ(w.indent, 0);
    return w.text;
}

String Declaration(PTypeInfo t) {
    TTextWriter w;
    JclTypeInfoWrapper(t)->DeclarationTo(w);
    EXPECT_EQ(w.indent, 0);
    return w.text;
}

PTypeInfo Warm() {  // green .. blue
    static PTypeInfo t = MakeSubrangeTypeInfo(L"TWarm", TypeInfo<TPrimary>(), 1, 2);
    return t;
}
PTypeInfo WarmSet() {
    static PTypeInfo t = MakeSetTypeInfo(L"TWarmSet", Warm());
    return t;
}
PTypeInfo SixToNineSet() {  // elements 6..9: two bytes
    static PTypeInfo t = MakeSetTypeInfo(L"TSixToNine", MakeSubrangeTypeInfo(L"TSixToNineRange", TypeInfo<int>(), 6, 9));
    return t;
}
PTypeInfo TenToTwentySet() {  // starts in the second byte
    static PTypeInfo t = MakeSetTypeInfo(L"TTenToTwenty", MakeSubrangeTypeInfo(L"TTenToTwentyRange", TypeInfo<int>(), 10, 20));
    return t;
}
PTypeInfo CharSet() {
    static PTypeInfo t = MakeSetTypeInfo(L"TCharSet", TypeInfo<char>());
    return t;
}
PTypeInfo AnonymousEnumSet() {
    static PTypeInfo t = MakeSetTypeInfo(L"TShapes", MakeEnumTypeInfo(L".anon", L"circle, square"));
    return t;
}

std::vector<uint8_t> Bits(std::initializer_list<int> positions, size_t bytes) {
    std::vector<uint8_t> v(bytes, 0);
    for (int p : positions) v[static_cast<size_t>(p / 8)] |= static_cast<uint8_t>(1 << (p % 8));
    return v;
}

}  // namespace

TEST(JclRTTI, FactoryPicksWrapperAndCastsFollowTheChain) {
    auto set = JclTypeInfoWrapper(TypeInfo<TPrimaries>());
    EXPECT_TRUE(std::dynamic_pointer_cast<IJclSetTypeInfo>(set));
    EXPECT_TRUE(std::dynamic_pointer_cast<IJclOrdinalTypeInfo>(set));
    EXPECT_TRUE(std::dynamic_pointer_cast<IJclValueTypeInfo>(set));
    EXPECT_TRUE(std::dynamic_pointer_cast<IJclBaseInfo>(set));
    EXPECT_FALSE(std::dynamic_pointer_cast<IJclOrdinalRangeTypeInfo>(set));
    EXPECT_EQ(MessageOf<EInvalidCast>([&] { JclIntfCast<IJclEnumerationTypeInfo>(set); }), L"Interface not supported");

    struct Case {
        PTypeInfo type;
        bool range, enumeration, value, cls, event, int64, str, flt;
    };
    PTypeInfo record = NewTypeInfo(tkRecord, L"TRec");
    const Case cases[] = {
        {TypeInfo<int>(), true, false, true, false, false, false, false, false},
        {TypeInfo<wchar_t>(), true, false, true, false, false, false, false, false},
        {TypeInfo<TPrimary>(), true, true, true, false, false, false, false, false},
        {TypeInfo<double>(), false, false, true, false, false, false, false, true},
        {TypeInfo<String>(), false, false, true, false, false, false, true, false},
        {TypeInfo<AnsiString>(), false, false, true, false, false, false, true, false},
        {TypeInfo<long long>(), false, false, true, false, false, true, false, false},
        {ClassTypeInfo(TSample::StaticClass()), false, false, true, true, false, false, false, false},
        {TypeInfo<TNotifyEvent>(), false, false, false, false, true, false, false, false},
        {record, false, false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        auto w = JclTypeInfoWrapper(c.type);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->GetTypeInfo(), c.type);
        EXPECT_EQ(w->GetTypeData(), &c.type->Data);
        EXPECT_EQ(w->GetName(), c.type->Name);
        EXPECT_EQ(w->GetTypeKind(), c.type->Kind);
        EXPECT_EQ(bool(std::dynamic_pointer_cast<IJclOrdinalRangeTypeInfo>(w)), c.range) << c.type->Name;
        EXPECT_EQ(bool(std::dynamic_pointer_cast<IJclEnumerationTypeInfo>(w)), c.enumeration) << c.type->Name;
        EXPECT_EQ(bool(std::dynamic_pointer_cast<IJclValueTypeInfo>(w)), c.value) << c.type->Name;
        EXPECT_EQ(bool(std::dynamic_pointer_cast<IJclClassTypeInfo>(w)), c.cls) << c.type->Name;
        EXPECT_EQ(bool(std::dynamic_pointer_cast<IJclEventTypeInfo>(w)), c.event) << c.type->Name;
        EXPECT_EQ(bool(std::dynamic_pointer_cast<IJclInt64TypeInfo>(w)), c.int64) << c.type->Name;
        EXPECT_EQ(bool(std::dynamic_pointer_cast<IJclStringTypeInfo>(w)), c.str) << c.type->Name;
        EXPECT_EQ(bool(std::dynamic_pointer_cast<IJclFloatTypeInfo>(w)), c.flt) << c.type->Name;
    }
    EXPECT_EQ(JclTypeInfoWrapper(nullptr), nullptr);
}

TEST(JclRTTI, OrdinalRangesAndEnumerations) {
    auto cardinal = JclIntfCast<IJclOrdinalRangeTypeInfo>(JclTypeInfoWrapper(TypeInfo<unsigned>()));
    EXPECT_EQ(cardinal->GetOrdinalType(), otULong);
    EXPECT_EQ(cardinal->GetMinValue(), 0);
    EXPECT_EQ(cardinal->GetMaxValue(), 4294967295LL);  // zero-extended
    auto integer = JclIntfCast<IJclOrdinalRangeTypeInfo>(JclTypeInfoWrapper(TypeInfo<int>()));
    EXPECT_EQ(integer->GetMinValue(), INT32_MIN);
    EXPECT_EQ(integer->GetMaxValue(), INT32_MAX);

    auto primary = JclIntfCast<IJclEnumerationTypeInfo>(JclTypeInfoWrapper(TypeInfo<TPrimary>()));
    EXPECT_EQ(primary->GetBaseType().get(), primary.get());  // its own base: the same wrapper
    EXPECT_EQ(primary->GetNames(2), L"blue");
    EXPECT_EQ(primary->IndexOfName(L"GREEN"), 1);
    EXPECT_EQ(primary->IndexOfName(L"purple"), -1);

    auto warm = JclIntfCast<IJclEnumerationTypeInfo>(JclTypeInfoWrapper(Warm()));
    EXPECT_EQ(warm->GetBaseType()->GetTypeInfo(), TypeInfo<TPrimary>());
    EXPECT_EQ(warm->GetMinValue(), 1);
    EXPECT_EQ(warm->GetNames(1), L"green");  // names are the base's, by ordinal
    EXPECT_EQ(warm->IndexOfName(L"blue"), 2);
    EXPECT_EQ(warm->IndexOfName(L"red"), -1);  // outside the subrange

    auto dup = JclIntfCast<IJclEnumerationTypeInfo>(JclTypeInfoWrapper(MakeEnumTypeInfo(L"TDup", L"one, two, ONE", L"DupUnit")));
    EXPECT_EQ(dup->IndexOfName(L"one"), 2);  // the higher ordinal wins
    EXPECT_EQ(dup->GetUnitName(), L"DupUnit");
}

TEST(JclRTTI, SetValuesToText) {
    struct Case {
        PTypeInfo type;
        std::vector<uint8_t> value;
        bool brackets, ranges;
        const wchar_t* want;
    };
    const Case cases[] = {
        {TypeInfo<TPrimaries>(), Bits({}, 1), true, false, L"[]"},
        {TypeInfo<TPrimaries>(), Bits({}, 1), false, false, L""},
        {TypeInfo<TPrimaries>(), Bits({0, 2}, 1), true, false, L"[red, blue]"},
        {TypeInfo<TPrimaries>(), Bits({1, 2}, 1), false, true, L"green .. blue"},
        {TypeInfo<TPrimaries>(), Bits({0, 1, 2}, 1), true, true, L"[red .. blue]"},
        {TypeInfo<TPrimaries>(), Bits({0, 2}, 1), false, true, L"red, blue"},  // single elements never form ranges
        {TypeInfo<TPrimaries>(), Bits({0, 3, 7}, 1), true, false, L"[red]"},   // bits beyond the type are not elements
        // The subrange green..blue starts at bit 1 of the first byte.
        {WarmSet(), Bits({1, 2}, 1), true, false, L"[green, blue]"},
        {WarmSet(), Bits({0}, 1), true, false, L"[]"},
        // 6..9: bits 6 and 7 of byte 0, bits 0 and 1 of byte 1.
        {SixToNineSet(), Bits({6, 9}, 2), true, false, L"[6, 9]"},
        {SixToNineSet(), Bits({7, 8}, 2), false, true, L"7 .. 8"},
        // 10..20: the value starts at byte 1, element 10 is bit 2.
        {TenToTwentySet(), Bits({2, 12}, 2), true, false, L"[10, 20]"},
        {CharSet(), Bits({65, 66, 67, 255}, 32), false, true, L"65 .. 67, 255"},
        {CharSet(), Bits({0, 255}, 32), true, false, L"[0, 255]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JclSetToText(c.type, c.value.data(), c.brackets, c.ranges), c.want) << c.type->Name << " " << c.want;

    TStringList list;
    list.Add(L"earlier");
    const std::vector<uint8_t> v = Bits({0, 1}, 1);
    EXPECT_EQ(JclSetToTextList(TypeInfo<TPrimaries>(), v.data(), true, false, &list), L"[red, green]");
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[0], L"earlier");
    EXPECT_EQ(list[2], L"green");
}

TEST(JclRTTI, TextToSetValues) {
    struct Case {
        PTypeInfo type;
        const wchar_t* text;
        std::vector<uint8_t> want;
    };
    const Case cases[] = {
        {TypeInfo<TPrimaries>(), L"[red, blue]", Bits({0, 2}, 1)},
        {TypeInfo<TPrimaries>(), L"[ RED , blue ]", Bits({0, 2}, 1)},
        {TypeInfo<TPrimaries>(), L"red,blue", Bits({0, 2}, 1)},
        {TypeInfo<TPrimaries>(), L"[red .. blue]", Bits({0, 1, 2}, 1)},
        {TypeInfo<TPrimaries>(), L"[blue .. red]", Bits({}, 1)},
        {TypeInfo<TPrimaries>(), L"[]", Bits({}, 1)},
        {TypeInfo<TPrimaries>(), L"[ ]", Bits({}, 1)},
        {TypeInfo<TPrimaries>(), L"", Bits({}, 1)},
        {TypeInfo<TPrimaries>(), L"[red,]", Bits({0}, 1)},
        {TypeInfo<TPrimaries>(), L"[green] ", Bits({1}, 1)},
        {WarmSet(), L"[blue]", Bits({2}, 1)},
        {SixToNineSet(), L"[9, 6]", Bits({6, 9}, 2)},
        {SixToNineSet(), L"7..8", Bits({7, 8}, 2)},
        {TenToTwentySet(), L"[10, 20]", Bits({2, 12}, 2)},
        {CharSet(), L"[0, 65..67, 255]", Bits({0, 65, 66, 67, 255}, 32)},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> value(c.want.size(), 0xFF);  // every byte of the value is cleared first
        JclTextToSet(c.type, value.data(), c.text);
        EXPECT_EQ(value, c.want) << c.type->Name << " " << c.text;
    }

    // Round trip through the text.
    const std::vector<uint8_t> v = Bits({7, 8, 9}, 2);
    std::vector<uint8_t> back(2, 0);
    JclTextToSet(SixToNineSet(), back.data(), JclSetToText(SixToNineSet(), v.data(), true, true));
    EXPECT_EQ(back, v);
}

TEST(JclRTTI, TextToSetFailures) {
    auto parse = [](PTypeInfo t, const String& text, std::vector<uint8_t>& value) { JclTextToSet(t, value.data(), text); };
    std::vector<uint8_t> v(2, 0);
    using E = EJclRTTIError;
    // An opened bracket must be closed: nothing of the last element is dropped.
    EXPECT_EQ(MessageOf<E>([&] { parse(TypeInfo<TPrimaries>(), L"[red, blue", v); }),
              L"Set text '[red, blue' has no closing bracket");
    EXPECT_EQ(MessageOf<E>([&] { parse(TypeInfo<TPrimaries>(), L"[red", v); }), L"Set text '[red' has no closing bracket");
    EXPECT_EQ(MessageOf<E>([&] { parse(TypeInfo<TPrimaries>(), L"[", v); }), L"Set text '[' has no closing bracket");
    // A blank before the bracket: not unbracketed.
    EXPECT_EQ(MessageOf<E>([&] { parse(TypeInfo<TPrimaries>(), L" [red]", v); }), L"Unknown identifier '[red]'.");
    // Elements before the failing item stay set.
    v = {0, 0};
    EXPECT_EQ(MessageOf<E>([&] { parse(TypeInfo<TPrimaries>(), L"[red, purple, blue]", v); }), L"Unknown identifier 'purple'.");
    EXPECT_EQ(v[0], 0x01);
    EXPECT_EQ(MessageOf<E>([&] { parse(TypeInfo<TPrimaries>(), L"red .. pink", v); }), L"Unknown identifier 'pink'.");
    EXPECT_EQ(MessageOf<E>([&] { parse(WarmSet(), L"red", v); }), L"Unknown identifier 'red'.");
    // A number the set cannot hold has no bit: reported, nothing written outside the value.
    std::vector<uint8_t> guarded = {0, 0, 0xAA};
    EXPECT_EQ(MessageOf<E>([&] { JclTextToSet(SixToNineSet(), guarded.data(), L"[6, 300]"); }),
              L"Value out of range (ordinal=300).");
    EXPECT_EQ(guarded[2], 0xAA);
    EXPECT_EQ(MessageOf<E>([&] { parse(SixToNineSet(), L"5", v); }), L"Value out of range (ordinal=5).");
    EXPECT_THROW(parse(SixToNineSet(), L"seven", v), EConvertError);
    EXPECT_THROW(parse(TypeInfo<TPrimary>(), L"red", v), EInvalidCast);  // not a set type
}

TEST(JclRTTI, OrdinalNames) {
    const uint8_t one = 1, nine = 9;
    EXPECT_EQ(JclOrdinalToName(TypeInfo<TPrimary>(), &one), L"green");
    EXPECT_EQ(JclOrdinalToName(TypeInfo<TPrimary>(), &nine), L"Value out of range (ordinal=9).");
    EXPECT_EQ(JclOrdinalToName(Warm(), &one), L"green");
    const uint8_t zero = 0;
    EXPECT_EQ(JclOrdinalToName(Warm(), &zero), L"Value out of range (ordinal=0).");
    const int8_t minus = -3;
    PTypeInfo small = MakeSubrangeTypeInfo(L"TSmall", TypeInfo<int>(), -2, 5);
    ASSERT_EQ(small->Data.OrdType, otSByte);
    EXPECT_EQ(JclOrdinalToName(small, &minus), L"Value out of range (ordinal=-3).");
    const int8_t two = 2;
    EXPECT_EQ(JclOrdinalToName(small, &two), L"2");
    const uint32_t big = 4000000000u;
    EXPECT_EQ(JclOrdinalToName(TypeInfo<unsigned>(), &big), L"4000000000");
    const uint32_t kind = tkClass;  // only the first byte is read for otUByte
    EXPECT_EQ(JclOrdinalToName(TypeInfo<TTypeKind>(), &kind), L"tkClass");
}

TEST(JclRTTI, ClassPropertiesAndTheirValuesAsText) {
    auto cls = JclIntfCast<IJclClassTypeInfo>(JclTypeInfoWrapper(ClassTypeInfo(TSampleChild::StaticClass())));
    EXPECT_EQ(cls->GetClassRef(), TSampleChild::StaticClass());
    EXPECT_EQ(cls->GetUnitName(), L"SampleUnit");
    EXPECT_EQ(cls->GetPropertyCount(), 1);
    EXPECT_EQ(cls->GetTotalPropertyCount(), 12);
    EXPECT_EQ(cls->GetProperties(0)->GetName(), L"Extra");  // own first
    EXPECT_EQ(cls->GetProperties(1)->GetName(), L"Color");  // then the parent's
    EXPECT_EQ(cls->GetProperties(11)->GetName(), L"Second");
    EXPECT_EQ(cls->GetProperties(12), nullptr);
    EXPECT_EQ(cls->GetParent()->GetClassRef(), TSample::StaticClass());
    EXPECT_EQ(cls->GetParent()->GetParent()->GetParent()->GetClassRef(), TObject::StaticClass());
    EXPECT_EQ(cls->GetParent()->GetParent()->GetParent()->GetParent(), nullptr);
    EXPECT_EQ(cls->GetPropNames(L"nope"), nullptr);

    auto color = cls->GetPropNames(L"color");
    ASSERT_TRUE(color);
    EXPECT_TRUE(color->HasDefault());
    EXPECT_EQ(color->GetDefault(), 1);
    EXPECT_FALSE(color->HasIndex());
    EXPECT_EQ(color->GetReaderType(), pskField);
    EXPECT_EQ(color->GetStoredType(), pskConstant);
    EXPECT_EQ(color->GetStoredValue(), 1u);
    EXPECT_EQ(color->GetPropType()->GetTypeInfo(), TypeInfo<TPrimary>());
    auto second = cls->GetPropNames(L"Second");
    EXPECT_TRUE(second->HasIndex());
    EXPECT_EQ(second->GetIndex(), 1);
    EXPECT_EQ(second->GetReaderType(), pskStaticMethod);
    EXPECT_EQ(second->GetStoredValue(), 0u);

    TSampleChild obj;
    auto count = cls->GetPropNames(L"Count");
    EXPECT_EQ(count->GetStoredType(), pskStaticMethod);
    EXPECT_FALSE(count->IsStored(&obj));
    obj.FCount = 3;
    EXPECT_TRUE(count->IsStored(&obj));

    struct Case {
        const wchar_t *prop, *text;
    };
    const Case cases[] = {
        {L"Color", L"blue"},       {L"Colors", L"red,blue"}, {L"Count", L"-17"},  {L"Letter", L"90"},
        {L"Ratio", L"2.5"},        {L"Caption", L"a b, c"},  {L"Big", L"9876543210123"},
        {L"Second", L"44"},        {L"Extra", L""},
    };
    for (const Case& c : cases) {
        auto p = cls->GetPropNames(c.prop);
        ASSERT_TRUE(p) << c.prop;
        p->LoadValueFromString(&obj, c.text);
        EXPECT_EQ(p->SaveValueToString(&obj), c.text) << c.prop;
    }
    EXPECT_EQ(obj.FColor, blue);
    EXPECT_EQ(obj.FColors, (TPrimaries{red, blue}));
    EXPECT_EQ(obj.FLetter, L'Z');
    EXPECT_EQ(obj.FBig, 9876543210123LL);
    EXPECT_EQ(obj.FItems[1], 44);

    // Conversion errors leave the value as it was.
    EXPECT_THROW(cls->GetPropNames(L"Count")->LoadValueFromString(&obj, L"x"), EConvertError);
    EXPECT_EQ(obj.FCount, -17);
    EXPECT_THROW(cls->GetPropNames(L"Color")->LoadValueFromString(&obj, L"purple"), Exception);
    EXPECT_EQ(obj.FColor, blue);

    using E = EJclRTTIError;
    EXPECT_EQ(MessageOf<E>([&] { cls->GetPropNames(L"Child")->SaveValueToString(&obj); }),
              L"The property Child of type TSample has no string value");
    EXPECT_EQ(MessageOf<E>([&] { cls->GetPropNames(L"OnChange")->SaveValueToString(&obj); }),
              L"The property OnChange of type TNotifyEvent has no string value");
    auto sampleType = JclIntfCast<IJclValueTypeInfo>(JclTypeInfoWrapper(ClassTypeInfo(TSample::StaticClass())));
    EXPECT_EQ(MessageOf<E>([&] { sampleType->LoadValueFromString(&obj, L"Child.Caption", L"x"); }),
              L"The property Child.Caption of type TSample has no string value");
    EXPECT_THROW(sampleType->SaveValueToString(&obj, L"Nothing.Caption"), EPropertyError);
}

TEST(JclRTTI, ReportsOfOrdinalTypes) {
    auto mask = [](String text) {  // the record address differs from run to run
        size_t p = text.find(L"Type info: ");
        while (p != String::npos) {
            size_t e = text.find(L'\n', p);
            text.replace(p + 11, e - p - 11, L"<addr>");
            p = text.find(L"Type info: ", p + 1);
        }
        return text;
    };
    EXPECT_EQ(mask(Report(TypeInfo<TPrimary>())),
              L"Name: TPrimary\n"
              L"Type kind: tkEnumeration\n"
              L"Type info: <addr>\n"
              L"Ordinal type: otUByte\n"
              L"Min value: 0\n"
              L"Max value: 2\n"
              L"Unit name: \n"
              L"Names: (red, green, blue)\n");
    EXPECT_EQ(mask(Report(TypeInfo<TPrimaries>())),
              L"Name: TPrimaries\n"
              L"Type kind: tkSet\n"
              L"Type info: <addr>\n"
              L"Ordinal type: otUByte\n"
              L"Based on: \n"
              L"  Name: TPrimary\n"
              L"  Type kind: tkEnumeration\n"
              L"  Type info: <addr>\n"
              L"  Ordinal type: otUByte\n"
              L"  Min value: 0\n"
              L"  Max value: 2\n"
              L"  Unit name: \n"
              L"  Names: (red, green, blue)\n");
    const String r = Report(TypeInfo<int>());
    EXPECT_NE(r.find(L"Type info: " + jcl::PointerText(TypeInfo<int>()) + L"\n"), String::npos);
    EXPECT_EQ(jcl::PointerText(reinterpret_cast<void*>(0xAB)).size(), sizeof(void*) * 2);
}

TEST(JclRTTI, ReportsOfOtherKinds) {
    auto body = [](const String& text) { return text.substr(text.find(L'\n', text.find(L"Type info: ")) + 1); };
    EXPECT_EQ(body(Report(ClassTypeInfo(TSampleChild::StaticClass()))),
              L"Class name: TSampleChild\n"
              L"Parent: TSample\n"
              L"Unit name: SampleUnit\n"
              L"Property count: 1 (12)\n"
              L"  Extra: string\n"
              L"    [read field]\n"
              L"    [write field]\n"
              L"    [stored=True]\n");
    const String sample = Report(ClassTypeInfo(TSample::StaticClass()));
    EXPECT_NE(sample.find(L"  Color: TPrimary\n    [default 1]\n    [read field]\n    [write field]\n    [stored=True]\n"),
              String::npos);
    EXPECT_NE(sample.find(L"  Count: Integer\n    [read field]\n    [write field]\n    [stored=static method]\n"),
              String::npos);
    EXPECT_NE(sample.find(L"  Second: Integer\n    [index 1]\n    [read static method]\n    [write static method]\n    [stored=False]\n"),
              String::npos);
    // The root class has no parent; the report still completes.
    EXPECT_NE(Report(ClassTypeInfo(TObject::StaticClass())).find(L"Parent: \nUnit name: \nProperty count: 0 (0)\n"),
              String::npos);

    EXPECT_EQ(body(Report(TypeInfo<TKeyEvent>())),
              L"Method kind: mkProcedure\n"
              L"Parameter count: 2\n"
              L"  Name: Sender\n"
              L"  Type: TObject\n"
              L"  Flags: []\n"
              L"\n"
              L"  Name: Key\n"
              L"  Type: Word\n"
              L"  Flags: [pfVar]\n");
    PTypeInfo query = MakeEventTypeInfo(L"TQueryEvent", L"const Name: string", L"Boolean", typeid(void));
    EXPECT_NE(Report(query).find(L"  Flags: [pfConst]\nReturn type: Boolean\n"), String::npos);

    EXPECT_EQ(body(Report(TypeInfo<double>())), L"Float type: ftDouble\n");
    EXPECT_EQ(body(Report(TypeInfo<String>())), L"");
    TTypeInfo* shortString = NewTypeInfo(tkString, L"TShortName");
    shortString->Data.MaxLength = 20;
    EXPECT_EQ(body(Report(shortString)), L"Max length: 20\n");
    EXPECT_EQ(body(Report(TypeInfo<long long>())),
              L"Min value: -9223372036854775808\nMax value: 9223372036854775807\n");

    TTypeInfo* intf = NewTypeInfo(tkInterface, L"IThing");
    intf->Data.IntfFlags = TIntfFlags{ifHasGuid, ifDispatch};
    intf->Data.Guid = {0x7DAD5220, 0x46EA, 0x11D5, {0xB0, 0xC0, 0x48, 0x54, 0xE8, 0x25, 0xF3, 0x45}};
    intf->Data.IntfUnit = L"Things";
    TTypeInfo* unknown = NewTypeInfo(tkInterface, L"IUnknown");
    intf->Data.IntfParent = unknown;
    EXPECT_EQ(body(Report(intf)),
              L"GUID: {7DAD5220-46EA-11D5-B0C0-4854E825F345}\n"
              L"Flags: [ifHasGuid, ifDispatch]\n"
              L"Unit name: Things\n"
              L"Parent: IUnknown\n"
              L"Property count: 0\n");
    auto intfInfo = JclIntfCast<IJclInterfaceTypeInfo>(JclTypeInfoWrapper(unknown));
    EXPECT_EQ(GuidToText(intfInfo->GetGUID()), L"{00000000-0000-0000-0000-000000000000}");
    EXPECT_EQ(intfInfo->GetParent(), nullptr);

    TTypeInfo* arr = NewTypeInfo(tkDynArray, L"TIntArray");
    arr->Data.elSize = 4;
    arr->Data.elType2 = TypeInfo<int>();
    arr->Data.varType = 3;
    arr->Data.DynUnitName = L"Arrays";
    EXPECT_EQ(body(Report(arr)),
              L"Element size: 4\n"
              L"Element type: Integer\n"
              L"Elements need clean up: False\n"
              L"Variant type: 3\n"
              L"Unit name: Arrays\n");
    TTypeInfo* nested = NewTypeInfo(tkDynArray, L"TNested");
    nested->Data.elType = MakeEnumTypeInfo(L".inner", L"x");
    const String n = body(Report(nested));
    EXPECT_NE(n.find(L"Element type: \n  Name: .inner\n"), String::npos);
    EXPECT_NE(n.find(L"  Names: (x)\nElements need clean up: True\n"), String::npos);
    TTypeInfo* none = NewTypeInfo(tkDynArray, L"TNone");
    EXPECT_NE(Report(none).find(L"Element type: ???\n"), String::npos);
}

TEST(JclRTTI, Declarations) {
    TTypeInfo* shortString = NewTypeInfo(tkString, L"TShortName");
    shortString->Data.MaxLength = 20;
    TTypeInfo* intf = NewTypeInfo(tkInterface, L"IThing");
    intf->Data.IntfFlags = TIntfFlags{ifHasGuid};
    intf->Data.Guid = {0x84E57A52, 0x7219, 0x4248, {0xBD, 0xC7, 0x4A, 0xAC, 0xBF, 0xE2, 0x00, 0x2D}};
    intf->Data.IntfUnit = L"Things";
    TTypeInfo* base = NewTypeInfo(tkInterface, L"IBase");
    intf->Data.IntfParent = base;
    TTypeInfo* disp = NewTypeInfo(tkInterface, L"IDisp");
    disp->Data.IntfFlags = TIntfFlags{ifDispInterface};
    disp->Data.IntfParent = base;
    TTypeInfo* arr = NewTypeInfo(tkDynArray, L"TIntArray");
    arr->Data.elType2 = TypeInfo<int>();
    arr->Data.DynUnitName = L"Arrays";
    TTypeInfo* arrOfAnon = NewTypeInfo(tkDynArray, L"TRows");
    TTypeInfo* inner = NewTypeInfo(tkDynArray, L".row");
    inner->Data.elType = TypeInfo<double>();
    arrOfAnon->Data.elType = inner;
    TTypeInfo* missing = NewTypeInfo(tkDynArray, L"TMissing");

    struct Case {
        PTypeInfo type;
        const wchar_t* want;
    };
    const Case cases[] = {
        {TypeInfo<TPrimary>(), L"TPrimary = (red, green, blue); // otUByte\n"},
        {Warm(), L"TWarm = green .. blue; // otUByte\n"},
        {TypeInfo<TPrimaries>(), L"TPrimaries = set of TPrimary; // otUByte\n"},
        {AnonymousEnumSet(), L"TShapes = set of (circle, square); // otUByte\n"},
        {CharSet(), L"TCharSet = set of AnsiChar; // otULong\n"},
        {TypeInfo<char>(), L"AnsiChar = #0..#255; // otUByte\n"},
        {MakeSubrangeTypeInfo(L"TLower", TypeInfo<char>(), 'a', 'z'), L"TLower = 'a'..'z'; // otUByte\n"},
        {MakeSubrangeTypeInfo(L"TDigitsW", TypeInfo<wchar_t>(), 31, 127), L"TDigitsW = #31..#127; // otUWord\n"},
        {TypeInfo<int>(), L"Integer = -2147483648..2147483647; // otSLong\n"},
        {TypeInfo<double>(), L"Double = type Double;\n"},
        {TypeInfo<long double>(), L"Extended = type Extended;\n"},
        {TypeInfo<String>(), L"string = UnicodeString;\n"},
        {TypeInfo<AnsiString>(), L"AnsiString = AnsiString;\n"},
        {shortString, L"TShortName = string[20];\n"},
        {TypeInfo<long long>(), L"Int64 = -9223372036854775808 .. 9223372036854775807;\n"},
        {MakeEventTypeInfo(L"TSimpleEvent", L"", L"", typeid(void)), L"TSimpleEvent = procedure of object;\n"},
        {TypeInfo<TKeyEvent>(), L"TKeyEvent = procedure(Sender: TObject; var Key: Word) of object;\n"},
        {MakeEventTypeInfo(L"TQueryEvent", L"out Answer: Integer; Args: array of TVarRec; const Names: array of string; Raw",
                           L"Boolean", typeid(void)),
         L"TQueryEvent = function(out Answer: Integer; Args: array of const; const Names: array of string; Raw): Boolean"
         L" of object;\n"},
        {intf, L"IThing = interface(IBase) // unit Things\n  ['{84E57A52-7219-4248-BDC7-4AACBFE2002D}']\nend;\n"},
        {disp, L"IDisp = dispinterface // unit \nend;\n"},
        {arr, L"TIntArray = array of Integer; // Unit Arrays\n"},
        {arrOfAnon, L"TRows = array of array of Double; // Unit \n"},
        {missing, L"TMissing = array of ???; // Unit \n"},
        {NewTypeInfo(tkRecord, L"TRec"), L"// Declaration for 'TRec' not supported."},
        {ClassTypeInfo(TPlain::StaticClass()), L"TPlain = class // unit \nend;\n"},
        {ClassTypeInfo(TSampleChild::StaticClass()),
         L"TSampleChild = class(TSample) // unit SampleUnit\n"
         L"published\n"
         L"  property Extra: string read [field] write [field] stored = True;\n"
         L"end;\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Declaration(c.type), c.want) << c.type->Name;

    const String sample = Declaration(ClassTypeInfo(TSample::StaticClass()));
    EXPECT_EQ(sample.substr(0, sample.find(L'\n')), L"TSample = class(TPersistent) // unit SampleUnit");
    EXPECT_NE(sample.find(L"\n  property Color: TPrimary read [field] write [field] stored = True default 1;\n"),
              String::npos);
    EXPECT_NE(sample.find(L"\n  property Count: Integer read [field] write [field] stored = [static method];\n"),
              String::npos);
    EXPECT_NE(sample.find(L"\n  property Second: Integer index 1 read [static method] write [static method] stored = False;\n"),
              String::npos);
}

TEST(JclRTTI, DumpsRestoreIndentationWhenTheWriterFails) {
    for (int fail = 1; fail <= 14; ++fail) {
        TTextWriter w;
        w.failAtLine = fail;
        try {
            JclTypeInfoWrapper(ClassTypeInfo(TSample::StaticClass()))->WriteTo(w);
        } catch (const Exception&) {
        }
        EXPECT_EQ(w.indent, 0) << fail;
        TTextWriter s;
        s.failAtLine = fail;
        try {
            JclTypeInfoWrapper(TypeInfo<TPrimaries>())->WriteTo(s);
        } catch (const Exception&) {
        }
        EXPECT_EQ(s.indent, 0) << fail;
    }
}
