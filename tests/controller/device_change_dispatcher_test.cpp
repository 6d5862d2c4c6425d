/*
 * Tests for DeviceChangeDispatcher, which calls every subscribed handler on Dispatch, MainScreen
 * subscribers before OtherScreen ones whatever order they subscribed in. Each Subscribe returns a
 * DeviceChangeSubscription handle that decides how long its handler stays registered. Destroying,
 * resetting, moving over or assigning over a handle unregisters its handler. This holds even when
 * another handler does it during the same dispatch, and even after the dispatcher itself is gone.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller/device_change_dispatcher.h"

namespace halvex {
namespace {

TEST(DeviceChangeDispatcher, MainScreenHearsFirstThenOthersInRegistrationOrder) {
    DeviceChangeDispatcher dispatcher;
    std::vector<std::string> heard;
    auto a = dispatcher.Subscribe(DeviceChangeOrder::OtherScreen, [&](const auto&) { heard.push_back("curve"); });
    auto b = dispatcher.Subscribe(DeviceChangeOrder::OtherScreen, [&](const auto&) { heard.push_back("macros"); });
    // main subscribes third yet must be heard first, so MainScreen outranks registration order,
    // which still orders the OtherScreen handlers.
    auto main = dispatcher.Subscribe(DeviceChangeOrder::MainScreen, [&](const auto&) { heard.push_back("main"); });
    auto c = dispatcher.Subscribe(DeviceChangeOrder::OtherScreen, [&](const auto&) { heard.push_back("general"); });
    dispatcher.Dispatch({DeviceChange::Removal, false});
    EXPECT_EQ(heard, (std::vector<std::string>{"main", "curve", "macros", "general"}));
}

TEST(DeviceChangeDispatcher, DroppedSubscriptionHearsNothing) {
    DeviceChangeDispatcher dispatcher;
    int calls = 0;
    {
        auto s = dispatcher.Subscribe(DeviceChangeOrder::OtherScreen, [&](const auto&) { ++calls; });
        // A default event is enough here, since only the number of calls is checked.
        dispatcher.Dispatch({});
    }
    dispatcher.Dispatch({});
    EXPECT_EQ(calls, 1);
    // Leaving the scope must remove the entry itself, not just silence the handler.
    EXPECT_EQ(dispatcher.subscriber_count(), 0u);
}

TEST(DeviceChangeDispatcher, ScreenClosedByAnEarlierHandlerIsNotCalled) {
    DeviceChangeDispatcher dispatcher;
    DeviceChangeSubscription editor;
    bool editor_called = false;
    // The lambda captures editor by reference, so it resets whatever editor holds at dispatch
    // time, which is the later OtherScreen subscription.
    auto main = dispatcher.Subscribe(DeviceChangeOrder::MainScreen, [&](const auto&) { editor.Reset(); });
    editor = dispatcher.Subscribe(DeviceChangeOrder::OtherScreen, [&](const auto&) { editor_called = true; });
    dispatcher.Dispatch({});
    EXPECT_FALSE(editor_called);
}

TEST(DeviceChangeDispatcher, SubscriptionMayOutliveTheDispatcher) {
    DeviceChangeSubscription s;
    {
        DeviceChangeDispatcher dispatcher;
        s = dispatcher.Subscribe(DeviceChangeOrder::OtherScreen, [](const auto&) {});
    }
    s.Reset();  // must not touch the destroyed dispatcher
    SUCCEED();
}

TEST(DeviceChangeDispatcher, MovedSubscriptionStaysRegisteredOnce) {
    DeviceChangeDispatcher dispatcher;
    int calls = 0;
    auto s = dispatcher.Subscribe(DeviceChangeOrder::OtherScreen, [&](const auto&) { ++calls; });
    DeviceChangeSubscription moved = std::move(s);
    dispatcher.Dispatch({});
    EXPECT_EQ(calls, 1);
    // Assigning an empty handle over moved drops the only registration, so the moved-from s must
    // not have kept a second one.
    moved = DeviceChangeSubscription();
    dispatcher.Dispatch({});
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace halvex
