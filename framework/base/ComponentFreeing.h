// Which components are being freed right now: a delete that has begun
// and whose destructors are still running further up the stack, inside a
// handler they called. A parent or owner freed by that handler lets such
// a component go without freeing it a second time; the delete that began
// finishes it.
#pragma once

class TComponent;

bool IsBeingFreed(const TComponent* AComponent);
