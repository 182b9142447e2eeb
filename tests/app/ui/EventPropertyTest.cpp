/*
 * Checks a value holder that calls its listeners on each set, whether or not the value changed.
 * Listeners run in the order they were added, and each set works on the list as it stood when the
 * set began, so adding, removing or setting again from inside a callback is well defined.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ui/EventProperty.h"

namespace {

TEST(EventPropertyTest, StartsAtTheTypesDefault) {
    EXPECT_FALSE(EventProperty<bool>().Value());
    EXPECT_EQ(EventProperty<int>().Value(), 0);
    EXPECT_TRUE(EventProperty<std::string>().Value().empty());
    EXPECT_TRUE((EventProperty<std::map<unsigned, std::string>>().Value().empty()));
}

TEST(EventPropertyTest, EverySetFiresInOrderOfAdditionAlsoWithTheSameValue) {
    EventProperty<int> property;
    std::vector<std::string> calls;
    property.AddOnPropertyChange(
        [&](const int& v) { calls.push_back("first " + std::to_string(v)); });
    property.AddOnPropertyChange(
        [&](const int& v) { calls.push_back("second " + std::to_string(v)); });
    property.SetValue(3);
    property.SetValue(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 3", "second 3", "first 3", "second 3"}));
    EXPECT_EQ(property.Value(), 3);
}

TEST(EventPropertyTest, CallbackAddedTwiceRunsTwiceUntilOneAdditionIsRemoved) {
    EventProperty<bool> property;
    int calls = 0;
    auto callback = [&](const bool&) { ++calls; };
    // The id stands for this one addition, not for the callable, so removing it leaves the second
    // addition of the same callback in place.
    auto firstId = property.AddOnPropertyChange(callback);
    property.AddOnPropertyChange(callback);
    property.SetValue(true);
    EXPECT_EQ(calls, 2);
    property.RemoveOnPropertyChange(firstId);
    property.RemoveOnPropertyChange(firstId);  // already gone: nothing happens
    calls = 0;
    property.SetValue(false);
    EXPECT_EQ(calls, 1);
}

TEST(EventPropertyTest, CallbacksAreTheListTakenBeforeTheSet) {
    EventProperty<int> property;
    std::vector<std::string> calls;
    // Captured by reference below and filled in before the first set; the first callback reads it
    // only when it runs.
    platform::ListenerId second = 0;
    property.AddOnPropertyChange([&](const int& v) {
        calls.push_back("first " + std::to_string(v));
        if (v == 1) {
            // Added during the set: not called for it. Removed during it: still called.
            property.AddOnPropertyChange(
                [&](const int& w) { calls.push_back("late " + std::to_string(w)); });
            property.RemoveOnPropertyChange(second);
        }
    });
    second = property.AddOnPropertyChange(
        [&](const int& v) { calls.push_back("second " + std::to_string(v)); });
    property.SetValue(1);
    property.SetValue(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "first 2", "late 2"}));
}

// The set of 2 runs to its end inside the first callback of the set of 1. The outer set then goes
// on and still passes 1 to the second callback, although the property already holds 2.
TEST(EventPropertyTest, EachCallbackGetsTheValueOfItsOwnSetEvenWhenAnotherSetNests) {
    EventProperty<int> property;
    std::vector<std::string> calls;
    property.AddOnPropertyChange([&](const int& v) {
        calls.push_back("first " + std::to_string(v));
        if (v == 1) {
            property.SetValue(2);
        }
    });
    property.AddOnPropertyChange(
        [&](const int& v) { calls.push_back("second " + std::to_string(v)); });
    property.SetValue(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "first 2", "second 2", "second 1"}));
    EXPECT_EQ(property.Value(), 2);
}

}  // namespace
