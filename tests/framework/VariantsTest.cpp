// Variants: the conversions the settings storage relies on, with the
// platform's rules for Empty, Null, Booleans and texts that are no number.
#include "Variants.h"

#include <gtest/gtest.h>

namespace {

TEST(VariantsTest, EmptyAndNullAreTellApartAndReadAsTheyShould) {
    Variant empty, null = Null();
    EXPECT_TRUE(VarIsEmpty(empty));
    EXPECT_FALSE(VarIsNull(empty));
    EXPECT_TRUE(VarIsNull(null));
    EXPECT_TRUE(VarIsClear(null));
    EXPECT_EQ(varEmpty, VarType(Unassigned()));
    EXPECT_EQ(varNull, VarType(null));

    EXPECT_EQ(L"", VarToStr(empty));
    EXPECT_EQ(L"", VarToStr(null));
    EXPECT_EQ(L"none", VarToStrDef(null, L"none"));
    EXPECT_EQ(0, empty.AsInteger());
    EXPECT_EQ(0.0, empty.AsFloat());
    EXPECT_FALSE(empty.AsBoolean());

    // Null is no value: reading it as one is an error, not a silent 0.
    EXPECT_THROW(null.AsInteger(), EVariantTypeCastError);
    EXPECT_THROW(null.AsFloat(), EVariantTypeCastError);
    EXPECT_THROW(null.AsBoolean(), EVariantTypeCastError);
    try {
        (void)null.AsInteger();
    } catch (EVariantTypeCastError& e) {
        EXPECT_EQ(L"Could not convert variant of type (Null) into type (Integer)", e.Message);
    }
    EXPECT_TRUE(empty == Unassigned());
    EXPECT_FALSE(empty == null);
    EXPECT_FALSE(null == Variant(0));
}

TEST(VariantsTest, ConversionsBetweenNumbersTextsAndBooleans) {
    EXPECT_EQ(L"42", VarToStr(Variant(42)));
    EXPECT_EQ(L"-7", VarToStr(Variant(int64_t{-7})));
    EXPECT_EQ(L"2.5", VarToStr(Variant(2.5)));
    EXPECT_EQ(L"True", VarToStr(Variant(true)));
    EXPECT_EQ(L"False", VarToStr(Variant(false)));
    EXPECT_EQ(L"text", VarToStr(Variant(L"text")));

    EXPECT_EQ(-1, Variant(true).AsInteger()) << "True is -1 as a number";
    EXPECT_EQ(17, Variant(L" 17 ").AsInteger());
    EXPECT_EQ(4, Variant(L"3.7").AsInteger());
    EXPECT_EQ(2, Variant(2.5).AsInteger()) << "halves round to even";
    EXPECT_EQ(4, Variant(3.5).AsInteger());
    EXPECT_DOUBLE_EQ(0.25, Variant(L"0.25").AsFloat());
    EXPECT_DOUBLE_EQ(3.0, Variant(3).AsFloat());
    EXPECT_EQ(int64_t{5000000000}, Variant(L"5000000000").AsInt64());
    EXPECT_THROW(Variant(L"5000000000").AsInteger(), EVariantTypeCastError) << "out of the integer range";
    EXPECT_THROW(Variant(L"abc").AsInteger(), EVariantTypeCastError);
    EXPECT_THROW(Variant(L"abc").AsFloat(), EVariantTypeCastError);

    EXPECT_TRUE(Variant(L"true").AsBoolean());
    EXPECT_FALSE(Variant(L"False").AsBoolean());
    EXPECT_TRUE(Variant(L"1").AsBoolean());
    EXPECT_FALSE(Variant(0).AsBoolean());
    EXPECT_THROW(Variant(L"maybe").AsBoolean(), EVariantTypeCastError);

    String s = Variant(12);
    EXPECT_EQ(L"12", s);

    // A date reads as the platform's date and time text, and as its number.
    TDateTime when = EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 0, 0);
    Variant date = Variant::MakeDate(when);
    EXPECT_EQ(varDate, VarType(date));
    EXPECT_EQ(DateTimeToStr(when), VarToStr(date));
    EXPECT_DOUBLE_EQ(when, date.AsFloat());
}

TEST(VariantsTest, EqualityAcrossTypes) {
    EXPECT_TRUE(Variant(3) == Variant(3.0));
    EXPECT_TRUE(Variant(3) == Variant(int64_t{3}));
    EXPECT_TRUE(Variant(L"3") == Variant(3));
    EXPECT_TRUE(Variant(L"abc") == Variant(L"abc"));
    EXPECT_FALSE(Variant(L"abc") == Variant(L"ABC"));
    EXPECT_FALSE(Variant(L"abc") == Variant(3));
    EXPECT_TRUE(Variant(L"True") == Variant(true));
    EXPECT_FALSE(Variant(1) == Variant(2));
}

}  // namespace
