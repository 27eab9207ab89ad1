#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes.h"

using TKeyEvent = Delegate<void(TObject* Sender, uint16_t& Key)>;
T_EVENT_INFO(TKeyEvent, L"Sender: TObject; var Key: Word")

namespace {

enum TAlignMode { amNone, amTop, amBottom, amClient };
T_ENUM_INFO(TAlignMode, amNone, amTop, amBottom, amClient);
T_ENUM(TStyle, stBold, stItalic, stUnderline, stStrike);
T_SET(TStyles, TStyle)
enum TDigit { d0, d1, d2, d3, d4, d5, d6, d7, d8, d9, d10, d11, d12 };
T_ENUM_INFO(TDigit, d0, d1, d2, d3, d4, d5, d6, d7, d8, d9, d10, d11, d12);

PTypeInfo TypeInfoTColor() {
    static const PTypeInfo t = MakeSubrangeTypeInfo(L"TColor", TypeInfo<int32_t>(), INT32_MIN, INT32_MAX);
    return t;
}

class TFontish : public TPersistent {
    T_PUBLISHED_CLASS(TFontish, TPersistent)
public:
    String Name = L"Tahoma";
    int Size = 8;
};

class TWidget : public TComponent {
    T_PUBLISHED_CLASS(TWidget, TComponent)
    T_PUBLISHED_ACCESS
public:
    explicit TWidget(TComponent* AOwner) : TComponent(AOwner) {}
    int GetWidth() const { return FWidth; }
    void SetWidth(int v) { FWidth = v; }
    String GetCaption() const { return FCaption; }
    TFontish* GetFont() { return &FFont; }
    void SetFont(TFontish* v) {
        FFont.Name = v->Name;
        FFont.Size = v->Size;
    }
    int GetCoord(int i) const { return FCoords[i]; }
    void SetCoord(int i, int v) { FCoords[i] = v; }
    int ReadOnlyCount() const { return 3; }

