#include "OfficeClasses.h"

#include "AdvOfficePager.h"
#include "AdvOfficePagerStylers.h"
#include "AdvOfficeStatusBar.h"
#include "AdvOfficeStatusBarStylers.h"
#include "AdvPanel.h"
#include "AdvPreviewMenu.h"
#include "AdvPreviewMenuStylers.h"
#include "RibbonClasses.h"

void RegisterOfficeClasses() {
    RegisterRibbonClasses();
    RegisterComponentClass<TAdvOfficePager>();
    RegisterComponentClass<TAdvOfficePage>();
    RegisterComponentClass<TAdvOfficePagerOfficeStyler>();
    RegisterComponentClass<TAdvOfficeStatusBar>();
    RegisterComponentClass<TAdvOfficeStatusBarOfficeStyler>();
    RegisterComponentClass<TAdvPanel>();
    RegisterComponentClass<TAdvPanelStyler>();
    RegisterComponentClass<TAdvPanelGroup>();
    RegisterComponentClass<TAdvPreviewMenu>();
    RegisterComponentClass<TAdvPreviewMenuOfficeStyler>();
}
