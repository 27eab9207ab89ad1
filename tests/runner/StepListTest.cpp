#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandCatalogue.h"
#include "StepListDb.h"
#include "TestSupport.h"
#include "UnitSimulator.h"

namespace {

// The window's unit list, as the action lines and requests see it.
class StepListTest : public ::testing::Test {
protected:
    void SetUp() override {
        units.Add("Rack", "Qv", "127.0.0.1", "2100", false);
        units.Add("Amp", "Amp", "127.0.0.1", "2100", false);
        units.Add("", "Qv", "127.0.0.1", "2100", false);
    }

    // Step 0 with one action of the given fields.
    TpAction& Action(int32_t unit, const char* type, const char* command, const char* value, int32_t min = 0,
                     int32_t max = 0) {
        steps.AddStep();
        steps.AddAction(steps.Count() - 1);
        TpAction& a = *steps.Step(steps.Count() - 1)->Action(0);
        a.UnitNo = unit;
        a.TypeName = type;
        a.CommandName = command;
        a.ValueText = value;
        a.Min = min;
        a.Max = max;
        return a;
    }

    AnsiString Titles() const {
        AnsiString r;
        for (uint32_t i = 0; i < steps.Count(); ++i) r += steps.Title(i);
        return r;
    }

    TpUnitListDb units;
    TpStepListDb steps{&units};
};

}  // namespace

TEST_F(StepListTest, ActionLinesShowTheUnitLabel) {
    Action(2, "SetValue", "GAIN", "12");
    EXPECT_EQ(steps.ActionText(0, 0), "1: Amp - SetValue - GAIN - 12 - 0 - 0");
    steps.SetActionUnit(0, 0, 7);
    EXPECT_EQ(steps.ActionText(0, 0), "1: ?UnitName? - SetValue - GAIN - 12 - 0 - 0");
    steps.SetActionUnit(0, 0, 3);  // a unit without a name shows its number
    steps.SetActionMin(0, 0, -5);
    steps.SetActionMax(0, 0, 5);
    EXPECT_EQ(steps.ActionText(0, 0), "1: 3 - SetValue - GAIN - 12 - -5 - 5");
    steps.AddAction(0);
    EXPECT_EQ(steps.ActionText(0, 1), "2: Rack -  -  -  - 0 - 0");
    EXPECT_EQ(steps.ActionText(0, 2), "??");
    EXPECT_EQ(steps.ActionText(1, 0), "?ActionTextLine?");
}

TEST_F(StepListTest, StepReadersAndWritersInAndOutOfRange) {
    steps.AddStep();
    steps.SetTitle(0, "Warm-up");
    steps.SetSeconds(0, 30);
    EXPECT_EQ(steps.StepText(0), "1: Warm-up - 30");
    steps.SetSeconds(0, -1);
    EXPECT_EQ(steps.StepText(0), "1: Warm-up - -1");
    EXPECT_EQ(steps.StepText(4), "5: ?Title? - 0");
    EXPECT_EQ(steps.StepText(0xFFFFFFFFu), "0: ?Title? - 0");
    for (uint32_t bad : {1u, 0xFFFFFFFFu}) {
        EXPECT_EQ(steps.Title(bad), "?Title?");
        EXPECT_EQ(steps.Seconds(bad), 0);
        EXPECT_EQ(steps.ActionCount(bad), 0u);
        steps.SetTitle(bad, "x");
        steps.SetSeconds(bad, 5);
        steps.AddAction(bad);
        steps.InsertAction(bad, 0);
        steps.DeleteStep(bad);
        steps.DuplicateStep(bad);
        steps.MoveStep(0, bad);
        steps.MoveStep(bad, 0);
    }
    EXPECT_EQ(steps.Count(), 1u);
    // Action fields out of range, of an existing step and of a missing one.
    for (uint32_t s : {0u, 1u}) {
        EXPECT_EQ(steps.ActionUnit(s, 0), 0);
        EXPECT_EQ(steps.ActionType(s, 0), "?ActionType?");
        EXPECT_EQ(steps.ActionCommand(s, 0), "?ActionType?");
        EXPECT_EQ(steps.ActionValue(s, 0), "?ActionType?");
        EXPECT_EQ(steps.ActionMin(s, 0), 0);
        EXPECT_EQ(steps.ActionMax(s, 0), 0);
        steps.SetActionUnit(s, 0, 2);
        steps.SetActionType(s, 0, "x");
        steps.DuplicateAction(s, 0);
        steps.DeleteAction(s, 0);
        steps.MoveAction(s, 0, 0);
        TRemoteMsg m = steps.GetMsg(s, 0);
        EXPECT_EQ(m.Result, "");
        EXPECT_EQ(m.Text, "");
        EXPECT_NE(m.Unsendable, "");
    }
    EXPECT_EQ(steps.ActionCount(0), 0u);
}

