// Form streaming: descriptions read into small components of this test, and
// written back.
#include "Forms.h"
#include "StdCtrls.h"
#include "Streaming.h"
#include "Variants.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using testsupport::TempDir;

namespace {

T_ENUM(TStShape, ssNone, ssCircle, ssSquare);
T_ENUM(TStFlag, sfRed, sfGreen, sfBlue);
T_SET(TStFlags, TStFlag)
using TStCountEvent = Delegate<void(TObject* Sender, int& Count)>;

// What Loaded and the setters saw, in order.
std::vector<String> Log;

// An owned sub-object, as a font is.
class TStStyle : public TPersistent {
    T_PUBLISHED_CLASS(TStStyle, TPersistent)
public:
    TStFlags Flags;
    int32_t Width = 1;
    String Face;
};

class TStWidget;

class TStItem : public TCollectionItem {
    T_PUBLISHED_CLASS(TStItem, TCollectionItem)
public:
    using TCollectionItem::TCollectionItem;
    String Caption;
    int32_t Size = 0;
    TStWidget* Link = nullptr;
    Variant Value;
};

class TStWidget : public TComponent {
    T_PUBLISHED_CLASS(TStWidget, TComponent)
public:
    explicit TStWidget(TComponent* AOwner)
        : TComponent(AOwner), Style(new TStStyle), Items(new TOwnedCollection(this, CollectionItemClass<TStItem>())) {}
    ~TStWidget() override {
        delete Style;
        delete Items;
    }

    int32_t GetNumber() const { return FNumber; }
    void SetNumber(int32_t Value) {
        FNumber = Value;
        loadingWhenSet = ComponentState().Contains(csLoading);
        readingWhenSet = ComponentState().Contains(csReading);
    }
    TStStyle* GetStyle() const { return Style; }
    TOwnedCollection* GetItems() const { return Items; }
    bool CodeStored() const { return Shape == ssSquare; }

    int32_t Big32() const { return static_cast<int32_t>(Big); }

    void DefineProperties(TFiler* Filer) override {
        TComponent::DefineProperties(Filer);
        auto* ancestor = dynamic_cast<TStWidget*>(Filer->Ancestor());
        Filer->DefineProperty(L"Lines", TReaderProc(this, &TStWidget::ReadLines),
                              TWriterProc(this, &TStWidget::WriteLines),
                              ancestor ? ancestor->Lines != Lines : !Lines.empty());
        Filer->DefineBinaryProperty(L"Blob", TStreamProc(this, &TStWidget::ReadBlob),
                                    TStreamProc(this, &TStWidget::WriteBlob), !Blob.empty());
    }

    void Loaded() override {
        TComponent::Loaded();
        Log.push_back(L"Loaded " + GetName() + (Buddy ? L"->" + Buddy->GetName() : L""));
    }

    // Records the parent the reader reads this component into (called by
    // the reader once TComponent has ReadState).
    void ReadState(TReader* Reader) {
        ParentWhenRead = Reader->Parent();
        Reader->ReadData(this);
    }

    int64_t Big = 0;
    double Ratio = 0;
    String Caption;
    TStShape Shape = ssCircle;
    TStFlags Flags;
    bool Active = true;
    wchar_t Letter = L'a';
    uint8_t Small = 0;
    int32_t Code = 0;
    TStWidget* Buddy = nullptr;
    TComponent* Target = nullptr;
    TNotifyEvent OnPing;
    TStCountEvent OnCount;
    std::vector<String> Lines;
    std::vector<uint8_t> Blob;
    TStStyle* Style;
    TOwnedCollection* Items;
    bool loadingWhenSet = false;
    bool readingWhenSet = false;
    TComponent* ParentWhenRead = nullptr;

private:
    void ReadLines(TReader* Reader) {
        Lines.clear();
        Reader->ReadListBegin();
        while (!Reader->EndOfList()) Lines.push_back(Reader->ReadString());
        Reader->ReadListEnd();
    }
    void WriteLines(TWriter* Writer) {
        Writer->WriteListBegin();
        for (const String& s : Lines) Writer->WriteString(s);
        Writer->WriteListEnd();
    }
    void ReadBlob(TStream* Stream) {
        Blob.resize(static_cast<size_t>(Stream->GetSize()));
        if (!Blob.empty()) Stream->ReadBuffer(Blob.data(), static_cast<int32_t>(Blob.size()));
    }
    void WriteBlob(TStream* Stream) {
        if (!Blob.empty()) Stream->WriteBuffer(Blob.data(), static_cast<int32_t>(Blob.size()));
    }

