// Registers the office container classes (office pager and pages, status
// bar, panels, application menu and their stylers) for form streaming, with
// the ribbon and toolbar classes they stand on.
#pragma once

void RegisterOfficeClasses();
