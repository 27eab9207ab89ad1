// TCustomMaskEdit has no code of its own yet; this unit checks that its
// header stands alone.
#include "Mask.h"
