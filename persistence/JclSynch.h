// Synchronisation objects: waitable dispatcher objects, named mutexes and
// critical sections.
#pragma once

#include <atomic>

#include "JclBase.h"

T_EXCEPTION(EJclMutexError, EJclWin32Error);

// Outcome of a wait on a dispatcher object.
enum TJclWaitResult { wrAbandoned, wrError, wrIoCompletion, wrSignaled, wrTimeout };

// A waitable system object; owns its handle and closes it when freed.
class TJclDispatcherObject : public TObject {
    T_CLASS(TJclDispatcherObject, TObject)
public:
    // Takes over an existing handle (Existed is true, Name empty).
    explicit TJclDispatcherObject(HANDLE handle);
    ~TJclDispatcherObject() override;

    TJclWaitResult WaitFor(DWORD timeoutMs);
    TJclWaitResult WaitForever() { return WaitFor(INFINITE); }
    TJclWaitResult WaitAlertable(DWORD timeoutMs);
    // Signals `obj` and waits on this object in one step.
    TJclWaitResult SignalAndWait(TJclDispatcherObject* obj, DWORD timeoutMs, bool alertable);

    bool Existed() const { return FExisted; }
    HANDLE Handle() const { return FHandle; }
    const String& Name() const { return FName; }

protected:
    TJclDispatcherObject() = default;
    static TJclWaitResult MapWaitResult(DWORD result);

    bool FExisted = false;
    HANDLE FHandle = nullptr;
    String FName;
};

// A mutex, usually named so that processes can share it.
class TJclMutex : public TJclDispatcherObject {
    T_CLASS(TJclMutex, TJclDispatcherObject)
public:
    // Creates the mutex or, when one of that name exists, joins it (Existed
    // tells which). Raises EJclMutexError "Failed to create mutex".
    TJclMutex(LPSECURITY_ATTRIBUTES secAttr, const String& name, bool initialOwner);
    // Opens an existing named mutex; raises EJclMutexError "Failed to open mutex".
    static TJclMutex* Open(DWORD access, const String& name, bool inheritable);

    // True only when the wait gives ownership normally; a mutex abandoned by
    // its previous owner counts as not acquired.
    bool Acquire(DWORD timeoutMs = INFINITE);
    bool Release();

private:
    TJclMutex() = default;
};

// One system critical section.
class TJclCriticalSection : public TObject {
    T_CLASS(TJclCriticalSection, TObject)
public:
    TJclCriticalSection();
    ~TJclCriticalSection() override;
    void Enter();
    void Leave();
    // Makes the section in `var` on first use (the one thread that installs
    // it wins; a loser frees its own) and enters it.
    static void CreateAndEnter(std::atomic<TJclCriticalSection*>& var);

private:
    CRITICAL_SECTION FSection;
};
