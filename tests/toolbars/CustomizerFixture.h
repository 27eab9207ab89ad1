// A hidden form with a toolbar (two buttons and a separator) and a
// customizer writing to a temporary ini file: the customizer's and its
// dialog's tests share it.
#pragma once

#include "AdvToolBarCustomizer.h"
#include "Forms.h"
#include "TestSupport.h"
#include "ToolbarClasses.h"

#include <vector>

namespace customizertest {

struct CustomizerFixture {
    CustomizerFixture() {
        RegisterToolbarClasses();
        Form = Create<TForm>(nullptr, 0);
        Bar = Create<TAdvToolBar>(Form);
        Bar->SetName(L"Bar");
        Bar->SetParent(Form);
        Bar->SetCaption(L"Edit");
        auto button = [&](const wchar_t* Name, int Left) {
            auto* b = Create<TAdvToolBarButton>(Form);
            b->SetName(Name);
            b->SetLeft(Left);
            b->SetParent(Bar);
            return b;
        };
        Open = button(L"Open", 0);
        Save = button(L"Save", 30);
        Sep = Create<TAdvToolBarSeparator>(Form);
        Sep->SetName(L"Sep");
        Sep->SetLeft(60);
        Sep->SetParent(Bar);
        Save->SetHint(L"Save the script");
        Custom = Create<TAdvToolBarCustomizer>(Form);
        Custom->SetName(L"Custom");
        Custom->SetAdvToolBar(Bar);
        Custom->SetFileName(Dir.File(L"custom.ini"));
    }
    ~CustomizerFixture() { delete Form; }
    std::vector<TControl*> Order() const {
        std::vector<TControl*> r;
        for (int i = 0; i < Bar->GetToolBarControlCount(); ++i) r.push_back(Bar->GetToolBarControls(i));
        return r;
    }
    testsupport::TempDir Dir;
    TForm* Form;
    TAdvToolBar* Bar;
    TAdvToolBarButton* Open;
    TAdvToolBarButton* Save;
    TAdvToolBarSeparator* Sep;
    TAdvToolBarCustomizer* Custom;
};

}  // namespace customizertest