TEST_F(StepListTest, InsertDuplicateDeleteAndMove) {
    for (const char* t : {"a", "b", "c"}) {
        steps.AddStep();
        steps.SetTitle(steps.Count() - 1, t);
    }
    steps.AddAction(0);
    steps.SetActionValue(0, 0, "v");
    steps.DuplicateStep(0);  // the copy goes to the end
    EXPECT_EQ(Titles(), "abca");
    steps.SetActionValue(3, 0, "changed");  // a deep copy
    EXPECT_EQ(steps.ActionValue(0, 0), "v");
    steps.InsertStep(5);  // out of range: appended
    steps.SetTitle(4, "e");
    steps.InsertStep(1);
    steps.SetTitle(1, "i");
    EXPECT_EQ(Titles(), "aibcae");
    steps.DeleteStep(3);
    EXPECT_EQ(Titles(), "aibae");
    steps.MoveStep(0, 1);
    EXPECT_EQ(Titles(), "iabae");
    steps.MoveStep(4, 0);
    EXPECT_EQ(Titles(), "eiaba");
    steps.MoveStep(0, 4);
    EXPECT_EQ(Titles(), "iabae");

    const uint32_t s = 2;  // "b", without actions
    for (const char* v : {"1", "2", "3"}) {
        steps.AddAction(s);
        steps.SetActionValue(s, steps.ActionCount(s) - 1, v);
    }
    auto values = [&] {
        AnsiString r;
        for (uint32_t j = 0; j < steps.ActionCount(s); ++j) r += steps.ActionValue(s, j);
        return r;
    };
    steps.DuplicateAction(s, 0);
    EXPECT_EQ(values(), "1231");
    steps.InsertAction(s, 9);  // out of range: appended
    steps.SetActionValue(s, 4, "9");
    steps.InsertAction(s, 0);
    steps.SetActionValue(s, 0, "0");
    EXPECT_EQ(values(), "012319");
    steps.MoveAction(s, 0, 2);
    EXPECT_EQ(values(), "120319");
    steps.MoveAction(s, 5, 0);
    EXPECT_EQ(values(), "912031");
    steps.DeleteAction(s, 0);
    EXPECT_EQ(values(), "12031");
}

TEST_F(StepListTest, RequestsOfTheSixActionTypes) {
    struct Case {
        const char* type;
        const char* value;
        uint16_t code;
        int32_t sent;
        const char* text;
    } cases[] = {
        {"SetValue", "12", ctSetValue, 12, ""},       {"SetValue", "-2147483648", ctSetValue, INT32_MIN, ""},
        {"SetValue", "0x10", ctSetValue, 16, ""},     {"SetText", "Hello", ctSetText, 0, "Hello"},
        {"GetValue", "12", ctGetValue, 0, ""},        {"GetText", "On", ctGetText, 0, "On"},
        {"GetItemText", "It", ctGetItemText, 0, "It"}, {"GetItemValue", "5", ctGetItemValue, 0, ""},
    };
    for (const Case& c : cases) {
        TpAction& a = Action(1, c.type, "CMD_GAIN", c.value, -3, 4);
        TRemoteMsg m = a.GetMsg(&units, steps.Catalogues());
        EXPECT_EQ(m.Unsendable, "") << c.type;
        EXPECT_EQ(m.Header.Type, c.code) << c.type;
        EXPECT_EQ(m.Header.Id, 12) << c.type;
        EXPECT_EQ(m.Header.Value, c.sent) << c.type << " " << c.value;
        EXPECT_EQ(m.Text, c.text) << c.type;
        EXPECT_EQ(m.Header.Length, 0);
        EXPECT_EQ(m.Header.Index, 0);
        EXPECT_EQ(m.Header.Magic, 0u);
        EXPECT_EQ(m.Header.Reserved, 0);
        EXPECT_EQ(m.Min, -3);
        EXPECT_EQ(m.Max, 4);
        EXPECT_EQ(m.Result, "");
    }
}

