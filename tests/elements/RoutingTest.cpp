/*
 * Checks when linked outputs, data points and an index router pass values on. The fixture switches
 * delivery on before each test, and handlers made by `record` log their calls in order, so one
 * comparison of `calls` shows what fired, in what sequence and with what value.
 */
#include "elements/DataPoint.h"
#include "elements/IndexRouter.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace verbilon;

class Elements : public ::testing::Test {
protected:
    void SetUp() override { delivery.switchOn(); }

    // The handler holds its own copy of the name but reaches `calls` through `this`, so it must
    // not be called after the fixture is gone. A null value adds nothing after the colon, as in
    // "out2:".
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
    // This value is dropped, not held back: after delivery is on again, only "out:2" is logged.
    output.fire(Value(1));
    EXPECT_TRUE(data.read().isNull());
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

TEST_F(Elements, IndexRouterFiresOutputKWithNullAndIgnoresOthers) {
    IndexRouter router(delivery, 3);
    for (int k = 0; k < 3; ++k) {
        router.output(k).link(record("out" + std::to_string(k)));
    }
    router.doRoute(Value(2));
    router.doRoute(Value("1"));
    router.doRoute(Value()); // null is 0
    // With three outputs the valid indexes are 0 to 2, so 3 and -1 leave no entry.
    router.doRoute(Value(3));
    router.doRoute(Value(-1));
    router.doRoute(Value(0.6)); // rounds to 1
    EXPECT_EQ(calls, (std::vector<std::string>{"out2:", "out1:", "out0:", "out1:"}));
}
