// Two components that watch each other stay linked while either still holds
// the other, whichever of its watched references let go: for every
// registered component class, each published reference to another
// component (and the pop-up menu's and the action's run-time ones) is bound
// both ways, one side lets go, and the other side is freed on the faulting
// heap. The side that still held the freed one must have heard of it; freed
// unheard, it reads the freed component when it goes itself.
#include <gtest/gtest.h>

#include "ActnList.h"
#include "FaultingHeap.h"
#include "FoundationClasses.h"
#include "Forms.h"
#include "Menus.h"
#include "OfficeClasses.h"
#include "RibbonClasses.h"
#include "SysUtils.h"
#include "ToolbarClasses.h"
#include "TypInfo.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

std::string Narrow(const String& Text) { return std::string(Text.begin(), Text.end()); }

// A way a component of Owner holds another component of at least Accepts.
struct TRole {
    TClass Owner;
    TClass Accepts;
    std::string Name;
    std::function<void(TComponent* Holder, TComponent* Value)> Set;
    std::function<TComponent*(TComponent* Holder)> Get;
};

// The classes the libraries' registration routines name, in their order:
// read from their sources (the test runs in its source folder), so a class
// registered later is covered without a line added here.
std::vector<TClass> RegisteredComponentClasses() {
    RegisterUIClasses();
    RegisterFoundationClasses();
    RegisterToolbarClasses();
    RegisterRibbonClasses();
    RegisterOfficeClasses();
    std::vector<TClass> classes;
    const std::regex registration(R"(RegisterComponentClass<\s*(\w+)\s*>)");
    for (const char* folder : {"../../framework/ui", "../../components/foundation", "../../components/toolbars",
                               "../../components/ribbon", "../../components/office"}) {
        std::vector<std::filesystem::path> sources;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".cpp") sources.push_back(entry.path());
        std::sort(sources.begin(), sources.end());
        for (const auto& source : sources) {
            std::ifstream in(source);
            std::stringstream text;
            text << in.rdbuf();
            const std::string s = text.str();
            for (std::sregex_iterator m(s.begin(), s.end(), registration), end; m != end; ++m) {
                const std::string name = (*m)[1].str();
                TClass c = GetClass(String(name.begin(), name.end()));
                if (c && c->Factory && std::find(classes.begin(), classes.end(), c) == classes.end())
                    classes.push_back(c);
            }
        }
    }
    return classes;
}

TComponent* Make(TClass Class) {
    try {
        return dynamic_cast<TComponent*>(Class->Factory(nullptr));
    } catch (Exception&) {
        return nullptr;  // a class that cannot stand alone
    }
}

// The published references of Class to other components, and the run-time
// ones of the pop-up menu (its pop-up component) and the action (the
// component that ran it), which any component may fill.
std::vector<TRole> RolesOf(TClass Class) {
    std::vector<TRole> roles;
    for (PPropInfo p : GetPropList(ClassTypeInfo(Class), TTypeKinds{tkClass}, false)) {
        TClass accepts = GetObjectPropClass(p);
        if (!accepts || !accepts->InheritsFrom(TComponent::StaticClass()) || !p->SetObj || !p->GetObj) continue;
        roles.push_back({Class, accepts, Narrow(p->Name),
                         [p](TComponent* Holder, TComponent* Value) { p->SetObj(Holder, Value); },
                         // The pointer only: what it names may be gone.
                         [p](TComponent* Holder) { return static_cast<TComponent*>(p->GetObj(Holder)); }});
    }
    if (Class->InheritsFrom(TPopupMenu::StaticClass()))
        roles.push_back({Class, TComponent::StaticClass(), "PopupComponent",
                         [](TComponent* Holder, TComponent* Value) {
                             static_cast<TPopupMenu*>(Holder)->SetPopupComponent(Value);
                         },
                         [](TComponent* Holder) { return static_cast<TPopupMenu*>(Holder)->GetPopupComponent(); }});
    if (Class->InheritsFrom(TBasicAction::StaticClass()))
        roles.push_back({Class, TComponent::StaticClass(), "ActionComponent",
                         [](TComponent* Holder, TComponent* Value) {
                             static_cast<TBasicAction*>(Holder)->SetActionComponent(Value);
                         },
                         [](TComponent* Holder) { return static_cast<TBasicAction*>(Holder)->GetActionComponent(); }});
    return roles;
}

// One case: Holder of HolderClass holds Value of ValueClass through Role and,
// when Back is given, Value holds Holder through Back; Other, given instead
// of Back, is a second role of Holder that also holds Value. Let go names the
// side that lets go; the other side is freed then.
struct TLinkCase {
    TClass HolderClass;
    const TRole* Role;
    TClass ValueClass;
    const TRole* Back;   // Value's role holding Holder, or null
    const TRole* Other;  // Holder's second role holding Value, or null
    std::string Label;
};

class TLinkRun {
public:
    int Run = 0;
    std::vector<std::string> Unbound;  // a setter that did not take the value (a role of another kind)
    std::vector<std::string> Failures;

