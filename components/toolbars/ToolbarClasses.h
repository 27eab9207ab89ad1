// Registers the toolbar and menu classes for form streaming; the program's
// start-up (or a test) calls it once before reading a form description.
#pragma once

void RegisterToolbarClasses();
