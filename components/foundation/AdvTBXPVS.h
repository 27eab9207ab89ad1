// The glass-text and theme-font callers (application button, ribbon) name
// the theme binding by this unit's name; it is the one binding of apxpvs.
#pragma once

#include "apxpvs.h"

namespace AdvTBXPVS = apxpvs;