    // Binds the case anew; false when a side would not take the other.
    bool Bind(const TLinkCase& Case, TComponent*& Holder, TComponent*& Value) {
        Holder = Make(Case.HolderClass);
        Value = Make(Case.ValueClass);
        if (!Holder || !Value || Case.Role->Get(Holder) || (Case.Back && Case.Back->Get(Value)) ||
            (Case.Other && Case.Other->Get(Holder))) {
            // A role filled when made is a part the component made itself.
            Free(Holder, Value);
            return false;
        }
        bool bound = Take(*Case.Role, Holder, Value);
        if (bound && Case.Back) bound = Take(*Case.Back, Value, Holder);
        if (bound && Case.Other) bound = Take(*Case.Other, Holder, Value);
        if (!bound) {
            // Let go before either is freed, so that what the roles bound is unbound.
            Case.Role->Set(Holder, nullptr);
            if (Case.Back) Case.Back->Set(Value, nullptr);
            if (Case.Other) Case.Other->Set(Holder, nullptr);
            Free(Holder, Value);
        }
        return bound;
    }

    // Survivor's role must no longer name Freed, which went after the other
    // side let go; a survivor still naming it is kept unfreed (freeing it
    // would read the freed one) and the case fails.
    void Check(const TLinkCase& Case, const char* Step, TComponent* Survivor, const TRole& Role) {
        ++Run;
        if (!Role.Get(Survivor)) {
            delete Survivor;
            return;
        }
        Failures.push_back(Case.Label + " " + Step + ": " + Narrow(Survivor->ClassName()) + "." + Role.Name +
                           " still names the freed component");
    }

    void RunCase(const TLinkCase& Case) {
        TComponent* holder = nullptr;
        TComponent* value = nullptr;
        if (Case.Back) {
            // The holder lets go, the holder is freed: the value hears.
            if (!Bind(Case, holder, value)) {
                Unbound.push_back(Case.Label);
                return;
            }
            Case.Role->Set(holder, nullptr);
            delete holder;
            Check(Case, "holder lets go and goes", value, *Case.Back);
            // The value lets go, the value is freed: the holder hears.
            if (!Bind(Case, holder, value)) return;
            Case.Back->Set(value, nullptr);
            delete value;
            Check(Case, "value lets go and goes", holder, *Case.Role);
        } else {
            // One role lets go, the value is freed: the other role hears.
            if (!Bind(Case, holder, value)) {
                Unbound.push_back(Case.Label);
                return;
            }
            Case.Role->Set(holder, nullptr);
            delete value;
            Check(Case, "one role lets go, the value goes", holder, *Case.Other);
        }
    }

private:
    static bool Take(const TRole& Role, TComponent* Holder, TComponent* Value) {
        try {
            Role.Set(Holder, Value);
        } catch (Exception&) {
            return false;
        }
        return Role.Get(Holder) == Value;
    }
    static void Free(TComponent* A, TComponent* B) {
        delete A;
        delete B;
    }
};

TEST(WatchedLinks, EveryRegisteredClassKeepsItsLinkWhileEitherSideHoldsTheOther) {
    const std::vector<TClass> classes = RegisteredComponentClasses();
    ASSERT_GT(classes.size(), 50u);
    std::vector<std::vector<TRole>> roles;
    for (TClass c : classes) roles.push_back(RolesOf(c));

    std::vector<TLinkCase> cases;
    for (size_t h = 0; h < classes.size(); ++h) {
        const std::vector<TRole>& own = roles[h];
        for (const TRole& role : own) {
            // Every registered value class that holds the holder's class back,
            // and the first that fits at all for the holder's second roles.
            bool firstFound = false;
            for (size_t v = 0; v < classes.size(); ++v) {
                if (!classes[v]->InheritsFrom(role.Accepts)) continue;
                for (const TRole& back : roles[v])
                    if (classes[h]->InheritsFrom(back.Accepts))
                        cases.push_back({classes[h], &role, classes[v], &back, nullptr,
                                         Narrow(classes[h]->Name) + "." + role.Name + " = " +
                                             Narrow(classes[v]->Name) + "." + back.Name});
                if (firstFound) continue;
                firstFound = true;
                for (const TRole& other : own)
                    if (&other != &role && classes[v]->InheritsFrom(other.Accepts))
                        cases.push_back({classes[h], &role, classes[v], nullptr, &other,
                                         Narrow(classes[h]->Name) + "." + role.Name + " and ." + other.Name +
                                             " = " + Narrow(classes[v]->Name)});
            }
        }
    }
    ASSERT_FALSE(cases.empty());

    TLinkRun run;
    for (const TLinkCase& c : cases) {
        TFaultingHeapScope heap(c.Label.c_str());
        run.RunCase(c);
    }
    for (const std::string& f : run.Failures) ADD_FAILURE() << f;
    std::printf("[ watched links ] %zu classes, %zu cases, %d checks; %zu cases not bound\n", classes.size(),
                cases.size(), run.Run, run.Unbound.size());
    // The glow button's drop-down menu and the controls' pop-up menus and
    // actions are among the cases, both ways.
    auto covered = [&](const std::string& Label) {
        return std::any_of(cases.begin(), cases.end(), [&](const TLinkCase& c) { return c.Label == Label; }) &&
               std::find(run.Unbound.begin(), run.Unbound.end(), Label) == run.Unbound.end();
    };
    EXPECT_TRUE(covered("TAdvGlowButton.DropDownMenu = TPopupMenu.PopupComponent"));
    EXPECT_TRUE(covered("TButton.PopupMenu = TPopupMenu.PopupComponent"));
    EXPECT_TRUE(covered("TButton.Action = TAction.ActionComponent"));
    EXPECT_GT(run.Run, 200);
}

}  // namespace
