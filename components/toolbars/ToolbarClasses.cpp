#include "ToolbarClasses.h"

#include "AdvMenus.h"
#include "AdvToolBar.h"

void RegisterToolbarClasses() {
    RegisterComponentClass<TAdvToolBar>();
    RegisterComponentClass<TAdvToolBarButton>();
    RegisterComponentClass<TAdvToolBarSeparator>();
    RegisterComponentClass<TAdvMenuStyler>();
    RegisterComponentClass<TAdvPopupMenu>();
    RegisterComponentClass<TCustomAdvToolBarStyler>();
}
