#include "ToolbarClasses.h"

#include "AdvDockPanel.h"
#include "AdvMenus.h"
#include "AdvToolBar.h"
#include "AdvToolBarContainer.h"
#include "AdvToolBarCustomizer.h"
#include "FoundationClasses.h"
#include "Forms.h"

void RegisterToolbarClasses() {
    // The framework's classes the toolbars stand on (menu items in pop-ups).
    RegisterUIClasses();
    RegisterFoundationClasses();
    RegisterComponentClass<TAdvToolBar>();
    RegisterComponentClass<TAdvToolBarButton>();
    RegisterComponentClass<TAdvToolBarSeparator>();
    RegisterComponentClass<TAdvMenuStyler>();
    RegisterComponentClass<TAdvPopupMenu>();
    RegisterComponentClass<TAdvMainMenu>();
    RegisterComponentClass<TCustomAdvToolBarStyler>();
    RegisterComponentClass<TAdvDockPanel>();
    RegisterComponentClass<TFloatingWindow>();
    RegisterComponentClass<TAdvToolBarContainer>();
    RegisterComponentClass<TAdvToolBarCustomizer>();
    // The menus run without the system's menu animation while the program runs.
    SuppressMenuAnimation();
}
