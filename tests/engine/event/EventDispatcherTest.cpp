/*
 * Exercises the event dispatcher that Core owns: who hears a touch, key or custom event, and in
 * what order. Each test starts a new Core with a running scene, hangs listeners on nodes or fixed
 * priorities, dispatches events by hand and compares a log of what the listeners wrote. A touch
 * belongs to the listeners that claimed its began, which then get its moves and its end; keys and
 * custom events have no claims. Later tests change listeners and nodes from inside callbacks,
 * where the dispatcher is still at work.
 */
#include "engine/event/EventDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Core;
using engine::CustomListener;
using engine::KeyboardListener;
using engine::Node;
using engine::RefPtr;
using engine::Scene;
using engine::Touch;
using engine::TouchListener;
using Heard = std::vector<std::string>;

// Looked up on every call and not kept, because runningScene() resets Core and a stored reference
// could outlive its dispatcher.
engine::EventDispatcher& events() {
  return Core::instance().events();
}

// A fresh Core running an empty scene.
RefPtr<Scene> runningScene() {
  Core::reset();
  RefPtr<Scene> scene = Scene::create();
  Core::instance().runWithScene(scene);
  // runWithScene() takes effect with the next frame. Without this step no scene would be running
  // and nodes added to it would hear nothing.
  Core::instance().step(1.0f / 60);
  return scene;
}

// The parent holds a reference too. Callers can therefore write addNode(...).get() and let the
// returned RefPtr go: the node lives on in the scene.
RefPtr<Node> addNode(Node* parent, int z = 0) {
  RefPtr<Node> node = Node::create();
  EXPECT_TRUE(parent->addChild(node, z));
  return node;
}

// Just the id is set, because these tests tell fingers apart by it and their listeners do not look
// at the position.
Touch touch(int id) {
  Touch t;
  t.id = id;
  return t;
}

// A touch listener that writes "name:phase" for every call it gets.
RefPtr<TouchListener> touchProbe(Heard& heard, const std::string& name, bool claims,
                                 bool swallows = false) {
  // The callbacks hold heard by reference, so the log must still exist whenever an event is
  // dispatched, while name is copied. What onBegan returns is the claim; swallowTouches matters
  // only together with it.
  RefPtr<TouchListener> listener = TouchListener::create();
  listener->swallowTouches = swallows;
  listener->onBegan = [&heard, name, claims](const Touch&) {
    heard.push_back(name + ":began");
    return claims;
  };
  listener->onMoved = [&heard, name](const Touch&) { heard.push_back(name + ":moved"); };
  listener->onEnded = [&heard, name](const Touch&) { heard.push_back(name + ":ended"); };
  listener->onCancelled = [&heard, name](const Touch&) { heard.push_back(name + ":cancelled"); };
  return listener;
}

// The key code is part of the entry, so kBack shows up as "pressed6" and a wrong code would fail
// the comparison.
RefPtr<KeyboardListener> keyProbe(Heard& heard, const std::string& name) {
  RefPtr<KeyboardListener> listener = KeyboardListener::create();
  listener->onPressed = [&heard, name](int code) {
    heard.push_back(name + ":pressed" + std::to_string(code));
  };
  listener->onReleased = [&heard, name](int code) {
    heard.push_back(name + ":released" + std::to_string(code));
  };
  return listener;
}

// Began, moved, ended on one id: the whole life of a tap.
void tap(int id) {
  events().dispatchTouchBegan(touch(id));
  events().dispatchTouchMoved(touch(id));
  events().dispatchTouchEnded(touch(id));
}

// "declines" was added later and so lies in front and is asked first. Its false ends its part in
// the touch, and it gets neither the move nor the end.
TEST(EventDispatcher, OnlyAClaimedTouchGetsItsMovesAndEnd) {
  RefPtr<Scene> scene = runningScene();
  Heard heard;
  events().addListener(touchProbe(heard, "claims", true), addNode(scene.get()).get());
  events().addListener(touchProbe(heard, "declines", false), addNode(scene.get()).get());

  tap(1);
  EXPECT_EQ(heard, (Heard{"declines:began", "claims:began", "claims:moved", "claims:ended"}));

  // The end dropped the claim: a stray move of that id reaches no one.
  heard.clear();
  events().dispatchTouchMoved(touch(1));
  events().dispatchTouchCancelled(touch(1));
  EXPECT_TRUE(heard.empty());
}

