// Thread message hooks: the framework's one way to see a thread's messages
// before they are dispatched (WH_GETMESSAGE) or while a menu or dialog runs
// its own modal loop (WH_MSGFILTER).
//
// Each kind has at most one system hook per thread, put in place with its
// first receiver and taken out with its last. Receivers are components: the
// hook watches each with free notification, so a receiver that is freed
// without taking itself off is dropped and never called again. Several
// receivers may listen at once (two forms, each with its own ribbon); each
// sees every message, in the order they were added, before the next hook of
// the chain does, and again after it when it asks to. A handler may add or remove receivers and free its own
// or another receiver: the hook calls no receiver that is no longer listed.
//
//   void TMyBar::Loaded() {
//       AddMessageHookReceiver(mhGetMessage, this, TMessageHookEvent(this, &TMyBar::HookMessage));
//   }
//   void TMyBar::HookMessage(int Code, WPARAM Removed, MSG& Msg) {
//       if (Msg.message == WM_KEYDOWN) ...;  // may change Msg
//   }
#pragma once

#include <windows.h>

#include "Classes.h"

enum TMessageHookKind { mhGetMessage, mhMessageFilter };

// Code and WParam as the system hook gets them (for mhGetMessage, WParam is
// PM_REMOVE or PM_NOREMOVE); Msg is the message, which the handler may
// change. Called for non-negative codes only.
using TMessageHookEvent = Delegate<void(int Code, WPARAM WParam, MSG& Msg)>;

// Called once the rest of the chain has seen the message, with the result
// the next hook gave: for a receiver whose work depends on whether a hook
// further down the chain took the message.
using TMessageHookAfterEvent = Delegate<void(int Code, WPARAM WParam, MSG& Msg, LRESULT NextResult)>;

// Adds Receiver with Handler to this thread's hook of that kind, installing
// the hook when it is the first receiver. A receiver already listed keeps its
// place and gets the new handlers. After, when given, runs once the next hook
// has returned (after every receiver's Handler). Either handler may be empty.
// False, and nothing added, when the system refuses the hook.
bool AddMessageHookReceiver(TMessageHookKind Kind, TComponent* Receiver, const TMessageHookEvent& Handler,
                            const TMessageHookAfterEvent& After = TMessageHookAfterEvent());
// Takes Receiver off; the hook goes with the last receiver (once the message
// being dispatched, if any, is through). Nothing when it is not listed.
void RemoveMessageHookReceiver(TMessageHookKind Kind, TComponent* Receiver);
bool MessageHookReceives(TMessageHookKind Kind, const TComponent* Receiver);
// The system hook of that kind is in place on this thread.
bool MessageHookInstalled(TMessageHookKind Kind);
