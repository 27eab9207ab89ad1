// The order in which a windowed control and its children go (Controls.h):
// the parent's derived destructor first, with its children still there; then
// the children, each already out of its parent; then what the parent owns.
#include <gtest/gtest.h>

#include "Controls.h"

#include <string>
#include <vector>

namespace {

std::vector<std::wstring> events;

class TOrderChild : public TCustomControl {
    T_CLASS(TOrderChild, TCustomControl)
public:
    explicit TOrderChild(TComponent* AOwner) : TCustomControl(AOwner) {}
    ~TOrderChild() override {
        events.push_back(GetName() + (GetParent() ? L" goes inside its parent" : L" goes on its own"));
    }
};

class TOrderParent : public TCustomControl {
    T_CLASS(TOrderParent, TCustomControl)
public:
    explicit TOrderParent(TComponent* AOwner) : TCustomControl(AOwner) { ControlStyle.Include(csAcceptsControls); }
    ~TOrderParent() override {
        events.push_back(L"parent's own part goes, children: " + std::to_wstring(GetControlCount()));
    }
};

TEST(DestructionOrder, DerivedPartFirstThenChildrenOutOfTheirParentThenOwnedComponents) {
    events.clear();
    auto* parent = Create<TOrderParent>(nullptr);
    auto* owned = Create<TOrderChild>(parent);  // owned, not placed
    owned->SetName(L"Owned");
    for (const wchar_t* name : {L"First", L"Second"}) {
        auto* child = Create<TOrderChild>(nullptr);
        child->SetName(name);
        child->SetParent(parent);
    }
    delete parent;
    const std::vector<std::wstring> expected{
        L"parent's own part goes, children: 2",
        L"Second goes on its own",  // the topmost first
        L"First goes on its own",
        L"Owned goes on its own",
    };
    EXPECT_EQ(expected, events);
}

}  // namespace