// A value to set that is no 32-bit whole number is not sent as some other
// number: the request is not sendable and says why. Other types do not look
// at the value.
TEST_F(StepListTest, AValueToSetThatIsNoWholeNumberIsNotSent) {
    struct Case {
        const char* type;
        const char* value;
        bool sendable;
    } cases[] = {
        {"SetValue", "2147483647", true},   {"SetValue", "$FFFFFFFF", true},    {"SetValue", " 7", true},
        {"SetValue", "99999999999", false}, {"SetValue", "2147483648", false},  {"SetValue", "12abc", false},
        {"SetValue", "12x", false},         {"SetValue", "", false},            {"SetValue", "7 ", false},
        {"SetText", "12abc", true},         {"GetValue", "99999999999", true},  {"GetItemValue", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.value);
        Action(1, c.type, "CMD_GAIN", c.value);
        uint32_t s = steps.Count() - 1;
        TRemoteMsg m = steps.GetMsg(s, 0);
        AnsiString fault = steps.ValueFault(s, 0);
        if (c.sendable) {
            EXPECT_EQ(fault, "");
            EXPECT_EQ(m.Unsendable, "");
        } else {
            EXPECT_EQ(fault, AnsiString("The value \"") + c.value + "\" is no 32-bit whole number: nothing is sent");
            EXPECT_EQ(m.Unsendable, fault + " (command CMD_GAIN)");
            EXPECT_EQ(m.Header.Value, 0);
        }
    }
    // A long value is named by its start.
    EXPECT_EQ(Action(1, "SetValue", "CMD_GAIN", AnsiString(70000, '1').c_str()).ValueFault(),
              "The value \"" + AnsiString(32, '1') + "...\" is no 32-bit whole number: nothing is sent");
    EXPECT_EQ(steps.ValueFault(99, 0), "");
    EXPECT_EQ(ActionPlace(0, 2), "Step 1, action 3: ");
}

TEST_F(StepListTest, TheCommandIdComesFromTheHeaderOfTheActionsOwnUnitType) {
    uint16_t qv = Action(1, "GetValue", "CMD_GAIN", "").GetMsg(&units, steps.Catalogues()).Header.Id;
    uint16_t amp = Action(2, "GetValue", "CMD_GAIN", "").GetMsg(&units, steps.Catalogues()).Header.Id;
    EXPECT_EQ(qv, 12);
    EXPECT_EQ(amp, 300);
    EXPECT_EQ(steps.GetMsg(1, 0).Header.Id, 300);
    // An id past 16 bits would go out as another command: the header does
    // not offer it.
    EXPECT_EQ(Action(2, "GetValue", "cmd_power", "").GetMsg(&units, steps.Catalogues()).Unsendable,
              "Unknown command cmd_power for unit type Amp");
}

// A text the 16-bit Length cannot count is not sent, whatever the action
// does with it; one byte less goes.
TEST_F(StepListTest, TextsPastTheProtocolsLengthAreNotSendable) {
    for (const char* type : {"SetText", "GetText", "GetItemText"}) {
        EXPECT_EQ(Action(1, type, "CMD_NAME", AnsiString(65535, 'x').c_str()).GetMsg(&units, steps.Catalogues()).Unsendable,
                  "")
            << type;
        TRemoteMsg m = Action(1, type, "CMD_NAME", AnsiString(70000, 'x').c_str()).GetMsg(&units, steps.Catalogues());
        EXPECT_EQ(m.Unsendable, "The text has 70000 bytes, more than the 65535 bytes a request can carry (command CMD_NAME)")
            << type;
    }
    // A SetValue carries no text, however long its value text.
    EXPECT_EQ(Action(1, "SetValue", "CMD_GAIN", (AnsiString(70000, ' ') + "7").c_str()).GetMsg(&units, steps.Catalogues()).Unsendable,
              "");
}

TEST_F(StepListTest, UnresolvableActionsAreNotSendable) {
    struct Case {
        int32_t unit;
        const char* type;
        const char* command;
        const char* reason;
    } cases[] = {
        {1, "Poke", "CMD_GAIN", "Unknown action type \"Poke\" of command CMD_GAIN for unit type Qv"},
        {1, "getvalue", "CMD_GAIN", "Unknown action type \"getvalue\" of command CMD_GAIN for unit type Qv"},
        {1, "GetValue", "CMD_NONE", "Unknown command CMD_NONE for unit type Qv"},
        {2, "GetValue", "CMD_MUTE", "Unknown command CMD_MUTE for unit type Amp"},
        {9, "GetValue", "CMD_GAIN", "No command header for unit type ?UnitType? (command CMD_GAIN)"},
    };
    for (const Case& c : cases) EXPECT_EQ(Action(c.unit, c.type, c.command, "").GetMsg(&units, steps.Catalogues()).Unsendable, c.reason);
    units.SetUnitType(2, "Xy");  // no TeXyApi.h
    EXPECT_EQ(Action(3, "SetValue", "CMD_GAIN", "1").GetMsg(&units, steps.Catalogues()).Unsendable,
              "No command header for unit type Xy (command CMD_GAIN)");
    units.SetUnitType(2, "");
    EXPECT_EQ(Action(3, "SetValue", "CMD_GAIN", "1").GetMsg(&units, steps.Catalogues()).Unsendable,
              "No command header for unit type  (command CMD_GAIN)");
}

