// A control that stands in for a form's menu bar: the form offers it the
// keyboard menu (csMenuEvents) and the shortcuts nobody else took
// (IFormShortCutTarget), in the form's order.
#include "ActnList.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Menus.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <vector>

using namespace testsupport;

namespace {

std::vector<String> GCalls;

class TMenuStandIn : public TCustomControl, public IFormShortCutTarget {
    T_CLASS(TMenuStandIn, TCustomControl)
public:
    explicit TMenuStandIn(TComponent* AOwner) : TCustomControl(AOwner) { ControlStyle.Include(csMenuEvents); }
    bool FormShortCut(TMessage& Message) override {
        GCalls.push_back(L"target");
        return Message.WParam == Key;
    }
    void WndProc(TMessage& Message) override {
        if (Message.Msg == WM_SYSCOMMAND && (Message.WParam & 0xFFF0) == SC_KEYMENU) {
            KeyMenus.push_back(static_cast<wchar_t>(Message.LParam));
            Message.Result = 1;
            return;
        }
        TCustomControl::WndProc(Message);
    }
    WPARAM Key = VK_F8;
    std::vector<wchar_t> KeyMenus;
};

struct Handlers {
    void Click(TObject*) { GCalls.push_back(L"menu"); }
    void Execute(TObject*) { GCalls.push_back(L"action"); }
    void ShortCut(TMessage&, bool&) { GCalls.push_back(L"form"); }
};

// Ends whatever menu the system tracks (the keyboard menu a form keeps for
// itself), from a timer, so a declined offer cannot block the test.
struct MenuEnder {
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) { EndMenu(); }
    MenuEnder() : Id(SetTimer(nullptr, 0, 100, &MenuEnder::Tick)) {}
    ~MenuEnder() { KillTimer(nullptr, Id); }
    UINT_PTR Id;
};

TEST(FormMenuStandIn, IsOfferedTheKeyboardMenuOfAFormWithoutAMenu) {
    ShownForm form(300, 100);
    auto* holder = Create<TPanel>(form.Form);
    holder->SetParent(form.Form);
    auto* bar = Create<TMenuStandIn>(form.Form);
    bar->SetParent(holder);
    MenuEnder ender;
    auto keyMenu = [&](wchar_t key) { return SendMessageW(form->GetHandle(), WM_SYSCOMMAND, SC_KEYMENU, key); };
    EXPECT_EQ(keyMenu(0), 1);
    EXPECT_EQ(keyMenu(L'f'), 1);
    keyMenu(L' ');  // Alt+Space stays the system menu's
    EXPECT_EQ(bar->KeyMenus, (std::vector<wchar_t>{0, L'f'}));
    // Hidden, or with a menu of the form's own, it is not asked.
    bar->SetVisible(false);
    keyMenu(0);
    bar->SetVisible(true);
    auto* menu = Create<TMainMenu>(form.Form);
    form->SetMenu(menu);
    keyMenu(0);
    form->SetMenu(nullptr);
    EXPECT_EQ(bar->KeyMenus.size(), 2u);
}

TEST(FormMenuStandIn, TakesShortcutsAfterTheFormsMenuAndBeforeItsActionLists) {
    ShownForm form(300, 100);
    Handlers h;
    auto* holder = Create<TPanel>(form.Form);
    holder->SetParent(form.Form);
    auto* bar = Create<TMenuStandIn>(form.Form);
    bar->SetParent(holder);
    auto* menu = Create<TMainMenu>(form.Form);
    auto* item = Create<TMenuItem>(menu);
    item->SetCaption(L"Save");
    item->SetShortCut(ShortCut(VK_F7, TShiftState()));
    item->OnClick = TNotifyEvent(&h, &Handlers::Click);
    menu->GetItems()->Add(item);
    form->SetMenu(menu);
    auto* list = Create<TActionList>(form.Form);
    auto* action = Create<TAction>(form.Form);
    action->SetActionList(list);
    action->SetShortCut(ShortCut(VK_F9, TShiftState()));
    action->SetOnExecute(TNotifyEvent(&h, &Handlers::Execute));
    form->OnShortCut = TShortCutEvent(&h, &Handlers::ShortCut);
    struct Case {
        WPARAM key;
        bool taken;
        std::vector<String> calls;
    };
    const Case cases[] = {
        {VK_F7, true, {L"form", L"menu"}},
        {VK_F8, true, {L"form", L"target"}},
        {VK_F9, true, {L"form", L"target", L"action"}},
        {VK_F6, false, {L"form", L"target"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        GCalls.clear();
        TMessage m{};
        m.Msg = WM_KEYDOWN;
        m.WParam = c.key;
        EXPECT_EQ(form->IsShortCut(m), c.taken);
        EXPECT_EQ(GCalls, c.calls);
    }
    // A form inside the form answers for its own controls.
    auto* inner = new TForm(form.Form, 0);
    inner->SetParent(form.Form);
    bar->SetParent(inner);
    GCalls.clear();
    TMessage m{};
    m.Msg = WM_KEYDOWN;
    m.WParam = VK_F8;
    EXPECT_FALSE(form->IsShortCut(m));
    EXPECT_EQ(GCalls, (std::vector<String>{L"form"}));
    form->SetMenu(nullptr);
}

}  // namespace