    TNotifyEvent FOnClick;
    TKeyEvent FOnKey;
    TAlignMode Align = amNone;
    bool Visible = true;
    TStyles Styles{stBold};
    AnsiString Hint;
    double Ratio = 0;
    int64_t Big = 0;
    uint32_t Mask = 0;
    int32_t Color = 0x1FFFFFFF;
    wchar_t Accel = 0;
    TWidget* Buddy = nullptr;

private:
    void SetCaption(const String& v) { FCaption = v; }
    bool IsCaptionStored() const { return !FCaption.empty(); }
    int FWidth = 75;
    String FCaption;
    int FCoords[2] = {};
    TFontish FFont;
};

class TBigWidget : public TWidget {
    T_PUBLISHED_CLASS(TBigWidget, TWidget)
public:
    using TWidget::TWidget;
    int Depth = 0;
};

class TTestForm : public TComponent {
    T_PUBLISHED_CLASS(TTestForm, TComponent)
public:
    using TComponent::TComponent;
    int clicks = 0;
    uint16_t lastKey = 0;
    void ButtonClick(TObject*) { ++clicks; }
    void ButtonKey(TObject*, uint16_t& Key) {
        lastKey = Key;
        Key = 0;
    }
};

// Asked for by one test only, so its record is first built there.
class TLateForm : public TTestForm {
    T_PUBLISHED_CLASS(TLateForm, TTestForm)
public:
    using TTestForm::TTestForm;
    int Level = 0;
    void LevelUp(TObject*) { ++Level; }
};

std::vector<String> Names(const std::vector<PPropInfo>& props) {
    std::vector<String> r;
    for (PPropInfo p : props) r.push_back(p->Name);
    return r;
}

template <class E, class F>
void ExpectError(F action, const wchar_t* text) {
    try {
        action();
        ADD_FAILURE() << "no exception, expected " << StringToAnsi(text);
    } catch (const E& e) {
        EXPECT_EQ(e.Message, text);
    }
}

TEST(TypInfo, PropertiesInheritedFirstThenOwnAndRepublishedInPlace) {
    PTypeInfo big = ClassTypeInfo(TBigWidget::StaticClass());
    const std::vector<String> widgetProps{L"Name",  L"Tag",  L"Width", L"Caption", L"Align", L"Visible",
                                          L"Styles", L"Hint", L"Ratio", L"Big",     L"Mask",  L"Color",
                                          L"Accel", L"Buddy", L"Font", L"Left",    L"Top",   L"Count",
                                          L"OnClick", L"OnKey"};
    std::vector<String> bigProps = widgetProps;
    bigProps.push_back(L"Depth");
    EXPECT_EQ(Names(GetPropInfos(ClassTypeInfo(TWidget::StaticClass()))), widgetProps);
    EXPECT_EQ(Names(GetPropInfos(big)), bigProps);
    EXPECT_EQ(GetTypeData(big)->PropCount(), 21);
    EXPECT_EQ(GetTypeData(big)->OwnProps.size(), 2u);

    PPropInfo bigWidth = GetPropInfo(big, L"WIDTH");
    PPropInfo width = GetPropInfo(TWidget::StaticClass(), L"Width");
    ASSERT_NE(bigWidth, width);
    EXPECT_EQ(bigWidth->Default, 100);
    EXPECT_EQ(width->Default, 75);
    EXPECT_EQ(bigWidth->NameIndex, 2);
    EXPECT_EQ(bigWidth->PropType, TypeInfo<int>());
    TBigWidget w(nullptr);
    SetOrdProp(&w, L"Width", 130);  // the republished property reaches the same accessors
    EXPECT_EQ(w.GetWidth(), 130);

    EXPECT_EQ(Names(GetPropList(&w, TTypeKinds{tkEnumeration, tkSet})), (std::vector<String>{L"Align", L"Styles", L"Visible"}));
    EXPECT_EQ(Names(GetPropList(big, TTypeKinds{tkMethod}, false)), (std::vector<String>{L"OnClick", L"OnKey"}));
    EXPECT_TRUE(IsPublishedProp(TBigWidget::StaticClass(), L"depth"));
    EXPECT_FALSE(IsPublishedProp(TWidget::StaticClass(), L"Depth"));
    EXPECT_EQ(GetPropInfo(&w, L"Align", TTypeKinds{tkInteger}), nullptr);

    PTypeInfo widget = ClassTypeInfo(TWidget::StaticClass());
    EXPECT_EQ(widget->Kind, tkClass);
    EXPECT_EQ(widget->Name, L"TWidget");
    EXPECT_EQ(GetTypeData(widget)->UnitName, L"Widgets");
    EXPECT_EQ(GetTypeData(widget)->ParentInfo, ClassTypeInfo(TComponent::StaticClass()));
    EXPECT_EQ(TypeInfo<TWidget*>(), widget);
}

TEST(TypInfo, ClassRecordsAreFilledWhenFirstAskedFor) {
    // Nothing is published at start-up; a handler looked up by name finds
    // the class's own methods and its parent's all the same.
    TClass late = TLateForm::StaticClass();
    EXPECT_EQ(late->TypeData, nullptr);
    TLateForm form(nullptr);
    TMethod up = MethodByName(&form, L"LevelUp");
    ASSERT_TRUE(up);
    EXPECT_TRUE(MethodByName(&form, L"ButtonClick"));
    EXPECT_EQ(MethodName(&form, up), L"LevelUp");
    ASSERT_NE(late->TypeData, nullptr);
    EXPECT_EQ(GetOrdProp(&form, L"Level"), 0);
    SetOrdProp(&form, L"Level", 4);
    EXPECT_EQ(form.Level, 4);
}

TEST(TypInfo, OrdinalKindsByName) {
    TWidget w(nullptr);
    struct Case {
        const wchar_t* prop;
        TTypeKind kind;
        int64_t value;
    };
    for (const Case& c : {Case{L"Width", tkInteger, -5}, Case{L"Mask", tkInteger, 4000000000LL},
                          Case{L"Color", tkInteger, 0xFF00FF}, Case{L"Accel", tkWChar, L'Ω'},
                          Case{L"Left", tkInteger, 11}, Case{L"Top", tkInteger, 22},
                          Case{L"Align", tkEnumeration, amBottom}, Case{L"Visible", tkEnumeration, 0},
                          Case{L"Styles", tkSet, 0b1010}, Case{L"Big", tkInt64, int64_t(1) << 40}}) {
        SCOPED_TRACE(StringToAnsi(c.prop));
        EXPECT_EQ(PropType(&w, c.prop), c.kind);
        SetOrdProp(&w, c.prop, c.value);
        EXPECT_EQ(GetOrdProp(&w, c.prop), c.value);
    }
    EXPECT_EQ(w.GetWidth(), -5);
    EXPECT_EQ(w.Mask, 4000000000u);
    EXPECT_EQ(w.GetCoord(0), 11);
    EXPECT_EQ(w.GetCoord(1), 22);
    EXPECT_EQ(w.Align, amBottom);
    EXPECT_FALSE(w.Visible);
    EXPECT_EQ(w.Styles, (TStyles{stItalic, stStrike}));
    EXPECT_EQ(w.Big, int64_t(1) << 40);
    EXPECT_EQ(GetInt64Prop(&w, L"Big"), int64_t(1) << 40);
    EXPECT_EQ(FindPropInfo(&w, L"Color")->PropType->Name, L"TColor");
    EXPECT_TRUE(PropIsType(&w, L"Caption", tkUString));
    EXPECT_TRUE(PropIsType(&w, L"Hint", tkLString));
    EXPECT_TRUE(PropIsType(TWidget::StaticClass(), L"Buddy", tkClass));
}

TEST(TypInfo, EnumerationsAndSetsAsText) {
    TWidget w(nullptr);
    SetEnumProp(&w, L"Align", L"AMCLIENT");
    EXPECT_EQ(w.Align, amClient);
    EXPECT_EQ(GetEnumProp(&w, L"Align"), L"amClient");
    EXPECT_EQ(GetEnumProp(&w, L"Visible"), L"True");
    ExpectError<EPropertyConvertError>([&] { SetEnumProp(&w, L"Align", L"amLeft"); }, L"Invalid property element: amLeft");
    EXPECT_EQ(w.Align, amClient);

    w.Styles = TStyles{stBold, stStrike};
    EXPECT_EQ(GetSetProp(&w, L"Styles"), L"stBold,stStrike");
    EXPECT_EQ(GetSetProp(&w, L"Styles", true), L"[stBold,stStrike]");
    SetSetProp(&w, L"Styles", L" [ stItalic , STUNDERLINE ] ");
    EXPECT_EQ(w.Styles, (TStyles{stItalic, stUnderline}));
    SetSetProp(&w, L"Styles", L"[]");
    EXPECT_TRUE(w.Styles.Empty());
    ExpectError<EPropertyConvertError>([&] { SetSetProp(&w, L"Styles", L"stBold,stShadow"); },
                                       L"Invalid property element: stShadow");

    PTypeInfo align = TypeInfo<TAlignMode>();
    EXPECT_EQ(GetEnumName(align, 2), L"amBottom");
    EXPECT_EQ(GetEnumName(align, 4), L"");
    EXPECT_EQ(GetEnumValue(align, L"amtop"), 1);
    EXPECT_EQ(GetEnumValue(align, L"amLeft"), -1);
    EXPECT_EQ(GetEnumName(TypeInfo<int>(), -7), L"-7");

    // Sets of subranges: element e is bit e - 8*(Min div 8).
    PTypeInfo sixToNine = MakeSetTypeInfo(L"TSixToNine", MakeSubrangeTypeInfo(L"TSix", TypeInfo<TDigit>(), 6, 9));
    EXPECT_EQ(SetTypeSize(sixToNine), 2);
    EXPECT_EQ(StringToSet(sixToNine, L"d6,d9"), (1 << 6) | (1 << 9));
    EXPECT_EQ(SetToString(sixToNine, (1 << 7) | (1 << 9), true), L"[d7,d9]");
    ExpectError<EPropertyConvertError>([&] { StringToSet(sixToNine, L"d5"); }, L"Invalid property element: d5");
    PTypeInfo eightUp = MakeSetTypeInfo(L"TEightUp", MakeSubrangeTypeInfo(L"TEight", TypeInfo<TDigit>(), 8, 12));
    EXPECT_EQ(SetTypeSize(eightUp), 1);
    EXPECT_EQ(StringToSet(eightUp, L"d8,d12"), 0b10001);
    PTypeInfo smallInts = MakeSetTypeInfo(L"TSmallInts", MakeSubrangeTypeInfo(L"TSmall", TypeInfo<int>(), 0, 7));
    EXPECT_EQ(SetToString(smallInts, 0b1010, true), L"[1,3]");
    EXPECT_EQ(StringToSet(smallInts, L"[0, 7]"), 0b10000001);
}

TEST(TypInfo, StringsFloatsAndObjectsByName) {
    TWidget w(nullptr), buddy(nullptr);
    TTestForm stranger(nullptr);
    SetStrProp(&w, L"Caption", L"Hello");  // through a private setter
    EXPECT_EQ(w.GetCaption(), L"Hello");
    SetStrProp(&w, L"Hint", L"abc");
    EXPECT_EQ(w.Hint, "abc");
    EXPECT_EQ(GetStrProp(&w, L"Hint"), L"abc");
    SetFloatProp(&w, L"Ratio", 2.5);
    EXPECT_EQ(GetFloatProp(&w, L"Ratio"), 2.5);

    SetObjectProp(&w, L"Buddy", &buddy);
    EXPECT_EQ(w.Buddy, &buddy);
    EXPECT_EQ(GetObjectProp(&w, L"Buddy", TWidget::StaticClass()), &buddy);
    EXPECT_EQ(GetObjectProp(&w, L"Buddy", TTestForm::StaticClass()), nullptr);
    ExpectError<EPropertyError>([&] { SetObjectProp(&w, L"Buddy", &stranger); }, L"Invalid property value");
    EXPECT_EQ(w.Buddy, &buddy);
    SetObjectProp(&w, L"Buddy", nullptr);
    EXPECT_EQ(w.Buddy, nullptr);
    EXPECT_EQ(GetObjectPropClass(FindPropInfo(&w, L"Font")), TFontish::StaticClass());

    ExpectError<EPropertyError>([&] { SetOrdProp(&w, L"Count", 1); }, L"Property is read-only");
    EXPECT_EQ(GetOrdProp(&w, L"Count"), 3);
    ExpectError<EPropertyError>([&] { SetStrProp(&w, L"Width", L"1"); }, L"Invalid property type: Integer");
    ExpectError<EPropertyError>([&] { GetOrdProp(&w, L"Widht"); }, L"Property Widht does not exist");
    // A property record of one class used on an object of another.
    ExpectError<EPropertyError>([&] { GetOrdProp(&stranger, FindPropInfo(&w, L"Width")); },
                                L"Property Width does not belong to TTestForm");
}

TEST(TypInfo, DottedPathsThroughOwnedComponentsAndObjectProperties) {
    TTestForm form(nullptr);
    auto* panel = new TWidget(&form);
    panel->SetName(L"StepLHPanel");
    auto* other = new TWidget(&form);
    other->SetName(L"Other");

    SetOrdProp(&form, L"StepLHPanel.Width", 120);
    EXPECT_EQ(panel->GetWidth(), 120);
    SetStrProp(&form, L"StepLHPanel.Font.Name", L"Arial");
    EXPECT_EQ(panel->GetFont()->Name, L"Arial");
    EXPECT_EQ(GetOrdProp(panel, L"Font.Size"), 8);

    ExpectError<EPropertyError>([&] { GetOrdProp(&form, L"StepLHPanel.Buddy.Width"); }, L"Invalid property path");
    panel->Buddy = other;
    SetOrdProp(&form, L"StepLHPanel.Buddy.Width", 9);
    EXPECT_EQ(other->GetWidth(), 9);

    TPropPath at = ResolvePropPath(&form, L"stepLHpanel.font.size");
    EXPECT_EQ(at.Instance, panel->GetFont());
    EXPECT_EQ(at.PropInfo->Name, L"Size");
    ExpectError<EPropertyError>([&] { GetOrdProp(&form, L"StepLHPanel.Widht"); },
                                L"Property StepLHPanel.Widht does not exist");
    ExpectError<EPropertyError>([&] { GetOrdProp(&form, L"Nope.Width"); }, L"Property Nope.Width does not exist");
    ExpectError<EPropertyError>([&] { GetOrdProp(&form, L".Width"); }, L"Invalid property path");
}

TEST(TypInfo, DefaultsAndStored) {
    TWidget w(nullptr);
    struct Case {
        const wchar_t* prop;
        int32_t expected;
    };
    for (const Case& c : {Case{L"Width", 75}, Case{L"Tag", 0}, Case{L"Align", amNone}, Case{L"Visible", 1},
                          Case{L"Styles", 1 << stBold}, Case{L"Color", 0x1FFFFFFF}, Case{L"Caption", NoDefault},
                          Case{L"Ratio", NoDefault}, Case{L"Mask", NoDefault}}) {
        SCOPED_TRACE(StringToAnsi(c.prop));
        EXPECT_EQ(FindPropInfo(&w, c.prop)->Default, c.expected);
    }
    EXPECT_FALSE(IsStoredProp(&w, L"Caption"));
    w.SetName(L"W");
    SetStrProp(&w, L"Caption", L"x");
    EXPECT_TRUE(IsStoredProp(&w, L"Caption"));
    EXPECT_FALSE(IsStoredProp(&w, L"Name"));
    EXPECT_TRUE(IsStoredProp(&w, L"Width"));
    PPropInfo count = FindPropInfo(&w, L"Count");
    EXPECT_EQ(count->Reader, paMethod);
    EXPECT_EQ(count->Writer, paNone);
    EXPECT_EQ(FindPropInfo(&w, L"Align")->Writer, paField);
    EXPECT_EQ(FindPropInfo(&w, L"Top")->Index, 1);
    EXPECT_FALSE(FindPropInfo(&w, L"Width")->HasIndex());
}

TEST(TypInfo, EventsBoundByHandlerNameWithMatchingParameters) {
    TTestForm form(nullptr);
    auto* button = new TWidget(&form);
    button->SetName(L"Button1");

    BindEvent(&form, L"Button1.OnClick", &form, L"buttonclick");
    ASSERT_TRUE(Assigned(button->FOnClick));
    button->FOnClick(button);
    EXPECT_EQ(form.clicks, 1);
    EXPECT_EQ(MethodName(&form, GetMethodProp(button, L"OnClick")), L"ButtonClick");

    BindEvent(button, L"OnKey", &form, L"ButtonKey");
    uint16_t key = 13;
    button->FOnKey(button, key);
    EXPECT_EQ(form.lastKey, 13);
    EXPECT_EQ(key, 0);

    ExpectError<EPropertyError>([&] { BindEvent(&form, L"Button1.OnClick", &form, L"ButtonKey"); },
                                L"The ButtonKey method referenced by Button1.OnClick has an incompatible parameter list");
    ExpectError<EPropertyError>([&] { BindEvent(button, L"OnClick", &form, L"Nope"); }, L"Method Nope not found");
    ExpectError<EPropertyError>([&] { BindEvent(button, L"Width", &form, L"ButtonClick"); },
                                L"Invalid property type: Integer");
    ExpectError<EPropertyError>([&] { SetMethodProp(button, L"OnClick", MethodByName(&form, L"ButtonKey")); },
                                L"Invalid property value");
    EXPECT_TRUE(button->FOnClick == MakeEvent(&form, &TTestForm::ButtonClick)) << "refused bindings change nothing";

    BindEvent(button, L"OnClick", &form, L"");
    EXPECT_FALSE(Assigned(button->FOnClick));
    EXPECT_FALSE(MethodByName(&form, L"Nope"));
    EXPECT_EQ(MethodName(&form, TMethod()), L"");
}

TEST(TypInfo, PropValuesConvertByKind) {
    TWidget w(nullptr);
    w.Align = amTop;
    EXPECT_EQ(GetPropValue(&w, L"Align"), TPropValue(L"amTop"));
    EXPECT_EQ(GetPropValue(&w, L"Align", false), TPropValue(1));
    EXPECT_EQ(GetPropValue(&w, L"Visible"), TPropValue(true));
    EXPECT_EQ(GetPropValue(&w, L"Styles"), TPropValue(L"stBold"));
    EXPECT_EQ(GetPropValue(&w, L"Width"), TPropValue(75));
    w.Ratio = 0.25;
    EXPECT_EQ(GetPropValue(&w, L"Ratio").AsString(), L"0.25");

    SetPropValue(&w, L"Width", L"130");
    EXPECT_EQ(w.GetWidth(), 130);
    SetPropValue(&w, L"Align", L"amClient");
    EXPECT_EQ(w.Align, amClient);
    SetPropValue(&w, L"Align", 2);
    EXPECT_EQ(w.Align, amBottom);
    SetPropValue(&w, L"Visible", false);
    EXPECT_FALSE(w.Visible);
    SetPropValue(&w, L"Styles", L"[stUnderline]");
    EXPECT_EQ(w.Styles, TStyles{stUnderline});
    SetPropValue(&w, L"Ratio", L"1.5");
    EXPECT_EQ(w.Ratio, 1.5);
    SetPropValue(&w, L"Caption", 42);
    EXPECT_EQ(w.GetCaption(), L"42");
    SetPropValue(&w, L"Big", L"9000000000");
    EXPECT_EQ(w.Big, 9000000000LL);

    ExpectError<EConvertError>([&] { SetPropValue(&w, L"Width", L"abc"); }, L"'abc' is not a valid integer value");
    EXPECT_EQ(w.GetWidth(), 130);
    ExpectError<EPropertyError>([&] { GetPropValue(&w, L"Buddy"); }, L"Invalid property type: TWidget");
}

TEST(TypInfo, TypeRecords) {
    PTypeInfo boolean = TypeInfo<bool>();
    EXPECT_EQ(boolean->Kind, tkEnumeration);
    EXPECT_EQ(boolean->Name, L"Boolean");
    EXPECT_EQ(GetTypeData(boolean)->NameList, (std::vector<String>{L"False", L"True"}));
    EXPECT_EQ(GetTypeData(boolean)->OrdType, otUByte);

    const TTypeData* cardinal = GetTypeData(TypeInfo<uint32_t>());
    EXPECT_EQ(cardinal->OrdType, otULong);
    EXPECT_EQ(cardinal->MinValue, 0);
    EXPECT_EQ(cardinal->MaxValue, -1) << "4294967295 as the platform's 32-bit field";
    EXPECT_EQ(TypeInfo<wchar_t>()->Kind, tkWChar);
    EXPECT_EQ(TypeInfo<int64_t>()->Kind, tkInt64);
    EXPECT_EQ(GetTypeData(TypeInfo<float>())->FloatType, ftSingle);
    EXPECT_EQ(TypeInfo<String>()->Kind, tkUString);

    PTypeInfo styles = TypeInfo<TStyles>();
    EXPECT_EQ(styles->Name, L"TStyles");
    EXPECT_EQ(GetTypeData(styles)->CompType, TypeInfo<TStyle>());
    EXPECT_EQ(GetTypeData(styles)->OrdType, otUByte);
    EXPECT_EQ(TypeInfo<TSet<TAlignMode>>()->Name[0], L'.') << "an undeclared set is anonymous";

    PTypeInfo key = TypeInfo<TKeyEvent>();
    EXPECT_EQ(key->Kind, tkMethod);
    EXPECT_EQ(key->Name, L"TKeyEvent");
    const TTypeData* kd = GetTypeData(key);
    EXPECT_EQ(kd->MethodKind, mkProcedure);
    ASSERT_EQ(kd->Params.size(), 2u);
    EXPECT_EQ(kd->Params[0].ParamName, L"Sender");
    EXPECT_EQ(kd->Params[0].TypeName, L"TObject");
    EXPECT_TRUE(kd->Params[0].Flags.Empty());
    EXPECT_EQ(kd->Params[1].ParamName, L"Key");
    EXPECT_EQ(kd->Params[1].TypeName, L"Word");
    EXPECT_EQ(kd->Params[1].Flags, TParamFlags{pfVar});
    EXPECT_TRUE(*kd->Signature == typeid(TKeyEvent));
    EXPECT_EQ(TypeInfo<TNotifyEvent>()->Name, L"TNotifyEvent");

    using TSum = Delegate<int(const String& A, int B)>;
    PTypeInfo sum = MakeEventTypeInfo(L"TSum", L"const A, B: Integer; out C: array of TVarRec", L"Integer", typeid(TSum));
    const TTypeData* sd = GetTypeData(sum);
    EXPECT_EQ(sd->MethodKind, mkFunction);
    ASSERT_EQ(sd->Params.size(), 3u);
    EXPECT_EQ(sd->Params[1].ParamName, L"B");
    EXPECT_EQ(sd->Params[1].Flags, TParamFlags{pfConst});
    EXPECT_EQ(sd->Params[2].Flags, (TParamFlags{pfOut, pfArray}));
    EXPECT_EQ(sd->Params[2].TypeName, L"TVarRec");

    struct Range {
        int32_t min, max;
        TOrdType expected;
    };
    for (const Range& r : {Range{0, 255, otUByte}, Range{-5, 5, otSByte}, Range{0, 1000, otUWord},
                           Range{-1000, 1000, otSWord}, Range{0, 100000, otSLong}}) {
        EXPECT_EQ(GetTypeData(MakeSubrangeTypeInfo(L"TR", TypeInfo<int>(), r.min, r.max))->OrdType, r.expected);
    }
    PTypeInfo sub = MakeSubrangeTypeInfo(L"TMid", TypeInfo<TAlignMode>(), amTop, amBottom);
    EXPECT_EQ(GetTypeData(sub)->BaseType, TypeInfo<TAlignMode>());
    EXPECT_EQ(GetEnumName(sub, amBottom), L"amBottom");
}

}  // namespace