    int32_t FNumber = 7;
};

// A container: reads its children as their owner and writes them inside
// itself.
class TStPanel : public TStWidget {
    T_PUBLISHED_CLASS(TStPanel, TStWidget)
public:
    using TStWidget::TStWidget;
    TComponent* GetChildOwner() override { return this; }
    void GetChildren(TGetChildProc Proc, TComponent*) override {
        for (int i = 0; i < ComponentCount(); ++i) Proc(Components(i));
    }
    void SetChildOrder(TComponent* Child, int Order) override { Child->SetComponentIndex(Order); }
};

class TStRoot : public TComponent {
    T_PUBLISHED_CLASS(TStRoot, TComponent)
public:
    explicit TStRoot(TComponent* AOwner = nullptr)
        : TComponent(AOwner), Items(new TOwnedCollection(this, CollectionItemClass<TStItem>())) {}
    ~TStRoot() override { delete Items; }

    void GetChildren(TGetChildProc Proc, TComponent*) override {
        for (int i = 0; i < ComponentCount(); ++i) Proc(Components(i));
    }
    void Loaded() override {
        TComponent::Loaded();
        Log.push_back(L"Loaded " + GetName());
    }
    TOwnedCollection* GetItems() const { return Items; }
    TStWidget* Widget(const String& Name) const { return dynamic_cast<TStWidget*>(FindComponent(Name)); }

    void RootPing(TObject* Sender) { Pinged.push_back(Sender); }
    void RootCount(TObject*, int& Count) { ++Count; }

    String Caption;
    TOwnedCollection* Items;
    std::vector<TObject*> Pinged;
};

// A frame: makes its own component, which a form's description changes in
// place ("inline", "inherited").
class TStFrame : public TComponent {
    T_PUBLISHED_CLASS(TStFrame, TComponent)
public:
    explicit TStFrame(TComponent* AOwner) : TComponent(AOwner) {
        auto* inner = Create<TStWidget>(this);
        inner->SetName(L"Inner");
        inner->Caption = L"made by the frame";
    }
    TComponent* GetChildOwner() override { return this; }
    void GetChildren(TGetChildProc Proc, TComponent*) override {
        for (int i = 0; i < ComponentCount(); ++i) Proc(Components(i));
    }
    void FramePing(TObject*) { ++Pings; }

    String Title;
    int Pings = 0;
};

// Forms and a frame whose descriptions are compiled in (tests/framework/forms).
class TStResFrame : public TComponent {
    T_PUBLISHED_CLASS(TStResFrame, TComponent)
public:
    explicit TStResFrame(TComponent* AOwner) : TComponent(AOwner) {
        InitInheritedComponent(this, TComponent::StaticClass());
    }
    TComponent* GetChildOwner() override { return this; }
    void GetChildren(TGetChildProc Proc, TComponent*) override {
        for (int i = 0; i < ComponentCount(); ++i) Proc(Components(i));
    }
};
class TStBaseForm : public TStRoot {
    T_CLASS(TStBaseForm, TStRoot)
public:
    using TStRoot::TStRoot;
};
class TStDerivedForm : public TStBaseForm {
    T_CLASS(TStDerivedForm, TStBaseForm)
public:
    using TStBaseForm::TStBaseForm;
};

}  // namespace

T_PUBLISHED(TStStyle) {
    P.Prop(L"Flags", &C::Flags).Default(TStFlags{});
    P.Prop(L"Width", &C::Width).Default(1);
    P.Prop(L"Face", &C::Face);
}

T_PUBLISHED(TStItem) {
    P.Prop(L"Caption", &C::Caption);
    P.Prop(L"Size", &C::Size).Default(0);
    P.Prop(L"Link", &C::Link);
    P.Prop(L"Value", &C::Value);
}

T_PUBLISHED(TStWidget) {
    P.Prop(L"Number", &C::GetNumber, &C::SetNumber).Default(7);
    P.Prop(L"Big", &C::Big);
    P.Prop(L"Ratio", &C::Ratio);
    P.Prop(L"Caption", &C::Caption);
    P.Prop(L"Shape", &C::Shape).Default(ssCircle);
    P.Prop(L"Flags", &C::Flags).Default(TStFlags{});
    P.Prop(L"Active", &C::Active).Default(true);
    P.Prop(L"Letter", &C::Letter).Default(L'a');
    P.Prop(L"Small", &C::Small).Default(0);
    P.Prop(L"Code", &C::Code).Stored(&C::CodeStored);
    P.Prop(L"Big32", &C::Big32);  // read-only: never written
    P.Prop(L"Style", &C::GetStyle);
    P.Prop(L"Items", &C::GetItems);
    P.Prop(L"Buddy", &C::Buddy);
    P.Prop(L"Target", &C::Target);
    P.Prop(L"OnPing", &C::OnPing);
    P.Prop(L"OnCount", &C::OnCount);
}

