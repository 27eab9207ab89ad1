// The foundation's classes for form streaming. A program (and a test
// program) calls RegisterFoundationClasses once at start, after
// Application->Initialize(), before it reads a form description naming
// them; registering again does nothing. No class of this library registers
// itself from a static initialiser (the linker would drop it with its object
// file).
#pragma once

void RegisterFoundationClasses();
