#include <gtest/gtest.h>

#include "System.h"
#include "SysUtils.h"

namespace {

class TAnimal : public TObject {
    T_CLASS(TAnimal, TObject)
};
class TDog : public TAnimal {
    T_CLASS(TDog, TAnimal)
public:
    int barks = 0;
    void Bark(TObject*) { ++barks; }
    void Count(int& n) { n += 2; }
    void Other(TObject*) {}
};

TEST(ObjectModel, ClassNamesAndTypeTests) {
    TDog dog;
    TObject& obj = dog;
    EXPECT_EQ(obj.ClassName(), L"TDog");
    EXPECT_TRUE(obj.InheritsFrom(TAnimal::StaticClass()));
    EXPECT_TRUE(obj.InheritsFrom(TObject::StaticClass()));
    EXPECT_FALSE(TAnimal().InheritsFrom(TDog::StaticClass()));
    EXPECT_TRUE(obj.Is<TAnimal>());
    EXPECT_EQ(TDog::StaticClass()->Parent, TAnimal::StaticClass());
}

TEST(Delegate, NullCompareCallAndVarParameters) {
    TDog a, b;
    TNotifyEvent e;
    EXPECT_FALSE(Assigned(e));
    e = MakeEvent(&a, &TDog::Bark);
    ASSERT_TRUE(Assigned(e));
    e(nullptr);
    EXPECT_EQ(a.barks, 1);
    EXPECT_TRUE(e == MakeEvent(&a, &TDog::Bark));
    EXPECT_FALSE(e == MakeEvent(&b, &TDog::Bark));    // other object
    EXPECT_FALSE(e == MakeEvent(&a, &TDog::Other));   // other method
    EXPECT_EQ(e.Data(), &a);

    Delegate<void(int&)> byRef = MakeEvent(&a, &TDog::Count);
    int n = 1;
    byRef(n);
    EXPECT_EQ(n, 3);
    e = nullptr;
    EXPECT_FALSE(Assigned(e));
}

enum TColorKind { ckRed, ckGreen, ckBlue, ckFar = 13 };

TEST(Set, OperationsAndByteLayout) {
    TSet<TColorKind> s{ckRed, ckBlue};
    EXPECT_TRUE(s.Contains(ckRed));
    EXPECT_FALSE(s.Contains(ckGreen));
    s << ckFar;
    uint8_t bytes[2];
    s.ToBytes(bytes, 2);
    EXPECT_EQ(bytes[0], 0x05);
    EXPECT_EQ(bytes[1], 0x20);  // element 13 is bit 5 of byte 1
    EXPECT_EQ(TSet<TColorKind>::FromBytes(bytes, 2), s);
    EXPECT_EQ((s - TSet<TColorKind>{ckRed}), (TSet<TColorKind>{ckBlue, ckFar}));
    EXPECT_EQ((s * TSet<TColorKind>{ckBlue, ckGreen}), TSet<TColorKind>{ckBlue});
    EXPECT_TRUE(TSet<TColorKind>{ckBlue} <= s);
    EXPECT_TRUE(TSet<TColorKind>().Empty());
}

TEST(Text, AnsiRoundTrip) {
    EXPECT_EQ(AnsiToString("abc \xE9"), L"abc \x00E9");  // code page 1252
    EXPECT_EQ(StringToAnsi(L"x\x00FCy"), "x\xFCy");
    EXPECT_EQ(AnsiToString(""), L"");
}

TEST(Exceptions, CarryMessageAndClassName) {
    try {
        throw EConvertError(L"'x' is not a valid integer value");
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, L"'x' is not a valid integer value");
        EXPECT_STREQ(e.ClassName(), L"EConvertError");
        EXPECT_STREQ(e.what(), "'x' is not a valid integer value");
    }

    // Format constructors, inherited by every exception class.
    try {
        throw EListError(L"List index out of bounds (%d)", {-1});
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, L"List index out of bounds (-1)");
        EXPECT_STREQ(e.ClassName(), L"EListError");
    }
    EXPECT_EQ(EComponentError(L"A component named %s already exists", {L"Button1"}).Message,
              L"A component named Button1 already exists");
    EXPECT_STREQ(EResNotFound(L"Resource %s not found", {L"X"}).what(), "Resource X not found");
    EXPECT_THROW(EInvalidCast(L"%d", {L"text"}), EConvertError);  // a format that does not fit
}

}  // namespace

namespace {

class TPoint3 : public TPersistent {
    T_CLASS(TPoint3, TPersistent)
public:
    int x = 0;
    void Assign(TPersistent* Source) override {
        if (auto* p = dynamic_cast<TPoint3*>(Source)) {
            x = p->x;
            return;
        }
        TPersistent::Assign(Source);
    }
};
class TOther : public TPersistent {
    T_CLASS(TOther, TPersistent)
};

TEST(Persistent, AssignCopiesOrRaisesConversionError) {
    TPoint3 a, b;
    b.x = 4;
    a.Assign(&b);
    EXPECT_EQ(a.x, 4);
    TOther o;
    try {
        a.Assign(&o);
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, L"Cannot assign a TOther to a TPoint3");
    }
    EXPECT_THROW(a.Assign(nullptr), EConvertError);
}

}  // namespace

// Scope guards: the cleanup runs on every way out; a cleanup that throws is
// heard on a normal exit, and drops its own exception when another is
// already on its way (the first says what went wrong).
TEST(ScopeExit, RunsOnEveryWayOutAndKeepsTheFirstException) {
    int runs = 0;
    auto leave = [&](bool fail) {
        TScopeExit count([&] { ++runs; });
        if (fail) throw EConvertError(L"cause");
    };
    leave(false);
    EXPECT_THROW(leave(true), EConvertError);
    EXPECT_EQ(2, runs);

    auto throwingCleanup = [](bool fail) {
        TScopeExit cleanup([] { throw EOSError(L"cleanup"); });
        if (fail) throw EConvertError(L"cause");
    };
    EXPECT_THROW(throwingCleanup(false), EOSError);
    EXPECT_THROW(throwingCleanup(true), EConvertError);

    {
        TScopeExit released([&] { ++runs; });
        released.Release();  // what the block made is kept
    }
    EXPECT_EQ(2, runs);
}