T_PUBLISHED(TStPanel) {}

T_PUBLISHED(TStRoot) {
    P.Prop(L"Caption", &C::Caption);
    P.Prop(L"Items", &C::GetItems);
    P.Method(L"RootPing", &C::RootPing);
    P.Method(L"RootCount", &C::RootCount);
}

T_PUBLISHED(TStResFrame) {}

T_PUBLISHED(TStFrame) {
    P.Prop(L"Title", &C::Title);
    P.Method(L"FramePing", &C::FramePing);
}

namespace {

const bool registered = [] {
    RegisterComponentClass<TStWidget>();
    RegisterComponentClass<TStPanel>();
    RegisterComponentClass<TStRoot>();
    RegisterComponentClass<TStFrame>();
    RegisterComponentClass<TStResFrame>();
    RegisterComponentClass<TStBaseForm>();
    RegisterComponentClass<TStDerivedForm>();
    return true;
}();

// Frees a root on scope exit.
struct RootPtr {
    explicit RootPtr(TStRoot* r = Create<TStRoot>()) : root(r) {}
    ~RootPtr() { Free(root); }
    TStRoot* operator->() const { return root; }
    TStRoot* root;
};

// The exception class and message that reading Text into a new root raises.
String ReadError(const String& Text) {
    RootPtr root;
    try {
        ReadComponentText(Text, root.root);
    } catch (const Exception& e) {
        return String(e.ClassName()) + L": " + e.Message;
    }
    return L"<no exception>";
}

const wchar_t* const FullDescription =
    L"object Root1: TStRoot\r\n"
    L"  Caption = 'Main'#13#10'window' +\r\n"
    L"    ' and more'#$263A\r\n"
    L"  Items = <\r\n"
    L"    item\r\n"
    L"      Caption = 'first'\r\n"
    L"      Size = 3\r\n"
    L"    end\r\n"
    L"    item\r\n"
    L"      Caption = 'it''s'\r\n"
    L"      Link = Panel1.Inner1\r\n"
    L"    end>\r\n"
    L"  object Widget1: TStWidget\r\n"
    L"    Number = -42\r\n"
    L"    Big = $7FFFFFFFFFF\r\n"
    L"    Ratio = 2.5\r\n"
    L"    Shape = ssSquare\r\n"
    L"    Flags = [sfRed, sfBlue]\r\n"
    L"    Active = False\r\n"
    L"    Letter = 'x'\r\n"
    L"    Small = 200\r\n"
    L"    Code = $10\r\n"
    L"    Style.Flags = [sfGreen]\r\n"
    L"    Style.Width = 3\r\n"
    L"    Buddy = Widget2\r\n"
    L"    OnPing = RootPing\r\n"
    L"    OnCount = RootCount\r\n"
    L"    Lines = (\r\n"
    L"      'one'\r\n"
    L"      'two')\r\n"
    L"    Blob = {\r\n"
    L"      00FF7A}\r\n"
    L"  end\r\n"
    L"  object Widget2: TStWidget\r\n"
    L"    Buddy = Widget1\r\n"
    L"  end\r\n"
    L"  object Panel1: TStPanel\r\n"
    L"    object Inner1: TStWidget\r\n"
    L"      Buddy = Panel1\r\n"
    L"      Target = Owner\r\n"
    L"    end\r\n"
    L"    object Inner2: TStWidget [0]\r\n"
    L"      Buddy = Widget1\r\n"
    L"    end\r\n"
    L"  end\r\n"
    L"end\r\n";

}  // namespace

