#include "RibbonClasses.h"

#include "AdvQuickAccessToolBar.h"
#include "AdvScrollButtons.h"
#include "AdvToolBarForm.h"
#include "AdvToolBarPager.h"
#include "AdvToolBarStylers.h"
#include "ToolbarClasses.h"

void RegisterRibbonClasses() {
    RegisterToolbarClasses();
    RegisterComponentClass<TAdvToolBarPager>();
    RegisterComponentClass<TAdvPage>();
    RegisterComponentClass<TAdvQuickAccessToolBar>();
    RegisterComponentClass<TAdvGlowMenuButton>();
    RegisterComponentClass<TAdvToolBarOfficeStyler>();
    RegisterComponentClass<TAdvToolBarForm>();
}
