// The least of five foundation controls that the main window places, for a
// build in which the control foundation does not have them yet: the glow
// button, the application (shape) button, the splitter, the office check box
// and the group box, each with the published properties the window's
// description sets and a plain look. Each is compiled only while the
// foundation lacks its header (AdvGlowButton.h, AdvShapeButton.h,
// AdvSplitter.h, AdvOfficeButtons.h, AdvGroupBox.h, looked for when the
// build configures); once the foundation has one, its own class is
// registered instead, and this file gives nothing for it.
#pragma once

// Registers the window's foundation controls: the foundation's own where it
// has them, else the ones here.
void RegisterPendingControls();