TEST(Streaming, ReadsNestedObjectsValuesReferencesAndEvents) {
    Log.clear();
    RootPtr root;
    ASSERT_EQ(ReadComponentText(FullDescription, root.root), root.root);

    EXPECT_EQ(root->GetName(), L"Root1");
    EXPECT_EQ(root->Caption, L"Main\r\nwindow and more\u263A");
    ASSERT_EQ(root->Items->Count(), 2);
    auto* item0 = static_cast<TStItem*>(root->Items->GetItem(0));
    auto* item1 = static_cast<TStItem*>(root->Items->GetItem(1));
    EXPECT_EQ(item0->Caption, L"first");
    EXPECT_EQ(item0->Size, 3);
    EXPECT_EQ(item1->Caption, L"it's");

    TStWidget* w1 = root->Widget(L"Widget1");
    TStWidget* w2 = root->Widget(L"Widget2");
    auto* panel = dynamic_cast<TStPanel*>(root->FindComponent(L"Panel1"));
    ASSERT_TRUE(w1 && w2 && panel);
    EXPECT_EQ(w1->GetNumber(), -42);
    EXPECT_EQ(w1->Big, 0x7FFFFFFFFFFLL);
    EXPECT_EQ(w1->Ratio, 2.5);
    EXPECT_EQ(w1->Shape, ssSquare);
    EXPECT_TRUE(w1->Flags == (TStFlags{sfRed, sfBlue}));
    EXPECT_FALSE(w1->Active);
    EXPECT_EQ(w1->Letter, L'x');
    EXPECT_EQ(w1->Small, 200);
    EXPECT_EQ(w1->Code, 16);
    EXPECT_TRUE(w1->Style->Flags == TStFlags{sfGreen});
    EXPECT_EQ(w1->Style->Width, 3);
    EXPECT_EQ(w1->Lines, (std::vector<String>{L"one", L"two"}));
    EXPECT_EQ(w1->Blob, (std::vector<uint8_t>{0x00, 0xFF, 0x7A}));
    EXPECT_EQ(w2->GetNumber(), 7) << "a property the description leaves out keeps its default";

    // Children of the panel are its own, in the order the positions give.
    ASSERT_EQ(panel->ComponentCount(), 2);
    EXPECT_EQ(panel->Components(0)->GetName(), L"Inner2");
    auto* inner1 = dynamic_cast<TStWidget*>(panel->FindComponent(L"Inner1"));
    auto* inner2 = dynamic_cast<TStWidget*>(panel->FindComponent(L"Inner2"));
    ASSERT_TRUE(inner1 && inner2);
    EXPECT_EQ(root->ComponentCount(), 3);

    // References: forward, backward, out of and into a container, from a
    // collection item, and "Owner" for the root itself.
    EXPECT_EQ(w1->Buddy, w2);
    EXPECT_EQ(w2->Buddy, w1);
    EXPECT_EQ(inner1->Buddy, panel);
    EXPECT_EQ(inner2->Buddy, w1);
    EXPECT_EQ(item1->Link, inner1);
    EXPECT_EQ(inner1->Target, root.root);

    // Events are bound to the root's handlers by name.
    ASSERT_TRUE(Assigned(w1->OnPing));
    w1->OnPing(w2);
    ASSERT_EQ(root->Pinged.size(), 1u);
    EXPECT_EQ(root->Pinged[0], w2);
    int count = 0;
    w1->OnCount(w1, count);
    EXPECT_EQ(count, 1);

    // Properties were set while loading and reading; Loaded ran once for
    // every component after all references were resolved, the root first
    // and children before their container.
    EXPECT_TRUE(w1->loadingWhenSet);
    EXPECT_TRUE(w1->readingWhenSet);
    for (TComponent* c : {static_cast<TComponent*>(root.root), static_cast<TComponent*>(w1),
                          static_cast<TComponent*>(inner1)})
        EXPECT_TRUE((c->ComponentState() * TComponentState{csLoading, csReading}).Empty()) << c->GetName();
    EXPECT_EQ(Log, (std::vector<String>{L"Loaded Root1", L"Loaded Widget1->Widget2", L"Loaded Widget2->Widget1",
                                        L"Loaded Inner1->Panel1", L"Loaded Inner2->Widget1", L"Loaded Panel1"}));
}

TEST(Streaming, CollectionInTheTextReplacesItsItems) {
    RootPtr root;
    root->Items->Add();
    root->Items->Add();
    ReadComponentText(L"object R: TStRoot\r\n  Items = <>\r\nend\r\n", root.root);
    EXPECT_EQ(root->Items->Count(), 0) << "an empty collection in the text empties it";

    // Given twice, the second set wins, and the first set's references are
    // not set on freed items.
    ReadComponentText(L"object R: TStRoot\r\n"
                      L"  Items = <\r\n    item\r\n      Link = W\r\n    end>\r\n"
                      L"  Items = <\r\n    item\r\n      Caption = 'second'\r\n    end>\r\n"
                      L"  object W: TStWidget\r\n  end\r\n"
                      L"end\r\n",
                      root.root);
    ASSERT_EQ(root->Items->Count(), 1);
    EXPECT_EQ(static_cast<TStItem*>(root->Items->GetItem(0))->Caption, L"second");
    EXPECT_EQ(static_cast<TStItem*>(root->Items->GetItem(0))->Link, nullptr);
}

