/*
 * Checks the two kinds of link between elements, outputs that push a value and data points that
 * pull one, against the delivery switch they share. Calls are recorded as text so that one
 * comparison shows both what arrived and what did not.
 */
#include "ui/elements/DataPoint.h"
#include "ui/elements/Output.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace verbilon;

class Elements : public ::testing::Test {
protected:
    void SetUp() override { delivery.switchOn(); }

    // The name is copied into the handler, which outlives this call; a fired 2 is recorded as
    // "out:2".
    Output::Input record(std::string name) {
        return [this, name](const Value& v) { calls.push_back(name + ":" + v.toText()); };
    }

    EventDelivery delivery;
    std::vector<std::string> calls;
};

TEST_F(Elements, OutputsAndDataPointsAreSilentWhileDeliveryIsOff) {
    Output output(delivery);
    output.link(record("out"));
    DataPoint data(delivery);
    data.link([] { return Value(5); });

    delivery.switchOff();
    // This value is dropped, not kept for later: after switching on, only "out:2" is in the list.
    output.fire(Value(1));
    EXPECT_TRUE(data.read().isNull());
    // readLive asks the source regardless of the switch.
    EXPECT_EQ(data.readLive(), Value(5));

    delivery.switchOn();
    output.fire(Value(2));
    EXPECT_EQ(data.read(), Value(5));
    EXPECT_EQ(calls, (std::vector<std::string>{"out:2"}));
}

TEST_F(Elements, UnlinkedOutputsAndDataPointsDoNothing) {
    Output output(delivery);
    output.fire(Value(1));
    DataPoint data(delivery);
    EXPECT_TRUE(data.read().isNull());
}
