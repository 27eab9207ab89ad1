// Milliseconds from the performance counter, for timing what takes less than
// the tick count's resolution (a worker's wake-up, a simulated reply).
#pragma once

// Milliseconds since an arbitrary start, to a fraction of a microsecond.
double PreciseClockMs();