TEST(Streaming, VariantPropertiesKeepTheirKindThroughTheText) {
    const std::vector<Variant> values = {Variant(), Variant(12), Variant(int64_t(1) << 40), Variant(2.5),
                                         Variant(L"it's"), Variant(true), Null()};
    RootPtr root;
    for (const Variant& v : values) static_cast<TStItem*>(root->Items->Add())->Value = v;
    const String text = WriteComponentText(root.root);
    EXPECT_NE(text.find(L"Value = 12\r\n"), String::npos) << text;
    EXPECT_NE(text.find(L"Value = 'it''s'\r\n"), String::npos) << text;
    EXPECT_NE(text.find(L"Value = True\r\n"), String::npos) << text;
    EXPECT_NE(text.find(L"Value = Null\r\n"), String::npos) << text;
    const size_t first = text.find(L"item");
    EXPECT_EQ(text.find(L"Value", first), text.find(L"Value = 12")) << "an unassigned value is not written";

    RootPtr copy;
    ReadComponentText(text, copy.root);
    ASSERT_EQ(copy->Items->Count(), static_cast<int>(values.size()));
    const TVariantType types[] = {varEmpty, varInteger, varInt64, varDouble, varUString, varBoolean, varNull};
    for (size_t i = 0; i < values.size(); ++i) {
        const Variant& v = static_cast<TStItem*>(copy->Items->GetItem(static_cast<int>(i)))->Value;
        EXPECT_EQ(VarType(v), types[i]) << i;
        EXPECT_TRUE(v == values[i]) << i;
    }
    EXPECT_EQ(PropType(copy->Items->GetItem(0), L"Value"), tkVariant);
    EXPECT_EQ(ReadError(L"object R: TStRoot\r\n  Items = <\r\n    item\r\n      Value = ssNone\r\n    end>\r\nend\r\n"),
              L"EReadError: Error reading R.Items[0].Value: Invalid property value")
        << "an identifier other than Null is no variant";
}

TEST(Streaming, ReportsWhatAndWhereForBadDescriptions) {
    struct Case {
        const wchar_t* body;  // inside "object R: TStRoot ... end"
        const wchar_t* error;
    };
    const Case cases[] = {
        {L"object W: TNoSuchClass\r\nend", L"EClassNotFound: Class TNoSuchClass not found"},
        {L"object W: TStWidget\r\nNope = 1\r\nend", L"EReadError: Error reading W.Nope: Property Nope does not exist"},
        {L"object W: TStWidget\r\nStyle.Nope = 1\r\nend",
         L"EReadError: Error reading W.Style.Nope: Property Nope does not exist"},
        {L"object W: TStWidget\r\nNope.Width = 1\r\nend",
         L"EReadError: Error reading W.Nope.Width: Property Nope does not exist"},
        {L"object W: TStWidget\r\nNumber = 'text'\r\nend", L"EReadError: Error reading W.Number: Invalid property value"},
        {L"object W: TStWidget\r\nSmall = 300\r\nend", L"EReadError: Error reading W.Small: Invalid property value"},
        {L"object W: TStWidget\r\nShape = ssOval\r\nend", L"EReadError: Error reading W.Shape: Invalid property value"},
        {L"object W: TStWidget\r\nFlags = [sfPink]\r\nend",
         L"EReadError: Error reading W.Flags: Invalid property element: sfPink"},
        {L"object W: TStWidget\r\nBig32 = 1\r\nend", L"EReadError: Error reading W.Big32: Property is read-only"},
        {L"object W: TStWidget\r\nOnPing = NoHandler\r\nend",
         L"EReadError: Error reading W.OnPing: Method NoHandler not found"},
        {L"object W: TStWidget\r\nOnPing = RootCount\r\nend",
         L"EReadError: Error reading W.OnPing: The RootCount method referenced by OnPing has an incompatible "
         L"parameter list"},
        {L"object W: TStWidget\r\nBuddy = Ghost\r\nend", L"EReadError: Error reading W.Buddy: Component Ghost not found"},
        {L"object W: TStWidget\r\nBuddy = Owner\r\nend", L"EReadError: Error reading W.Buddy: Invalid property value"},
        {L"Items = <\r\nitem\r\nSize = 'x'\r\nend>",
         L"EReadError: Error reading R.Items[0].Size: Invalid property value"},
        {L"object W: TStWidget\r\nLines = 'x'\r\nend", L"EReadError: Error reading W.Lines: Invalid property value"},
        {L"Caption = 'open\r\n", L"EParserError: Unterminated string on line 2"},
        {L"Caption 'x'", L"EParserError: '=' expected on line 2"},
        {L"Caption = 'a' + 1", L"EParserError: String expected on line 2"},
        {L"object W: TStWidget\r\nBlob = {ABC}\r\nend", L"EParserError: Invalid binary value on line 3"},
        {L"object W: TStWidget\r\nBig = 99999999999999999999\r\nend", L"EParserError: Integer out of range on line 3"},
    };
    for (const Case& c : cases) {
        String text = String(L"object R: TStRoot\r\n") + c.body + L"\r\nend\r\n";
        EXPECT_EQ(ReadError(text), c.error) << c.body;
    }
    EXPECT_EQ(ReadError(L"object R: TStRoot\r\n"), L"EParserError: 'end' expected on line 2");
    EXPECT_EQ(ReadError(L""), L"EParserError: 'object' expected on line 1");
}

