// Events and their connections: who goes first, changes during a raise, scenes that come and go.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/scene.h"
#include "platform/core/scene_event.h"
#include "platform/core/screen_object.h"
#include "platform/core/type_registry.h"

namespace {

using platform::Connection;
using platform::Event;
using platform::ScopedConnection;
using Calls = std::vector<std::string>;

// A component that follows something longer-lived, as the language followers do.
struct Follower : platform::Component {
  // The listener holds a raw this, so it must not outlive the component. Keeping the connection in
  // _followed ties the two together, and calls is held by reference, so the caller's list has to
  // outlast the raises.
  void Follow(Event<int>& source, Calls& calls) {
    _followed = source.Add(
        [this, &calls](int v) { calls.push_back(Object()->Name() + std::to_string(v)); });
  }
  ScopedConnection _followed;
};

Follower* AddFollower(platform::Scene& scene, const std::string& name, Event<int>& source,
                      Calls& calls) {
  auto* follower = scene.AddComponent<Follower>(scene.CreateObject(name));
  follower->Follow(source, calls);
  return follower;
}

// The name is copied into the function, so a temporary will do, while calls stays a reference to
// the case's own list. Record(calls, "a") raised with 1 appends "a1".
std::function<void(int)> Record(Calls& calls, std::string name) {
  return [&calls, name](int v) { calls.push_back(name + std::to_string(v)); };
}

struct Case {
  const char* what;
  std::function<void(Calls&)> run;  // raises and records what ran
  // Compared after run has returned, when the locals of the case are already destroyed, so
  // anything recorded during their teardown would count too.
  Calls expected;
};

const Case kCases[] = {
    {"a listener whose connection goes first is not called again, and the event is then raised "
     "with no one",
     [](Calls& calls) {
       Event<int> event;
       ScopedConnection kept = event.Add(Record(calls, "kept"));
       {
         // Destroyed at the closing brace, before the raise with 2, which is why the expected list
         // has "gone1" but no "gone2".
         ScopedConnection gone = event.Add(Record(calls, "gone"));
         event.Invoke(1);
       }
       event.Invoke(2);
       kept.Disconnect();
       EXPECT_FALSE(event.HasListeners());
       event.Invoke(3);
     },
     {"kept1", "gone1", "kept2"}},
    {"a connection that outlives its event does nothing when told or destroyed",
     [](Calls& calls) {
       auto event = std::make_unique<Event<int>>();
       ScopedConnection held = event->Add(Record(calls, "a"));
       // Detach gives up the removal on destruction and leaves a plain connection, so the case
       // covers both kinds against an event that is destroyed first.
       Connection plain = event->Add(Record(calls, "b")).Detach();
       event->Invoke(1);
       EXPECT_TRUE(held.Connected());
       event.reset();
       EXPECT_FALSE(held.Connected());
       EXPECT_FALSE(plain.Connected());
       // The event's memory is gone by now, so neither call may reach for it. The destructor of
       // held runs later still, under the same rule.
       plain.Disconnect();
       held.Disconnect();
     },
     {"a1", "b1"}},
    {"a listener that removes itself during a raise finishes it, the rest of it runs, and it is "
     "gone from the next",
     [](Calls& calls) {
       Event<int> event;
       // Declared before the listener is added because the lambda refers to it. It is still empty
       // at that point and gets its connection from the assignment.
       ScopedConnection self;
       self = event.Add([&](int v) {
         self.Disconnect();  // its own function is still running
         // Reads the captured calls after the disconnect, so the raise has to keep this function
         // object alive until it returns.
         calls.push_back("self" + std::to_string(v));
       });
       ScopedConnection after = event.Add(Record(calls, "after"));
       event.Invoke(1);
       event.Invoke(2);
     },
     {"self1", "after1", "after2"}},
    {"a listener removed by another during a raise still runs in it, not in the next; one added "
     "during a raise waits for the next",
     [](Calls& calls) {
       Event<int> event;
       // Both are declared ahead of the first listener, which captures them by reference and uses
       // them only once a raise is under way.
       ScopedConnection second, late;
       ScopedConnection first = event.Add([&](int v) {
         calls.push_back("first" + std::to_string(v));
         // In the raise with 1 this comes before second's turn, yet "second1" is expected. In the
         // raise with 2 the connection is already ended and the call changes nothing.
         second.Disconnect();
         if (v == 1) late = event.Add(Record(calls, "late"));
       });
       second = event.Add(Record(calls, "second"));
       event.Invoke(1);
       event.Invoke(2);
     },
     {"first1", "second1", "first2", "late2"}},
    {"a listener that destroys the event during a raise leaves the raise to finish",
     [](Calls& calls) {
       auto event = std::make_unique<Event<int>>();
       ScopedConnection first = event->Add([&](int v) {
         calls.push_back("first" + std::to_string(v));
         // Destroys the event while its own Invoke is on the stack, so the rest of the raise, here
         // second, must run from something that does not belong to the event object.
         event.reset();
       });
       ScopedConnection second = event->Add(Record(calls, "second"));
       event->Invoke(1);
       EXPECT_FALSE(second.Connected());
     },
     {"first1", "second1"}},
    {"assigning a new connection over a held one replaces the listener; a detached one stays "
     "until its plain connection removes it",
     [](Calls& calls) {
       Event<int> event;
       ScopedConnection held = event.Add(Record(calls, "old"));
       // The assignment ends the connection held before, so "old" is gone before the first raise
       // and does not appear in the expected list.
       held = event.Add(Record(calls, "new"));
       // Add returns a temporary that would remove the listener at the end of this statement.
       // Detach is what lets "detached" stay for the first raise.
       Connection plain = event.Add(Record(calls, "detached")).Detach();
       event.Invoke(1);
       plain.Disconnect();
       event.Invoke(2);
     },
     {"new1", "detached1", "new2"}},
    {"a moved event keeps its listeners and their connections; clearing leaves the connections "
     "inert",
     [](Calls& calls) {
       Event<int> original;
       ScopedConnection a = original.Add(Record(calls, "a"));
       ScopedConnection b = original.Add(Record(calls, "b"));
       Event<int> moved = std::move(original);
       // The connection was made through original, but its listener now lives in moved.
       // Disconnecting has to follow the move, or "b1" would be recorded.
       b.Disconnect();
       moved.Invoke(1);
       moved.Clear();
       EXPECT_FALSE(a.Connected());
       // Added after Clear, to show that the event is still usable. The raise with 2 reaches c
       // alone, though a is still in scope.
       ScopedConnection c = moved.Add(Record(calls, "c"));
       moved.Invoke(2);
     },
     {"a1", "c2"}},
    {"a snapshot calls the listeners of its moment, but not one removed since (its owner may be "
     "gone)",
     [](Calls& calls) {
       Event<int> event;
       ScopedConnection stays = event.Add(Record(calls, "stays"));
       // Held through a pointer so that the connection can be ended in mid-case, between the two
       // raises of the snapshot.
       auto leaves = std::make_unique<ScopedConnection>(event.Add(Record(calls, "leaves")));
       Event<int> snapshot = event.Snapshot();
       ScopedConnection later = event.Add(Record(calls, "later"));
       snapshot.Invoke(1);
       // Ends the connection on the source event after the snapshot was taken. The snapshot must
       // notice it, so its second raise gives "stays2" without "leaves2".
       leaves.reset();
       snapshot.Invoke(2);
     },
     {"stays1", "leaves1", "stays2"}},
    {"a scene event's code listener goes with its connection; its scene bindings are not "
     "listeners",
     [](Calls& calls) {
       platform::SceneEvent<int> event;
       {
         ScopedConnection gone = event.AddListener(Record(calls, "gone"));
         ScopedConnection kept = event.AddListener(Record(calls, "kept"));
         event.Invoke(1);
         // The block's end would otherwise remove this listener along with gone. Detached, it is
         // the one that ListenerCount still reports and that hears the raise with 2.
         kept.Detach();
       }
       event.Invoke(2);
       EXPECT_EQ(event.ListenerCount(), 1u);
       event.RemoveAllListeners();
       event.Invoke(3);
     },
     {"gone1", "kept1", "kept2"}},
    {"a second scene in one process: the first scene's followers of a longer-lived event go with "
     "it, and only the second's hear the next raise",
     [](Calls& calls) {
       Event<int> state;  // lives across both scenes, as a run's language state does
       {
         platform::Scene first;
         AddFollower(first, "a", state, calls);
         AddFollower(first, "b", state, calls);
         state.Invoke(1);
       }
       // Destroying the first scene destroyed its components, and each follower's _followed
       // removed its listener. A leftover would be a call into a dead component at the next raise.
       EXPECT_EQ(state.Count(), 0u);
       platform::Scene second;
       AddFollower(second, "c", state, calls);
       state.Invoke(2);
     },
     {"a1", "b1", "c2"}},
    {"a scene whose followed event went first is torn down safely",
     [](Calls& calls) {
       auto state = std::make_unique<Event<int>>();
       platform::Scene scene;
       auto* follower = AddFollower(scene, "a", *state, calls);
       state->Invoke(1);
       // The event goes while the scene and its follower still live. The scene is destroyed when
       // the case returns, and _followed must then cope with an event that no longer exists.
       state.reset();
       EXPECT_FALSE(follower->_followed.Connected());
     },
     {"a1"}},
};

TEST(EventTest, ConnectionsAndRaisesInEveryOrderOfGoing) {
  // Done before the table runs, since its last two cases add Follower components to scenes.
  platform::TypeRegistry::Instance().Register<Follower>("Test.Follower");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Calls calls;
    c.run(calls);
    EXPECT_EQ(calls, c.expected);
  }
}

}  // namespace
