/*
 * Checks how EventBus delivers posts to member functions registered as an object and method pair.
 * Delivery is synchronous, in order of subscription and by exact event type. The harder cases
 * change the registrations or post again from inside a handler, and they check that the running
 * post neither skips nor repeats anyone. Listeners write down their calls, so most checks compare
 * a whole sequence.
 */
#include <gtest/gtest.h>

#include "platform/bus/EventBus.h"

namespace {

struct Ping { int value; };
struct Pong {};
struct Derived : Ping {};

// Records its calls in order. OnPing writes an entry before and after its nested post, so the
// position of "pong" shows whether that post ran inside the handler.
struct Listener {
  std::vector<std::string> calls;
  EventBus* bus = nullptr;
  void OnPing(const Ping& p) {
    calls.push_back("ping" + std::to_string(p.value));
    // Only the value 1 posts again, and only when a bus was set, so other pings stay flat.
    if (p.value == 1 && bus) bus->Post(Pong{});
    calls.push_back("ping-end");
  }
  void OnPong(const Pong&) { calls.push_back("pong"); }
  void OnPingOther(const Ping&) { calls.push_back("other"); }
};

class EventBusTest : public ::testing::Test {
 protected:
  // The bus is shared by the whole process and the listeners are locals of the tests. Clearing on
  // both sides keeps registrations of dead objects from reaching the next test.
  void SetUp() override { bus.Clear(); }
  void TearDown() override { bus.Clear(); }
  EventBus& bus = EventBus::Instance();
};

TEST_F(EventBusTest, PostWithoutSubscriberDoesNothing) {
  bus.Post(Pong{});
  EXPECT_EQ(bus.HandlerCount<Pong>(), 0u);
}

TEST_F(EventBusTest, SameHandlerSubscribedTwiceRunsOncePerPost) {
  Listener l;
  bus.Subscribe(&l, &Listener::OnPing);
  bus.Subscribe(&l, &Listener::OnPing);
  bus.Subscribe(&l, &Listener::OnPingOther);  // another method is another registration
  bus.Post(Ping{7});
  EXPECT_EQ(l.calls, (std::vector<std::string>{"ping7", "ping-end", "other"}));
}

TEST_F(EventBusTest, NestedPostRunsBeforeOuterHandlerContinues) {
  Listener l;
  l.bus = &bus;
  bus.Subscribe(&l, &Listener::OnPing);
  bus.Subscribe(&l, &Listener::OnPong);
  bus.Post(Ping{1});
  EXPECT_EQ(l.calls, (std::vector<std::string>{"ping1", "pong", "ping-end"}));
}

TEST_F(EventBusTest, DeliveryIsByExactType) {
  Listener l;
  bus.Subscribe(&l, &Listener::OnPing);
  // Derived converts to Ping, but a handler for the base type must not receive it.
  bus.Post(Derived{});
  EXPECT_TRUE(l.calls.empty());
}

TEST_F(EventBusTest, UnsubscribeStopsDeliveryAndResubscribeRestoresIt) {
  Listener l;
  bus.Subscribe(&l, &Listener::OnPong);
  bus.Unsubscribe(&l, &Listener::OnPong);
  bus.Post(Pong{});
  EXPECT_TRUE(l.calls.empty());
  bus.Subscribe(&l, &Listener::OnPong);
  bus.Post(Pong{});
  EXPECT_EQ(l.calls, std::vector<std::string>{"pong"});
}

// Removes itself from the bus while being called, and also the other one if set. With a subscribed
// first, b is gone before the running post gets to it.
struct SelfRemover {
  EventBus* bus;
  SelfRemover* other = nullptr;
  int calls = 0;
  void OnPong(const Pong&) {
    ++calls;
    bus->Unsubscribe(this, &SelfRemover::OnPong);
    if (other) bus->Unsubscribe(other, &SelfRemover::OnPong);
  }
};

TEST_F(EventBusTest, HandlerMayUnsubscribeItselfAndOthersDuringPost) {
  SelfRemover a{&bus}, b{&bus};
  a.other = &b;
  bus.Subscribe(&a, &SelfRemover::OnPong);
  bus.Subscribe(&b, &SelfRemover::OnPong);
  bus.Post(Pong{});
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 0);  // removed before its turn
  bus.Post(Pong{});
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(bus.HandlerCount<Pong>(), 0u);
}

// Subscribes a whole list of listeners from inside a handler. The bus is given their addresses, so
// the vector must not be resized while they are registered.
struct Recruiter {
  EventBus* bus;
  std::vector<Listener>* recruits;
  int calls = 0;
  void OnPong(const Pong&) {
    ++calls;
    for (Listener& l : *recruits) bus->Subscribe(&l, &Listener::OnPong);
  }
};

TEST_F(EventBusTest, HandlersSubscribedDuringPostRunInThatPostOnce) {
  // Enough subscriptions from inside the post to move the handler vector several times.
  std::vector<Listener> recruits(40);
  Recruiter r{&bus, &recruits};
  bus.Subscribe(&r, &Recruiter::OnPong);
  bus.Post(Pong{});
  EXPECT_EQ(r.calls, 1);
  for (const Listener& l : recruits) EXPECT_EQ(l.calls, std::vector<std::string>{"pong"});
  bus.Post(Pong{});  // subscribing again keeps one registration each
  EXPECT_EQ(r.calls, 2);
  for (const Listener& l : recruits) EXPECT_EQ(l.calls, (std::vector<std::string>{"pong", "pong"}));
  // The 40 recruits plus the recruiter itself.
  EXPECT_EQ(bus.HandlerCount<Pong>(), recruits.size() + 1);
}

// Middle answers Ping 1 with a nested Ping 2, during which Last removes First. The outer post is
// then at the second of three handlers while the list shrinks to two. Stepping on to the third
// place would miss Last, so the position has to move back with the removal.
struct NestedRemover {
  EventBus* bus;
  std::vector<std::string> calls;
  void First(const Ping& p) { calls.push_back("first" + std::to_string(p.value)); }
  void Middle(const Ping& p) {
    calls.push_back("middle" + std::to_string(p.value));
    if (p.value == 1) bus->Post(Ping{2});
  }
  void Last(const Ping& p) {
    calls.push_back("last" + std::to_string(p.value));
    if (p.value == 2) bus->Unsubscribe(this, &NestedRemover::First);
  }
};

TEST_F(EventBusTest, UnsubscribeInNestedPostOfSameTypeKeepsOuterPostInStep) {
  // The inner post removes a handler the outer post has already passed; the outer post must
  // still reach the handlers after its current one.
  NestedRemover n{&bus};
  bus.Subscribe(&n, &NestedRemover::First);
  bus.Subscribe(&n, &NestedRemover::Middle);
  bus.Subscribe(&n, &NestedRemover::Last);
  bus.Post(Ping{1});
  // "last1" at the end is the entry that would be missing if the outer post lost its place.
  EXPECT_EQ(n.calls, (std::vector<std::string>{"first1", "middle1", "first2", "middle2", "last2", "last1"}));
  EXPECT_EQ(bus.HandlerCount<Ping>(), 2u);
  n.calls.clear();
  bus.Post(Ping{3});
  EXPECT_EQ(n.calls, (std::vector<std::string>{"middle3", "last3"}));
}

}  // namespace