TEST(EventDispatcher, CancelEndsAClaimLikeAnEnd) {
  RefPtr<Scene> scene = runningScene();
  Heard heard;
  events().addListener(touchProbe(heard, "a", true), addNode(scene.get()).get());
  events().dispatchTouchBegan(touch(3));
  events().dispatchTouchCancelled(touch(3));
  // The cancel already released the claim, so this end finds no one to go to.
  events().dispatchTouchEnded(touch(3));
  EXPECT_EQ(heard, (Heard{"a:began", "a:cancelled"}));
}

TEST(EventDispatcher, SwallowingKeepsAClaimedTouchFromTheListenersBehind) {
  struct Case {
    bool frontClaims;
    bool frontSwallows;
    Heard expected;
  };
  const Case cases[] = {
      {true, true, {"front:began", "front:moved", "front:ended"}},
      {true,
       false,
       {"front:began", "back:began", "front:moved", "back:moved", "front:ended", "back:ended"}},
      // Swallowing applies to claimed touches only.
      {false, true, {"front:began", "back:began", "back:moved", "back:ended"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "claims " << c.frontClaims << " swallows " << c.frontSwallows);
    // A new Core per case, so neither listeners nor claims of the case before can add to the log.
    RefPtr<Scene> scene = runningScene();
    Heard heard;
    RefPtr<Node> back = addNode(scene.get());
    RefPtr<Node> front = addNode(scene.get());
    // The back listener claims whatever it is offered, so its absence from the log means it was
    // not asked. In the first case front claims and swallows: back gets no began, hence no claim,
    // and so no move or end either.
    events().addListener(touchProbe(heard, "back", true, true), back.get());
    events().addListener(touchProbe(heard, "front", c.frontClaims, c.frontSwallows), front.get());
    tap(1);
    EXPECT_EQ(heard, c.expected);
  }
}

TEST(EventDispatcher, TheNodeDrawnInFrontIsAskedFirst) {
  // Each case builds two nodes in the running scene and returns {front, back}.
  struct Case {
    const char* name;
    std::function<std::pair<RefPtr<Node>, RefPtr<Node>>(Scene*)> build;
  };
  const Case cases[] = {
      {"higher z-order",
       [](Scene* s) {
         // Added first yet in front: z-order 2 beats 1, although among equals the later one would
         // win.
         RefPtr<Node> front = addNode(s, 2);
         return std::make_pair(front, addNode(s, 1));
       }},
      {"later sibling",
       [](Scene* s) {
         // Both have z-order 0, so the order of adding decides. The two calls stand in separate
         // statements because the order in which function arguments are evaluated is not fixed.
         RefPtr<Node> back = addNode(s);
         return std::make_pair(addNode(s), back);
       }},
      {"child over its parent",
       [](Scene* s) {
         RefPtr<Node> parent = addNode(s);
         return std::make_pair(addNode(parent.get()), parent);
       }},
      {"negative z-order child behind its parent",
       [](Scene* s) {
         RefPtr<Node> parent = addNode(s);
         // The child is added later but drawn first: a z-order below 0 puts it behind its own
         // parent, while 0 in the case above puts it in front.
         return std::make_pair(parent, addNode(parent.get(), -1));
       }},
      {"parent's later sibling over the child",
       [](Scene* s) {
         RefPtr<Node> parent = addNode(s);
         // The 5 ranks the child among its parent's children only. The sibling is compared with
         // the parent, both at 0, and being later it covers the whole subtree.
         RefPtr<Node> child = addNode(parent.get(), 5);
         return std::make_pair(addNode(s), child);
       }},
      {"child of a front node over a back node",
       [](Scene* s) {
         RefPtr<Node> back = addNode(s, 1);
         RefPtr<Node> parent = addNode(s, 2);
         // The -1 puts the child behind its parent, whose 2 still lifts both over the back node's
         // 1.
         return std::make_pair(addNode(parent.get(), -1), back);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RefPtr<Scene> scene = runningScene();
    Heard heard;
    // The two references hold the nodes for the rest of the case, whatever the build function let
    // go.
    auto [front, back] = c.build(scene.get());
    // Registered back first and front first, so that add order cannot be what decides.
    events().addListener(touchProbe(heard, "back", false), back.get());
    events().addListener(touchProbe(heard, "front", false), front.get());
    // Keys follow the same node order as touches, so one scene serves for both. Nobody claims the
    // touch, so both listeners are asked.
    events().addListener(keyProbe(heard, "front"), front.get());
    events().addListener(keyProbe(heard, "back"), back.get());
    events().dispatchTouchBegan(touch(1));
    events().dispatchKeyPressed(engine::keys::kBack);
    EXPECT_EQ(heard, (Heard{"front:began", "back:began", "front:pressed6", "back:pressed6"}));
  }
}

TEST(EventDispatcher, OrderFollowsTheSceneAsItIsNow) {
  RefPtr<Scene> scene = runningScene();
  Heard heard;
  RefPtr<Node> a = addNode(scene.get());
  RefPtr<Node> b = addNode(scene.get());
  events().addListener(touchProbe(heard, "a", false), a.get());
  events().addListener(touchProbe(heard, "b", false), b.get());
  // At this point b is the later sibling and is asked first. Nothing is registered again in this
  // test, so the changes below can only come from the order being worked out from the current
  // scene.
  events().dispatchTouchBegan(touch(1));
  // Raises a over b, so the second touch asks a first and then b.
  a->setLocalZOrder(1);
  events().dispatchTouchBegan(touch(2));
  // Moved under the other node: now drawn over it.
  b->removeFromParent(false);
  a->addChild(b);
  events().dispatchTouchBegan(touch(3));
  EXPECT_EQ(heard, (Heard{"b:began", "a:began", "a:began", "b:began", "b:began", "a:began"}));
}

// Listeners of one node follow the rule of equal siblings: the latest is in front.
TEST(EventDispatcher, OnOneNodeTheLaterAddedListenerComesFirst) {
  RefPtr<Scene> scene = runningScene();
  Heard heard;
  RefPtr<Node> node = addNode(scene.get());
  events().addListener(touchProbe(heard, "first", false), node.get());
  events().addListener(touchProbe(heard, "second", false), node.get());
  events().dispatchTouchBegan(touch(1));
  EXPECT_EQ(heard, (Heard{"second:began", "first:began"}));
}

// Lower numbers come first: -10 and -3 run before the nodes, 1 and 5 after them. They are added
// out of order, so the log shows sorting and not the order of adding.
TEST(EventDispatcher, FixedPrioritiesSurroundTheNodeTier) {
  RefPtr<Scene> scene = runningScene();
  Heard heard;
  RefPtr<Node> node = addNode(scene.get());
  events().addListener(touchProbe(heard, "+5", false), 5);
  events().addListener(touchProbe(heard, "-3", false), -3);
  events().addListener(touchProbe(heard, "node", false), node.get());
  events().addListener(touchProbe(heard, "+1", false), 1);
  events().addListener(touchProbe(heard, "-10", false), -10);
  events().dispatchTouchBegan(touch(1));
  EXPECT_EQ(heard, (Heard{"-10:began", "-3:began", "node:began", "+1:began", "+5:began"}));

  // A swallowing claim at a negative priority keeps the touch from the nodes.
  heard.clear();
  // A fresh Core leaves the five listeners above behind; otherwise they would appear in the log
  // again.
  scene = runningScene();
  events().addListener(touchProbe(heard, "node", true), addNode(scene.get()).get());
  // Priority -1 is asked before the nodes, so its swallowed claim stops the began there. The
  // node's listener would have claimed too, but gets no chance.
  events().addListener(touchProbe(heard, "overlay", true, true), -1);
  tap(1);
  EXPECT_EQ(heard, (Heard{"overlay:began", "overlay:moved", "overlay:ended"}));
}

TEST(EventDispatcher, RegistrationRules) {
  RefPtr<Scene> scene = runningScene();
  Heard heard;
  RefPtr<Node> node = addNode(scene.get());
  RefPtr<TouchListener> listener = touchProbe(heard, "a", false);
  EXPECT_FALSE(listener->isRegistered());

  events().addListener(listener, node.get());
  EXPECT_TRUE(listener->isRegistered());
  EXPECT_EQ(listener->node(), node.get());
  // A second registration is refused, whatever its form.
  events().addListener(listener, node.get());
  // Had either repeat been accepted, the touch below would be logged twice, or node() would no
  // longer name the first node.
  events().addListener(listener, 3);
  EXPECT_EQ(listener->node(), node.get());
  events().dispatchTouchBegan(touch(1));
  EXPECT_EQ(heard, (Heard{"a:began"}));

  // Priority 0 is the node tier, not a fixed priority.
  RefPtr<TouchListener> zero = touchProbe(heard, "zero", false);
  // The listener is simply left unregistered, so a caller who passes 0 has to look at
  // isRegistered() to notice.
  events().addListener(zero, 0);
  EXPECT_FALSE(zero->isRegistered());

  events().removeListener(listener.get());
  EXPECT_FALSE(listener->isRegistered());
  heard.clear();
  events().dispatchTouchBegan(touch(1));
  EXPECT_TRUE(heard.empty());
}

// Listeners end with their node in two ways: by a call that names the node, and by the node's
// destruction. The fixed-priority listener belongs to no node and stays through the first.
TEST(EventDispatcher, ANodeTakesItsListenersAlong) {
  RefPtr<Scene> scene = runningScene();
  Heard heard;
  RefPtr<Node> node = addNode(scene.get());
  RefPtr<TouchListener> touchListener = touchProbe(heard, "touch", true);
  RefPtr<KeyboardListener> keyListener = keyProbe(heard, "key");
  RefPtr<TouchListener> other = touchProbe(heard, "other", false);
  events().addListener(touchListener, node.get());
  events().addListener(keyListener, node.get());
  events().addListener(other, 2);

  events().removeListenersOf(node.get());
  EXPECT_FALSE(touchListener->isRegistered());
  EXPECT_FALSE(keyListener->isRegistered());
  EXPECT_TRUE(other->isRegistered());

  RefPtr<TouchListener> again = touchProbe(heard, "again", true);
  events().addListener(again, node.get());
  // This gives up the scene's reference and the reset below the last one, so the node is destroyed
  // right there. The listener outlives it, and its node() must turn null rather than point at
  // freed memory.
  node->removeFromParent();
  node.reset();  // destroyed: its destructor removes the rest
  EXPECT_FALSE(again->isRegistered());
  EXPECT_EQ(again->node(), nullptr);
}

TEST(EventDispatcher, InactiveNodesHearNothing) {
  // Each case returns a node in some state; its listeners must hear nothing.
  struct Case {
    const char* name;
    // `keep` holds whatever else must outlive the dispatch.
    std::function<RefPtr<Node>(Scene*, std::vector<RefPtr<Node>>& keep)> make;
  };
  const Case cases[] = {
      {"paused",
       [](Scene* s, std::vector<RefPtr<Node>>&) {
         RefPtr<Node> node = addNode(s);
         node->pause();
         return node;
       }},
      {"never added", [](Scene*, std::vector<RefPtr<Node>>&) { return Node::create(); }},
      {"removed from the scene",
       [](Scene* s, std::vector<RefPtr<Node>>&) {
         RefPtr<Node> node = addNode(s);
         node->removeFromParent();
         return node;
       }},
      {"in a scene that is not running",
       [](Scene*, std::vector<RefPtr<Node>>& keep) {
         RefPtr<Scene> other = Scene::create();
         // The caller gets the child alone, so without this reference the scene around it would be
         // destroyed on return and the case would test a node with no parent.
         keep.emplace_back(other);
         return addNode(other.get());
       }},
      // Active, yet outside the running scene (as while scenes switch): still skipped.
      {"entered, but outside the running scene",
       [](Scene*, std::vector<RefPtr<Node>>& keep) {
         RefPtr<Scene> other = Scene::create();
         keep.emplace_back(other);
         RefPtr<Node> node = addNode(other.get());
         // Entered by hand, without Core: the node counts as active, yet Core's running scene is a
         // different one. Being active is thus not enough to be heard.
         other->onEnter();
         EXPECT_TRUE(node->isActive());
         return node;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RefPtr<Scene> scene = runningScene();
    Heard heard;
    std::vector<RefPtr<Node>> keep;
    RefPtr<Node> node = c.make(scene.get(), keep);
    // All three kinds of listener are registered, and this one would claim, so a node wrongly
    // treated as active would leave several entries in the log.
    events().addListener(touchProbe(heard, "touch", true), node.get());
    events().addListener(keyProbe(heard, "key"), node.get());
    events().addListener(
        CustomListener::create("ping", [&heard](void*) { heard.push_back("custom"); }), node.get());
    tap(1);
    events().dispatchKeyPressed(engine::keys::kBack);
    events().dispatchCustomEvent("ping");
    EXPECT_TRUE(heard.empty());
    // Undoes the onEnter() made by hand, so that the scene is not destroyed while still running.
    // Scenes that did not enter are passed over.
    for (const auto& kept : keep) {
      if (kept->isRunning()) kept->onExit();
    }
  }
}

TEST(EventDispatcher, DisabledListenersHearNothing) {
  RefPtr<Scene> scene = runningScene();
  Heard heard;
  RefPtr<TouchListener> listener = touchProbe(heard, "a", true);
  events().addListener(listener, addNode(scene.get()).get());
  // Disabling leaves the registration in place: the listener is heard again below without being
  // added a second time.
  listener->setEnabled(false);
  tap(1);
  EXPECT_TRUE(heard.empty());
  listener->setEnabled(true);
  tap(1);
  EXPECT_EQ(heard, (Heard{"a:began", "a:moved", "a:ended"}));
}

TEST(EventDispatcher, APausedClaimerMissesMovesUntilResumed) {
  RefPtr<Scene> scene = runningScene();
  Heard heard;
  RefPtr<Node> node = addNode(scene.get());
  events().addListener(touchProbe(heard, "a", true), node.get());
  events().dispatchTouchBegan(touch(1));
  // Pausing hides the claimer but does not release its claim. The move in between is lost and not
  // delivered later, while the end still arrives after resume().
  node->pause();
  events().dispatchTouchMoved(touch(1));
  node->resume();
  events().dispatchTouchEnded(touch(1));
  EXPECT_EQ(heard, (Heard{"a:began", "a:ended"}));
}

TEST(EventDispatcher, FingersAreTrackedByTouchId) {
  RefPtr<Scene> scene = runningScene();
  Heard heard;
  // "left" claims only finger 1 and swallows it; "right" takes what is left.
  RefPtr<TouchListener> left = touchProbe(heard, "left", true, true);
  // Replaces the probe's own onBegan. Claims are kept per finger, so swallowing touch 1 must not
  // affect touch 2: left takes 1 unseen by right, then declines 2, which goes on to right.
  left->onBegan = [&heard](const Touch& t) {
    heard.push_back("left:began" + std::to_string(t.id));
    return t.id == 1;
  };
  events().addListener(touchProbe(heard, "right", true), addNode(scene.get()).get());
  events().addListener(left, addNode(scene.get()).get());

  events().dispatchTouchBegan(touch(1));
  events().dispatchTouchBegan(touch(2));
  events().dispatchTouchMoved(touch(2));
  // Finger 1 ends while finger 2 is still down. Just its own claimer hears it, and right keeps
  // finger 2 until the next call.
  events().dispatchTouchEnded(touch(1));
  events().dispatchTouchEnded(touch(2));
  EXPECT_EQ(heard, (Heard{"left:began1", "left:began2", "right:began", "right:moved", "left:ended",
                          "right:ended"}));
}

TEST(EventDispatcher, ABeganOverALostEndDropsTheStaleClaim) {
  RefPtr<Scene> scene = runningScene();
  Heard heard;
  // Read by reference inside onBegan, so the same listener claims the first touch and declines the
  // second.
  bool claim = true;
  RefPtr<TouchListener> listener = touchProbe(heard, "a", true);
  listener->onBegan = [&heard, &claim](const Touch&) {
    heard.push_back("a:began");
    return claim;
  };
  events().addListener(listener, addNode(scene.get()).get());
  events().dispatchTouchBegan(touch(1));
  claim = false;
  // A new began on an id that is still claimed replaces what was known of it. If the old claim
  // stayed, the move below would reach a listener that has just declined.
  events().dispatchTouchBegan(touch(1));  // the end of the first was never reported
  events().dispatchTouchMoved(touch(1));
  EXPECT_EQ(heard, (Heard{"a:began", "a:began"}));
}

TEST(EventDispatcher, CustomEventsReachTheirNameInOrderAddedWithUserData) {
  RefPtr<Scene> scene = runningScene();
  Heard heard;
  int payload = 7;
  // Each listener compares the data pointer with the address of payload, so ":payload" means the
  // caller's own pointer came through.
  auto probe = [&heard, &payload](const std::string& name) {
    return CustomListener::create("coins", [&heard, &payload, name](void* data) {
      heard.push_back(name + (data == &payload ? ":payload" : ":other"));
    });
  };
  events().addListener(probe("node"), addNode(scene.get()).get());
  // Added before the listener at -4. Custom events go by order of adding and ignore priorities and
  // nodes, so the log reads node, late, early, where a touch would give early, node, late.
  events().addListener(probe("late"), 4);
  events().addListener(probe("early"), -4);
  events().addListener(CustomListener::create("gems", [&heard](void*) { heard.push_back("gems"); }),
                       1);

  events().dispatchCustomEvent("coins", &payload);
  EXPECT_EQ(heard, (Heard{"node:payload", "late:payload", "early:payload"}));

  heard.clear();
  // An event nobody listens for does nothing, and it does not reach listeners of other names.
  events().dispatchCustomEvent("nothing");
  events().dispatchCustomEvent("gems");
  EXPECT_EQ(heard, (Heard{"gems"}));
}

TEST(EventDispatcher, KeysReachEveryListenerInOrder) {
  RefPtr<Scene> scene = runningScene();
  Heard heard;
  RefPtr<Node> back = addNode(scene.get());
  RefPtr<Node> front = addNode(scene.get());
  // Keys use the order of touches, -1, then front node, back node, then 1, whatever the order of
  // adding. No listener can stop a key from going on, so all four hear both the press and the
  // release.
  events().addListener(keyProbe(heard, "fixed+"), 1);
  events().addListener(keyProbe(heard, "back"), back.get());
  events().addListener(keyProbe(heard, "front"), front.get());
  events().addListener(keyProbe(heard, "fixed-"), -1);

  events().dispatchKeyPressed(engine::keys::kBack);
  events().dispatchKeyReleased(engine::keys::kBack);
  EXPECT_EQ(heard,
            (Heard{"fixed-:pressed6", "front:pressed6", "back:pressed6", "fixed+:pressed6",
                   "fixed-:released6", "front:released6", "back:released6", "fixed+:released6"}));
}

TEST(EventDispatcher, RemovingListenersFromInsideACallback) {
  RefPtr<Scene> scene = runningScene();
  Heard heard;
  RefPtr<Node> back = addNode(scene.get());
  RefPtr<Node> front = addNode(scene.get());
  RefPtr<TouchListener> victim = touchProbe(heard, "victim", true);
  // Removes itself while claiming: it claims nothing, and the next listener still gets asked.
  RefPtr<TouchListener> quitter = TouchListener::create();
  // The callback names the local RefPtr, which still holds the listener after it has been removed,
  // so the running function is not destroyed beneath itself.
  quitter->onBegan = [&heard, &quitter](const Touch&) {
    heard.push_back("quitter:began");
    events().removeListener(quitter.get());
    // True would normally be a claim. As the listener is no longer registered it is ignored, and
    // the move below goes to victim alone.
    return true;
  };
  quitter->onMoved = [&heard](const Touch&) { heard.push_back("quitter:moved"); };
  events().addListener(victim, back.get());
  events().addListener(quitter, front.get());
  events().dispatchTouchBegan(touch(1));
  events().dispatchTouchMoved(touch(1));
  EXPECT_EQ(heard, (Heard{"quitter:began", "victim:began", "victim:moved"}));
  EXPECT_FALSE(quitter->isRegistered());

  // A claimer removes another claimer on a move: the other gets nothing more.
  heard.clear();
  RefPtr<TouchListener> remover = touchProbe(heard, "remover", true);
  // Neither listener swallows, so both claim touch 2, remover being in front. Its move is
  // delivered first, and victim must be dropped from the move already under way as well as from
  // the end.
  remover->onMoved = [&heard, &victim](const Touch&) {
    heard.push_back("remover:moved");
    events().removeListener(victim.get());
  };
  events().addListener(remover, front.get());
  events().dispatchTouchBegan(touch(2));
  events().dispatchTouchMoved(touch(2));
  events().dispatchTouchEnded(touch(2));
  EXPECT_EQ(heard, (Heard{"remover:began", "victim:began", "remover:moved", "remover:ended"}));
}

TEST(EventDispatcher, RemovingAnotherBeforeItIsReached) {
  RefPtr<Scene> scene = runningScene();
  Heard heard;
  RefPtr<TouchListener> victim = touchProbe(heard, "victim", true);
  RefPtr<TouchListener> killer = touchProbe(heard, "killer", false);
  // The killer sits at -2 and runs before the victim at 2. The dispatch has begun by then, so it
  // must check again whether a listener is still registered before calling it.
  killer->onBegan = [&heard, &victim](const Touch&) {
    heard.push_back("killer:began");
    events().removeListener(victim.get());
    return false;
  };
  events().addListener(victim, 2);
  events().addListener(killer, -2);
  tap(1);
  EXPECT_EQ(heard, (Heard{"killer:began"}));
}

TEST(EventDispatcher, DestroyingNodesFromInsideACallback) {
  RefPtr<Scene> scene = runningScene();
  Heard heard;
  // A bare pointer on purpose: with no reference in the test, removing the children really
  // destroys this node.
  Node* back = addNode(scene.get()).get();  // held by the scene only
  RefPtr<Node> front = addNode(scene.get());
  RefPtr<TouchListener> victim = touchProbe(heard, "victim", true);
  events().addListener(victim, back);
  // The front listener tears down its own node and the one behind it.
  RefPtr<TouchListener> wrecker = TouchListener::create();
  wrecker->onBegan = [&heard, &scene, &front](const Touch&) {
    heard.push_back("wrecker:began");
    // Gives up the test's reference and the next line the scene's, so both nodes die while the
    // dispatcher is still calling a listener of one of them.
    front.reset();
    scene->removeAllChildren();
    return true;
  };
  wrecker->swallowTouches = true;
  events().addListener(wrecker, front.get());
  // Destroying the node unregisters the listener in the middle of its own callback. The dispatcher
  // has to hold a reference through the call, or the running function would be destroyed under it.
  wrecker.reset();  // the dispatcher holds the only reference now
  tap(1);
  // The victim's registration went with its node, so it is not asked although it was part of this
  // dispatch when it began.
  EXPECT_EQ(heard, (Heard{"wrecker:began"}));
  EXPECT_FALSE(victim->isRegistered());
  EXPECT_EQ(scene->childCount(), 0u);
}

TEST(EventDispatcher, ListenersAddedDuringADispatchStartWithTheNextEvent) {
  RefPtr<Scene> scene = runningScene();
  Heard heard;
  RefPtr<Node> node = addNode(scene.get());
  RefPtr<TouchListener> late = touchProbe(heard, "late", false);
  RefPtr<KeyboardListener> lateKey = keyProbe(heard, "lateKey");
  RefPtr<CustomListener> lateCustom =
      CustomListener::create("ping", [&heard](void*) { heard.push_back("lateCustom"); });

  RefPtr<TouchListener> adder = touchProbe(heard, "adder", false);
  adder->onBegan = [&heard, &late](const Touch&) {
    heard.push_back("adder:began");
    // Priority 1 lies behind the adder's -1, so a dispatch that read the list as it grows would
    // still reach the new listener for this very touch.
    events().addListener(late, 1);
    return false;
  };
  events().addListener(adder, -1);
  RefPtr<KeyboardListener> keyAdder = KeyboardListener::create();
  // Logs nothing, so the list expected after the first round has no entry for the key.
  keyAdder->onPressed = [&lateKey, &node](int) { events().addListener(lateKey, node.get()); };
  events().addListener(keyAdder, -1);
  events().addListener(CustomListener::create("ping",
                                              [&heard, &lateCustom](void*) {
                                                heard.push_back("custom");
                                                events().addListener(lateCustom, 1);
                                              }),
                       1);

  events().dispatchTouchBegan(touch(1));
  events().dispatchKeyPressed(1);
  events().dispatchCustomEvent("ping");
  EXPECT_EQ(heard, (Heard{"adder:began", "custom"}));

  heard.clear();
  // Without callbacks the two adders stay registered but silent, and an empty onBegan claims
  // nothing. The custom one is left as it is: it adds lateCustom again, which is refused as
  // already registered, so lateCustom is heard once.
  adder->onBegan = nullptr;
  keyAdder->onPressed = nullptr;
  events().dispatchTouchBegan(touch(2));
  events().dispatchKeyPressed(1);
  events().dispatchCustomEvent("ping");
  EXPECT_EQ(heard, (Heard{"late:began", "lateKey:pressed1", "custom", "lateCustom"}));
}

}  // namespace
