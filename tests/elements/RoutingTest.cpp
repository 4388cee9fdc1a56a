#include "elements/ConstantSource.h"
#include "elements/DataPoint.h"
#include "elements/FanOut.h"
#include "elements/IndexRouter.h"
#include "elements/Merger.h"
#include "elements/StartActions.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace verbilon;

class Elements : public ::testing::Test {
protected:
    void SetUp() override { delivery.switchOn(); }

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
    router.doRoute(Value(3));
    router.doRoute(Value(-1));
    router.doRoute(Value(0.6)); // rounds to 1
    EXPECT_EQ(calls, (std::vector<std::string>{"out2:", "out1:", "out0:", "out1:"}));
}

TEST_F(Elements, ConstantMergerAndRouterChainLikeTheHelpMenu) {
    ConstantSource defaultItem(delivery, Value(0));
    Merger merge(delivery);
    IndexRouter router(delivery, 4);
    defaultItem.onValue.link([&](const Value& v) { merge.doInput(v); });
    merge.onValue.link([&](const Value& v) { router.doRoute(v); });
    for (int k = 0; k < 4; ++k) {
        router.output(k).link(record("item" + std::to_string(k)));
    }
    defaultItem.doEmit(Value("ignored"));
    merge.doInput(Value(3));
    EXPECT_EQ(calls, (std::vector<std::string>{"item0:", "item3:"}));
}

TEST_F(Elements, FanOutFiresInOrderWithItsOwnCopies) {
    FanOut fan(delivery, 2);
    fan.output(0).link(record("first"));
    fan.output(1).link(record("second"));
    fan.doInput(Value("НИИ"));
    EXPECT_EQ(calls, (std::vector<std::string>{"first:НИИ", "second:НИИ"}));
}

TEST(StartActions, RunOnceInRegistrationOrder) {
    StartActions actions;
    std::vector<int> order;
    actions.add([&] { order.push_back(1); });
    actions.add([&] { order.push_back(2); });
    actions.runOnce();
    actions.runOnce();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}