// Written before its parent's block: a record is filled after its parent's,
// whatever the order of the blocks.
T_PUBLISHED(TBigWidget) {
    P.Prop(L"Width").Default(100);
    P.Prop(L"Depth", &C::Depth);
}

T_PUBLISHED(TFontish) {
    P.Prop(L"Name", &C::Name);
    P.Prop(L"Size", &C::Size).Default(8);
}

T_PUBLISHED(TWidget) {
    P.Unit(L"Widgets");
    P.Prop(L"Width", &C::GetWidth, &C::SetWidth).Default(75);
    P.Prop(L"Caption", &C::GetCaption, &C::SetCaption).Stored(&C::IsCaptionStored);
    P.Prop(L"Align", &C::Align).Default(amNone);
    P.Prop(L"Visible", &C::Visible).Default(true);
    P.Prop(L"Styles", &C::Styles).Default(TStyles{stBold});
    P.Prop(L"Hint", &C::Hint);
    P.Prop(L"Ratio", &C::Ratio);
    P.Prop(L"Big", &C::Big);
    P.Prop(L"Mask", &C::Mask);
    P.Prop(L"Color", &C::Color).Type(TypeInfoTColor()).Default(0x1FFFFFFF);
    P.Prop(L"Accel", &C::Accel);
    P.Prop(L"Buddy", &C::Buddy);
    P.Prop(L"Font", &C::GetFont, &C::SetFont);
    P.Prop(L"Left", 0, &C::GetCoord, &C::SetCoord);
    P.Prop(L"Top", 1, &C::GetCoord, &C::SetCoord);
    P.Prop(L"Count", &C::ReadOnlyCount);
    P.Prop(L"OnClick", &C::FOnClick);
    P.Prop(L"OnKey", &C::FOnKey);
}

T_PUBLISHED(TTestForm) {
    P.Method(L"ButtonClick", &C::ButtonClick);
    P.Method(L"ButtonKey", &C::ButtonKey);
}

T_PUBLISHED(TLateForm) {
    P.Prop(L"Level", &C::Level);
    P.Method(L"LevelUp", &C::LevelUp);
}