TEST(Streaming, FailedComponentIsNotLeftBehind) {
    RootPtr root;
    EXPECT_THROW(ReadComponentText(L"object R: TStRoot\r\n"
                                   L"  object W: TStWidget\r\n"
                                   L"    Nope = 1\r\n"
                                   L"  end\r\n"
                                   L"end\r\n",
                                   root.root),
                 EReadError);
    EXPECT_EQ(root->ComponentCount(), 0);
}

TEST(Streaming, ReadWithoutRootMakesTheRootFromTheDescription) {
    TComponent* made = ReadComponentText(L"object Made: TStRoot\r\n  Caption = 'x'\r\nend\r\n", nullptr);
    ASSERT_NE(dynamic_cast<TStRoot*>(made), nullptr);
    EXPECT_EQ(made->GetName(), L"Made");
    EXPECT_EQ(static_cast<TStRoot*>(made)->Caption, L"x");
    Free(made);
}

TEST(Streaming, WritesWhatDiffersFromDefaultsAndReadsBackTheSame) {
    RootPtr root;
    ReadComponentText(FullDescription, root.root);
    TStWidget* w2 = root->Widget(L"Widget2");
    w2->Caption = String(L"caf\u00E9 'quoted' ") + String(80, L'x');  // non-ASCII, a quote, a long line
    w2->Ratio = 0.1;
    w2->Code = 5;  // not stored: Shape is not ssSquare
    w2->Letter = L'\t';

    const String text = WriteComponentText(root.root);
    EXPECT_NE(text.find(L"object Widget1: TStWidget\r\n"), String::npos) << text;
    EXPECT_NE(text.find(L"OnPing = RootPing\r\n"), String::npos);
    EXPECT_NE(text.find(L"Buddy = Widget2\r\n"), String::npos);
    EXPECT_NE(text.find(L"Link = Panel1.Inner1\r\n"), String::npos);
    EXPECT_NE(text.find(L"Style.Flags = [sfGreen]\r\n"), String::npos);
    EXPECT_NE(text.find(L"Blob = {\r\n"), String::npos);
    EXPECT_NE(text.find(L"'caf'#233' ''quoted'' x"), String::npos) << text;
    EXPECT_EQ(text.find(L"Number = 7"), String::npos) << "defaults are not written";
    EXPECT_EQ(text.find(L"Active = True"), String::npos);
    EXPECT_EQ(text.find(L"Code = 5"), String::npos) << "not stored";
    EXPECT_EQ(text.find(L"Big32"), String::npos) << "read-only";
    EXPECT_EQ(text.find(L"Style.Width = 1"), String::npos);

    RootPtr copy;
    ReadComponentText(text, copy.root);
    EXPECT_EQ(WriteComponentText(copy.root), text);
    TStWidget* c2 = copy->Widget(L"Widget2");
    EXPECT_EQ(c2->Caption, w2->Caption);
    EXPECT_EQ(c2->Ratio, 0.1);
    EXPECT_EQ(c2->Letter, L'\t');
    EXPECT_EQ(copy->Widget(L"Widget1")->Blob, root->Widget(L"Widget1")->Blob);
    EXPECT_EQ(copy->Widget(L"Widget1")->Buddy, c2);
    ASSERT_TRUE(Assigned(copy->Widget(L"Widget1")->OnPing));
    copy->Widget(L"Widget1")->OnPing(nullptr);
    EXPECT_EQ(copy->Pinged.size(), 1u);
}

