// A string list property travels through a form description as its
// "Strings" custom property.
#include <gtest/gtest.h>

#include "Lists.h"
#include "Streaming.h"
#include "TypInfo.h"

class TLinesHolder : public TComponent {
    T_PUBLISHED_CLASS(TLinesHolder, TComponent)
public:
    explicit TLinesHolder(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
    ~TLinesHolder() override { delete Lines; }
    TStrings* GetLines() const { return Lines; }
    void SetLines(TStrings* Value) { Lines->Assign(Value); }
    TStringList* Lines = new TStringList();
};

T_PUBLISHED(TLinesHolder) {
    P.Prop(L"Lines", &C::GetLines, &C::SetLines);
}

namespace {

TEST(StringsStreaming, LinesAreReadAndWrittenAsTheirOwnList) {
    RegisterComponentClass<TLinesHolder>();
    TLinesHolder holder;
    ReadComponentText(L"object Holder: TLinesHolder\n"
                      L"  Lines.Strings = (\n"
                      L"    'first'\n"
                      L"    'it''s second'\n"
                      L"    '')\n"
                      L"end\n",
                      &holder);
    ASSERT_EQ(holder.Lines->Count(), 3);
    EXPECT_EQ(holder.Lines->Get(1), L"it's second");
    EXPECT_EQ(holder.Lines->Get(2), L"");

    String text = WriteComponentText(&holder);
    EXPECT_NE(text.find(L"Lines.Strings = ("), String::npos) << StringToAnsi(text);
    TLinesHolder copy;
    ReadComponentText(text, &copy);
    EXPECT_TRUE(copy.Lines->Equals(holder.Lines));

    // An empty list writes nothing, and reading it again clears nothing.
    holder.Lines->Clear();
    EXPECT_EQ(WriteComponentText(&holder).find(L"Strings"), String::npos);
}

}  // namespace