TEST_F(StepListTest, RunningAStepSendsEachActionToItsUnitWithItsOwnIds) {
    testsupport::UnitSimulator qv, amp;
    units.Clear();
    units.Add("Rack", "Qv", "", std::to_string(qv.Port()), true);
    units.Add("Amp", "Amp", "", std::to_string(amp.Port()), true);
    units.SetIpAddress(0, "127.0.0.1");
    units.SetIpAddress(1, "127.0.0.1");
    ASSERT_TRUE(testsupport::PumpUntil([&] { return units.IsConnected(0) && units.IsConnected(1); }));
    steps.AddStep();
    const struct {
        int32_t unit;
        const char* type;
        const char* command;
        const char* value;
    } actions[] = {
        {2, "SetValue", "CMD_GAIN", "7"},
        {1, "SetValue", "CMD_GAIN", "8"},
        {1, "SetValue", "CMD_BOGUS", "9"},
        {2, "SetText", "CMD_GAIN", "hi"},
    };
    for (const auto& a : actions) {
        uint32_t j = steps.ActionCount(0);
        steps.AddAction(0);
        steps.SetActionUnit(0, j, a.unit);
        steps.SetActionType(0, j, a.type);
        steps.SetActionCommand(0, j, a.command);
        steps.SetActionValue(0, j, a.value);
    }
    // What the window does to run a step.
    for (uint32_t j = 0; j < steps.ActionCount(0); ++j)
        units.PostMsg(static_cast<uint32_t>(steps.ActionUnit(0, j) - 1), steps.GetMsg(0, j));

    ASSERT_TRUE(amp.WaitForRequests(2, 5000));
    ASSERT_TRUE(qv.WaitForRequests(1, 5000));
    auto ampReqs = amp.Requests();
    EXPECT_EQ(ampReqs[0].Id, 300);
    EXPECT_EQ(ampReqs[0].Value, 7);
    EXPECT_EQ(ampReqs[1].Id, 300);
    EXPECT_EQ(ampReqs[1].Text, "hi");
    EXPECT_EQ(qv.Requests()[0].Id, 12);
    EXPECT_EQ(qv.Requests()[0].Value, 8);
    AnsiString errors;
    testsupport::PumpUntil([&] { return !(errors += units.TakeErrors(0)).empty(); });
    EXPECT_EQ(errors, "Unknown command CMD_BOGUS for unit type Qv: 127.0.0.1\r\n");
    EXPECT_FALSE(qv.WaitForRequests(2, 200));
}

// Deleting a unit must not hand its actions to the unit that moves into its
// number: the others keep their own unit, the deleted unit's have none.
TEST_F(StepListTest, DeletingAUnitKeepsEveryOtherActionOnItsOwnUnit) {
    steps.AddStep();
    for (int32_t unit : {1, 2, 3, 0, 2}) {
        steps.AddAction(0);
        steps.SetActionUnit(0, steps.ActionCount(0) - 1, unit);
    }
    steps.AddStep();
    steps.AddAction(1);
    steps.SetActionUnit(1, 0, 2);
    steps.UnitDeleted(2);
    std::vector<int32_t> got;
    for (uint32_t j = 0; j < steps.ActionCount(0); ++j) got.push_back(steps.ActionUnit(0, j));
    EXPECT_EQ(got, (std::vector<int32_t>{1, 0, 2, 0, 0}));
    EXPECT_EQ(steps.ActionUnit(1, 0), 0);
    // A number that names no unit changes nothing.
    steps.UnitDeleted(0);
    steps.UnitDeleted(-1);
    EXPECT_EQ(steps.ActionUnit(0, 2), 2);
}

// Moving a unit takes its actions along to its new number; the units it
// passes keep theirs too, so no action changes the unit it is sent to.
TEST_F(StepListTest, MovingAUnitKeepsEveryActionOnItsOwnUnit) {
    struct Case {
        int32_t from, to;
        std::vector<int32_t> after;  // the actions of units 1 to 4 and 0, 9
    } cases[] = {
        {1, 2, {2, 1, 3, 4, 0, 9}}, {2, 1, {2, 1, 3, 4, 0, 9}}, {1, 4, {4, 1, 2, 3, 0, 9}},
        {4, 1, {2, 3, 4, 1, 0, 9}}, {2, 3, {1, 3, 2, 4, 0, 9}}, {3, 3, {1, 2, 3, 4, 0, 9}},
        {0, 2, {1, 2, 3, 4, 0, 9}},
    };
    for (const Case& c : cases) {
        TpStepListDb list(&units);
        list.AddStep();
        for (int32_t unit : {1, 2, 3, 4, 0, 9}) {
            list.AddAction(0);
            list.SetActionUnit(0, list.ActionCount(0) - 1, unit);
        }
        list.UnitMoved(c.from, c.to);
        std::vector<int32_t> got;
        for (uint32_t j = 0; j < list.ActionCount(0); ++j) got.push_back(list.ActionUnit(0, j));
        EXPECT_EQ(got, c.after) << c.from << " to " << c.to;
    }
}
