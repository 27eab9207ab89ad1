#include "ClientFixture.h"

namespace clienttest {

namespace {
struct Loaded {
    VantlinkApi api{};
    std::string failure;
    Loaded() {
        char why[256] = "";
        if (!VantlinkHost_Load(&api, why, sizeof why)) failure = why;
    }
    ~Loaded() { VantlinkHost_Unload(&api); }
};
Loaded& Library() {
    static Loaded loaded;
    return loaded;
}
}  // namespace

const VantlinkApi& Api() { return Library().api; }
const std::string& LoadFailure() { return Library().failure; }

void UnitTest::SetUp() {
    ASSERT_EQ(LoadFailure(), "");
    unit = Api().OpenConnection("127.0.0.1", sim.Port());
    ASSERT_NE(unit, nullptr);
}

void UnitTest::TearDown() {
    if (unit) Api().CloseConnection(unit);
}

}  // namespace clienttest