TEST(Streaming, WritesOnlyWhatDiffersFromTheAncestor) {
    const wchar_t* base =
        L"object Base: TStRoot\r\n"
        L"  Caption = 'base'\r\n"
        L"  object Widget1: TStWidget\r\n"
        L"    Number = 1\r\n"
        L"    Caption = 'a'\r\n"
        L"    Lines = ('x')\r\n"
        L"    OnPing = RootPing\r\n"
        L"  end\r\n"
        L"  object Widget2: TStWidget\r\n"
        L"    Number = 2\r\n"
        L"  end\r\n"
        L"end\r\n";
    const wchar_t* changes =
        L"inherited Base: TStRoot\r\n"
        L"  inherited Widget1: TStWidget\r\n"
        L"    Caption = 'b'\r\n"
        L"  end\r\n"
        L"  object Widget3: TStWidget\r\n"
        L"    Buddy = Widget2\r\n"
        L"  end\r\n"
        L"end\r\n";
    RootPtr ancestor;
    ReadComponentText(base, ancestor.root);
    RootPtr descendant;
    ReadComponentText(base, descendant.root);
    ReadComponentText(changes, descendant.root);
    ASSERT_EQ(descendant->ComponentCount(), 3);
    EXPECT_EQ(descendant->Widget(L"Widget1")->Caption, L"b");
    EXPECT_EQ(descendant->Widget(L"Widget1")->GetNumber(), 1);

    const String diff = WriteComponentText(descendant.root, ancestor.root);
    EXPECT_EQ(diff,
              L"inherited Base: TStRoot\r\n"
              L"  inherited Widget1: TStWidget\r\n"
              L"    Caption = 'b'\r\n"
              L"  end\r\n"
              L"  object Widget3: TStWidget\r\n"
              L"    Buddy = Widget2\r\n"
              L"  end\r\n"
              L"end\r\n");

    RootPtr again;
    ReadComponentText(base, again.root);
    ReadComponentText(diff, again.root);
    EXPECT_EQ(WriteComponentText(again.root), WriteComponentText(descendant.root));
    EXPECT_EQ(ReadError(L"inherited R: TStRoot\r\n  inherited Missing: TStWidget\r\n  end\r\nend"),
              L"EFilerError: Ancestor for 'Missing' not found");
}

TEST(Streaming, InlineFrameTakesChangesToItsOwnComponents) {
    const wchar_t* text =
        L"object R: TStRoot\r\n"
        L"  inline Frame1: TStFrame\r\n"
        L"    Title = 'framed'\r\n"
        L"    inherited Inner: TStWidget\r\n"
        L"      Caption = 'changed'\r\n"
        L"      OnPing = FramePing\r\n"
        L"    end\r\n"
        L"  end\r\n"
        L"end\r\n";
    RootPtr root;
    ReadComponentText(text, root.root);
    auto* frame = dynamic_cast<TStFrame*>(root->FindComponent(L"Frame1"));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->ComponentState().Contains(csInline));
    EXPECT_EQ(frame->Title, L"framed");
    ASSERT_EQ(frame->ComponentCount(), 1);
    auto* inner = dynamic_cast<TStWidget*>(frame->Components(0));
    EXPECT_EQ(inner->Caption, L"changed");
    inner->OnPing(inner);
    EXPECT_EQ(frame->Pings, 1) << "handlers inside an inline frame are the frame's";

    const String written = WriteComponentText(root.root);
    EXPECT_EQ(written, text);
    RootPtr copy;
    ReadComponentText(written, copy.root);
    EXPECT_EQ(WriteComponentText(copy.root), written);
}

TEST(Streaming, ReadStateSeesTheParentBeingReadInto) {
    RootPtr root;
    ReadComponentText(FullDescription, root.root);
    auto* panel = root->FindComponent(L"Panel1");
    EXPECT_EQ(root->Widget(L"Widget1")->ParentWhenRead, root.root);
    EXPECT_EQ(dynamic_cast<TStWidget*>(panel->FindComponent(L"Inner1"))->ParentWhenRead, panel);
}

