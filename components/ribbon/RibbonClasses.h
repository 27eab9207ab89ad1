// Registers the ribbon classes (pager, pages, quick-access toolbar, office
// toolbar styler) for form streaming, with the toolbar classes they hold.
#pragma once

void RegisterRibbonClasses();
