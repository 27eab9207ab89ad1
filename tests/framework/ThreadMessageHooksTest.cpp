#include <gtest/gtest.h>

#include "ThreadMessageHooks.h"

#include <string>

namespace {

constexpr UINT kPing = WM_APP + 9;

// Who saw a ping, in the order they saw it.
std::wstring trail;

// A receiver that writes its name; it may free itself or another receiver
// while it handles the message.
class TListener : public TComponent {
    T_CLASS(TListener, TComponent)
public:
    TListener(const wchar_t* name) : TComponent(nullptr), Name(name) {}
    std::wstring Name;
    TListener* FreeOnPing = nullptr;  // may be this
    void HookMessage(int, WPARAM WParam, MSG& Msg) {
        if (Msg.message != kPing || WParam != PM_REMOVE) return;
        trail += Name + L";";
        if (TListener* victim = FreeOnPing) {
            FreeOnPing = nullptr;
            delete victim;
        }
    }
    void Listen() { ASSERT_TRUE(AddMessageHookReceiver(mhGetMessage, this, TMessageHookEvent(this, &TListener::HookMessage))); }
};

// Posts a ping to this thread and takes it from the queue: every receiver
// sees it on its way out.
void Ping() {
    trail.clear();
    ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), kPing, 0, 0));
    MSG msg;
    while (PeekMessageW(&msg, nullptr, kPing, kPing, PM_REMOVE)) {
    }
}

TEST(ThreadMessageHooksTest, EveryReceiverSeesTheMessageAndTheHookGoesWithTheLast) {
    struct Row {
        TMessageHookKind Kind;
    } rows[] = {{mhGetMessage}, {mhMessageFilter}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Kind);
        TListener a(L"a"), b(L"b");
        const TMessageHookEvent ha(&a, &TListener::HookMessage), hb(&b, &TListener::HookMessage);
        EXPECT_FALSE(MessageHookInstalled(row.Kind));
        ASSERT_TRUE(AddMessageHookReceiver(row.Kind, &a, ha));
        ASSERT_TRUE(AddMessageHookReceiver(row.Kind, &b, hb));
        ASSERT_TRUE(AddMessageHookReceiver(row.Kind, &a, ha));  // listed once, keeps its place
        EXPECT_TRUE(MessageHookInstalled(row.Kind));
        EXPECT_TRUE(MessageHookReceives(row.Kind, &a));
        if (row.Kind == mhGetMessage) {
            Ping();
            EXPECT_EQ(trail, L"a;b;");
        }
        RemoveMessageHookReceiver(row.Kind, &a);
        EXPECT_FALSE(MessageHookReceives(row.Kind, &a));
        EXPECT_TRUE(MessageHookInstalled(row.Kind));
        if (row.Kind == mhGetMessage) {
            Ping();
            EXPECT_EQ(trail, L"b;");
        }
        RemoveMessageHookReceiver(row.Kind, &b);
        EXPECT_FALSE(MessageHookInstalled(row.Kind));
        Ping();
        EXPECT_EQ(trail, L"");
    }
}

TEST(ThreadMessageHooksTest, AFreedReceiverIsDropped) {
    auto* a = new TListener(L"a");
    TListener b(L"b");
    a->Listen();
    b.Listen();
    ASSERT_TRUE(AddMessageHookReceiver(mhMessageFilter, a, TMessageHookEvent(a, &TListener::HookMessage)));
    delete a;
    EXPECT_FALSE(MessageHookInstalled(mhMessageFilter));
    Ping();
    EXPECT_EQ(trail, L"b;");
    delete new TListener(L"unlisted");
    RemoveMessageHookReceiver(mhGetMessage, &b);
    EXPECT_FALSE(MessageHookInstalled(mhGetMessage));
}

// A handler frees a receiver: itself, one that has had the message, or one
// still to come (which then never hears it).
TEST(ThreadMessageHooksTest, AHandlerMayFreeAReceiver) {
    struct Row {
        int Freer, Victim;
        const wchar_t* Trail;
        const wchar_t* TrailAfter;
    } rows[] = {
        {1, 1, L"a;b;c;", L"a;c;"},
        {1, 0, L"a;b;c;", L"b;c;"},
        {1, 2, L"a;b;", L"a;b;"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Trail);
        TListener* listeners[3] = {new TListener(L"a"), new TListener(L"b"), new TListener(L"c")};
        for (TListener* l : listeners) l->Listen();
        listeners[row.Freer]->FreeOnPing = listeners[row.Victim];
        Ping();
        EXPECT_EQ(trail, row.Trail);
        listeners[row.Victim] = nullptr;
        Ping();
        EXPECT_EQ(trail, row.TrailAfter);
        for (TListener* l : listeners) delete l;
        EXPECT_FALSE(MessageHookInstalled(mhGetMessage));
    }
}

// A hook installed earlier sits further down the chain: a receiver's handler
// sees a message before it, the after-handler once it has answered, with its
// answer, and the chain's answer is that hook's.
std::wstring chainTrail;
LRESULT CALLBACK TakesPings(int Code, WPARAM WParam, LPARAM LParam) {
    if (Code >= 0 && LParam) {
        chainTrail += L"outside;";
        if (reinterpret_cast<MSG*>(LParam)->message == kPing) return 1;
    }
    return CallNextHookEx(nullptr, Code, WParam, LParam);
}

class TAroundListener : public TComponent {
    T_CLASS(TAroundListener, TComponent)
public:
    TAroundListener() : TComponent(nullptr) {}
    void Before(int, WPARAM, MSG&) { chainTrail += L"before;"; }
    void After(int Code, WPARAM, MSG&, LRESULT Next) {
        chainTrail += L"after " + std::to_wstring(Code) + L" " + std::to_wstring(Next) + L";";
    }
};

TEST(ThreadMessageHooksTest, AnAfterHandlerHearsTheNextHooksAnswer) {
    HHOOK outside = SetWindowsHookExW(WH_MSGFILTER, TakesPings, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(outside);
    {
        TAroundListener l;
        ASSERT_TRUE(AddMessageHookReceiver(mhMessageFilter, &l, TMessageHookEvent(&l, &TAroundListener::Before),
                                           TMessageHookAfterEvent(&l, &TAroundListener::After)));
        struct Row {
            UINT Message;
            BOOL Taken;
            const wchar_t* Trail;
        } rows[] = {{kPing, TRUE, L"before;outside;after 2 1;"}, {WM_NULL, FALSE, L"before;outside;after 2 0;"}};
        for (const Row& row : rows) {
            SCOPED_TRACE(row.Message);
            chainTrail.clear();
            MSG msg{};
            msg.message = row.Message;
            EXPECT_EQ(CallMsgFilterW(&msg, MSGF_MENU), row.Taken);
            EXPECT_EQ(chainTrail, row.Trail);
        }
        RemoveMessageHookReceiver(mhMessageFilter, &l);
    }
    UnhookWindowsHookEx(outside);
}

}  // namespace