TEST(Streaming, ReadsControlsIntoTheirParentsAndWritesThemThere) {
    TForm* form = Create<TForm>(nullptr, 0);
    const wchar_t* text =
        L"object StreamedForm: TForm\r\n"
        L"  Caption = 'streamed'\r\n"
        L"  object Box: TGroupBox\r\n"
        L"    Left = 8\r\n"
        L"    object Label1: TLabel\r\n"
        L"      Caption = 'inside'\r\n"
        L"    end\r\n"
        L"  end\r\n"
        L"  object Edit1: TEdit\r\n"
        L"  end\r\n"
        L"end\r\n";
    ReadComponentText(text, form);
    auto* box = dynamic_cast<TGroupBox*>(form->FindComponent(L"Box"));
    auto* label = dynamic_cast<TLabel*>(form->FindComponent(L"Label1"));
    auto* edit = dynamic_cast<TEdit*>(form->FindComponent(L"Edit1"));
    ASSERT_TRUE(box && label && edit);
    EXPECT_EQ(box->GetParent(), form);
    EXPECT_EQ(label->GetParent(), box);
    EXPECT_EQ(edit->GetParent(), form);
    EXPECT_EQ(label->Owner(), form);
    EXPECT_EQ(label->GetCaption(), L"inside");
    EXPECT_EQ(box->GetLeft(), 8);

    // Written back, the label sits inside the group box again.
    const String written = WriteComponentText(form);
    const size_t boxAt = written.find(L"  object Box: TGroupBox\r\n");
    const size_t labelAt = written.find(L"    object Label1: TLabel\r\n");
    const size_t editAt = written.find(L"  object Edit1: TEdit\r\n");
    EXPECT_TRUE(boxAt < labelAt && labelAt < editAt && editAt != String::npos) << written;
    TForm* copy = Create<TForm>(nullptr, 0);
    ReadComponentText(written, copy);
    EXPECT_EQ(dynamic_cast<TControl*>(copy->FindComponent(L"Label1"))->GetParent(), copy->FindComponent(L"Box"));
    EXPECT_EQ(WriteComponentText(copy), written);
    Free(copy);
    Free(form);
}

TEST(Streaming, DescriptionFilesAndResources) {
    TempDir dir;
    RootPtr root;
    ReadComponentText(FullDescription, root.root);
    WriteComponentResFile(dir.File(L"root.form"), root.root);
    RootPtr copy;
    ReadComponentResFile(dir.File(L"root.form"), copy.root);
    EXPECT_EQ(WriteComponentText(copy.root), WriteComponentText(root.root));

    EXPECT_THROW(ReadComponentRes(L"NOSUCHFORM", copy.root), EResNotFound);
    RootPtr plain;
    EXPECT_FALSE(InitInheritedComponent(plain.root, TComponent::StaticClass()));
}

TEST(Streaming, InheritedFormReadsEveryDescriptionThenLoadsOnce) {
    // The descriptions of tests/framework/forms are compiled into this
    // program (add_form_resources); without them the build is wrong.
    ASSERT_TRUE(HasComponentRes(L"TSTDERIVEDFORM")) << "tests/framework/forms are not compiled in";
    Log.clear();
    TStDerivedForm* form = Create<TStDerivedForm>();
    EXPECT_TRUE(InitInheritedComponent(form, TStRoot::StaticClass()));
    EXPECT_EQ(form->GetName(), L"DerivedForm");
    EXPECT_EQ(form->Caption, L"derived");
    ASSERT_NE(form->Widget(L"Widget1"), nullptr);
    EXPECT_EQ(form->Widget(L"Widget1")->GetNumber(), 9);
    EXPECT_EQ(form->Widget(L"Widget1")->Caption, L"from the base");
    EXPECT_EQ(form->Widget(L"Widget2")->Buddy, form->Widget(L"Widget1"));
    // The inline frame read its own description while it was made, then
    // took the form's change; its components load with the form's.
    TComponent* frame = form->FindComponent(L"Frame1");
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->ComponentCount(), 1);
    auto* inner = dynamic_cast<TStWidget*>(frame->Components(0));
    EXPECT_EQ(inner->Caption, L"from the frame");
    EXPECT_EQ(inner->GetNumber(), 3);
    EXPECT_EQ(Log, (std::vector<String>{L"Loaded DerivedForm", L"Loaded Widget1", L"Loaded Widget2->Widget1",
                                        L"Loaded Inner"}));
    Free(form);
}
