/*
 * Checks the base object of the battlefield: its id and flags, its entry in the current registry
 * while it is in the running scene, its list of collider shapes, the debug drawing of those
 * shapes, the screen tests and the listeners it owns. Small recording doubles stand in for the
 * registry and the renderer, so tests can compare what was reported or drawn. The id counter, the
 * current registry and the drawing switch are shared by the whole process, so tests compare ids
 * relatively and the fixture resets the other two.
 */
#include "battle/Thing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "battle/ColliderBox.h"
#include "battle/ColliderCircle.h"
#include "battle/ThingRegistry.h"
#include "engine/core/Core.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Renderer.h"
#include "support/EngineTest.h"

namespace {

using engine::Rect;
using engine::RefPtr;
using engine::Vec2;

// Logs additions and removals in one list, so a test can check their order as well as their
// number.
class RecordingRegistry : public ThingRegistry {
 public:
  struct Call {
    bool added;
    int id;
    Thing* thing;
    bool operator==(const Call& o) const {
      return added == o.added && id == o.id && thing == o.thing;
    }
  };

  void OnAddThing(int id, Thing* thing) override { calls.push_back({true, id, thing}); }
  void OnRemoveThing(int id, Thing* thing) override { calls.push_back({false, id, thing}); }

  std::vector<Call> calls;
};

// Keeps the triangles of a drawn frame with their world corners.
class RecordingRenderer : public engine::Renderer {
 public:
  struct Fill {
    std::vector<Vec2> corners;
    engine::Color4B color;
  };

  // Corners arrive in the node's own coordinates and are moved to world space here, so tests can
  // compare them with scene positions.
  void drawTriangles(const Vec2* corners, size_t count, const engine::AffineTransform& world,
                     engine::Color4B color) override {
    Fill fill{{}, color};
    for (size_t i = 0; i < count; ++i) fill.corners.push_back(world.apply(corners[i]));
    fills.push_back(std::move(fill));
  }

  std::vector<Fill> fills;
};

// Makes AddListener callable from a test. It needs its own create, since the inherited one would
// build a plain Thing.
class ListeningThing : public Thing {
 public:
  static RefPtr<ListeningThing> create() { return engine::initOrNull(new ListeningThing); }
  using Thing::AddListener;
};

class ThingTest : public engine::testing::EngineTest {
 protected:
  void TearDown() override {
    // Registries are locals of the test bodies and are gone by now. A thing leaving the scene
    // later would otherwise call a destroyed one.
    ThingRegistry::SetCurrent(nullptr);
    Thing::s_bShowColliderVisual = false;
    EngineTest::TearDown();
  }

  static RefPtr<ColliderShape> Box(float x, float y, float w, float h) {
    return ColliderBox::Create(Rect(x, y, w, h));
  }
  static RefPtr<ColliderShape> Circle(float x, float y, float radius) {
    return ColliderCircle::Create({x, y}, radius);
  }
  // Returns plain pointers in list order, duplicates included, so that comparing them adds nothing
  // to the reference counts under test.
  static std::vector<ColliderShape*> Shapes(const Thing& thing) {
    std::vector<ColliderShape*> shapes;
    for (const RefPtr<ColliderShape>& shape : thing.GetCollider()) shapes.push_back(shape.get());
    return shapes;
  }
  static std::vector<engine::DrawNode*> Visuals(const Thing& thing) {
    std::vector<engine::DrawNode*> visuals;
    for (const RefPtr<engine::Node>& child : thing.children()) {
      if (auto* drawing = dynamic_cast<engine::DrawNode*>(child.get())) visuals.push_back(drawing);
    }
    return visuals;
  }
};

TEST_F(ThingTest, TakesTheNextProcessWideIdInItsSetUp) {
  // Earlier tests in the same process may have moved the counter, so the expected ids are counted
  // from its present value.
  const int last = Thing::s_nID;
  RefPtr<Thing> first = Thing::create();
  RefPtr<Thing> second = Thing::create();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->GetID(), last + 1);
  EXPECT_EQ(second->GetID(), last + 2);
  EXPECT_EQ(Thing::s_nID, last + 2);
  EXPECT_GT(first->GetID(), 0);

  EXPECT_EQ(first->GetType(), 6);
  EXPECT_EQ(first->GetFlag(), 0u);
  // With no flag set, asking for no bits is true, while asking for one bit or for all of them (-1)
  // is false.
  EXPECT_TRUE(first->IsSetFlag(0));
  EXPECT_FALSE(first->IsSetFlag(1));
  EXPECT_FALSE(first->IsSetFlag(-1));
}

TEST_F(ThingTest, IsInTheRegistryExactlyWhileInTheRunningScene) {
  RecordingRegistry registry;
  ThingRegistry::SetCurrent(&registry);
  RefPtr<Thing> thing = Thing::create();
  RefPtr<engine::Node> group = engine::Node::create();
  // The group is not in the scene yet, so joining it reports nothing. Adding the group to the
  // scene then reports the thing inside it.
  group->addChild(thing);
  EXPECT_TRUE(registry.calls.empty());

  scene_->addChild(group);
  ASSERT_EQ(registry.calls.size(), 1u);
  EXPECT_EQ(registry.calls[0], (RecordingRegistry::Call{true, thing->GetID(), thing.get()}));

  thing->removeFromParent();
  ASSERT_EQ(registry.calls.size(), 2u);
  EXPECT_EQ(registry.calls[1], (RecordingRegistry::Call{false, thing->GetID(), thing.get()}));
  EXPECT_FALSE(thing->isRunning());
}

TEST_F(ThingTest, WithoutARegistryEnteringAndLeavingTouchNone) {
  RecordingRegistry registry;
  ThingRegistry::SetCurrent(&registry);
  RefPtr<Thing> thing = Thing::create();
  scene_->addChild(thing);

  RecordingRegistry newer;
  ThingRegistry::SetCurrent(&newer);
  // An older registry going away must not unset the newer one.
  ThingRegistry::ClearCurrent(&registry);
  EXPECT_EQ(ThingRegistry::Current(), &newer);
  ThingRegistry::ClearCurrent(&newer);
  EXPECT_EQ(ThingRegistry::Current(), nullptr);

  // The thing leaves and enters with no current registry: the first one keeps its single call from
  // the earlier addChild, and the newer one hears nothing.
  thing->removeFromParent();
  scene_->addChild(thing);
  EXPECT_TRUE(thing->isRunning());
  EXPECT_EQ(registry.calls.size(), 1u);
  EXPECT_TRUE(newer.calls.empty());
}

TEST_F(ThingTest, HoldsOneReferenceOnEachListedShape) {
  RefPtr<Thing> thing = Thing::create();
  RefPtr<ColliderShape> box = Box(0, 0, 10, 10);
  RefPtr<ColliderShape> circle = Circle(0, 0, 5);
  RefPtr<ColliderShape> stranger = Circle(0, 0, 1);

  thing->AddCollider(nullptr);
  thing->AddCollider(box.get());
  thing->AddCollider(circle.get());
  // The same shape may be listed twice, and each listing holds its own reference: two of them plus
  // the local pointer make 3.
  thing->AddCollider(box.get());
  EXPECT_EQ(Shapes(*thing), (std::vector<ColliderShape*>{box.get(), circle.get(), box.get()}));
  EXPECT_EQ(box->referenceCount(), 3);

  // Null and a shape that is not listed are ignored. Removing the box drops only its first
  // listing, so circle, box remains and the box's count falls to 2.
  thing->RemoveCollider(nullptr);
  thing->RemoveCollider(stranger.get());
  thing->RemoveCollider(box.get());
  EXPECT_EQ(Shapes(*thing), (std::vector<ColliderShape*>{circle.get(), box.get()}));
  EXPECT_EQ(box->referenceCount(), 2);

  thing->ClearCollider();
  EXPECT_TRUE(thing->GetCollider().empty());
  EXPECT_EQ(box->referenceCount(), 1);
  EXPECT_EQ(circle->referenceCount(), 1);

  thing->AddCollider(circle.get());
  EXPECT_EQ(Shapes(*thing), (std::vector<ColliderShape*>{circle.get()}));
  // Destroying the thing releases the shapes still listed, leaving only the local reference to the
  // circle.
  thing.reset();
  EXPECT_EQ(circle->referenceCount(), 1);
}

TEST_F(ThingTest, TheDebugDrawingShowsTheListedShapesOnlyWhileSwitchedOn) {
  RefPtr<Thing> thing = Thing::create();
  thing->setPosition(100, 50);
  scene_->addChild(thing);
  // The temporary pointer dies at the end of this statement; the shape lives on through the
  // reference the thing took.
  thing->AddCollider(Box(0, 0, 10, 20).get());
  EXPECT_TRUE(Visuals(*thing).empty());

  Thing::s_bShowColliderVisual = true;
  // The box was listed while the switch was off. This next change draws both shapes, in a single
  // node.
  thing->AddCollider(Circle(30, 0, 4).get());
  ASSERT_EQ(Visuals(*thing).size(), 1u);
  EXPECT_EQ(Visuals(*thing)[0]->shapeCount(), 2u);

  thing->ClearCollider();
  // Replaces the old shapes in the drawing. At (100, 50) this box covers 95 to 105 by 45 to 55,
  // the area the recorded corners must lie in.
  thing->AddCollider(Box(-5, -5, 10, 10).get());
  ASSERT_EQ(Visuals(*thing).size(), 1u);
  EXPECT_EQ(Visuals(*thing)[0]->shapeCount(), 1u);

  RecordingRenderer renderer;
  engine::Core::instance().setRenderer(&renderer);
  step();
  // The renderer is a local, so the engine must let go of it before the test ends.
  engine::Core::instance().setRenderer(nullptr);
  ASSERT_FALSE(renderer.fills.empty());
  for (const RecordingRenderer::Fill& fill : renderer.fills) {
    EXPECT_EQ(fill.color, (engine::Color4B{255, 0, 0, 128}));
    for (Vec2 corner : fill.corners) {
      EXPECT_TRUE(Rect(95, 45, 10, 10).contains(corner)) << corner.x << ", " << corner.y;
    }
  }

  Thing::s_bShowColliderVisual = false;
  // The switch is a plain static, so clearing it removes no drawing by itself; the update does.
  thing->UpdateColliderVisual();
  EXPECT_TRUE(Visuals(*thing).empty());
}

TEST_F(ThingTest, TheDebugCircleIsDrawnAtItsOwnCentre) {
  Thing::s_bShowColliderVisual = true;
  RefPtr<Thing> thing = Thing::create();
  thing->setPosition(100, 50);
  scene_->addChild(thing);
  thing->AddCollider(Circle(30, 0, 4).get());

  RecordingRenderer renderer;
  engine::Core::instance().setRenderer(&renderer);
  step();
  engine::Core::instance().setRenderer(nullptr);
  ASSERT_FALSE(renderer.fills.empty());
  size_t corners = 0;
  for (const RecordingRenderer::Fill& fill : renderer.fills) {
    EXPECT_EQ(fill.color, (engine::Color4B{255, 0, 0, 128}));
    for (Vec2 corner : fill.corners) {
      // The centre is the thing's position plus the circle's offset, 100 + 30 = 130, and no corner
      // may lie beyond the radius of 4.
      EXPECT_LE(corner.distance({130, 50}), 4.001f);
      // Adds one for each corner on the rim. Requiring at least 20 rules out a very coarse
      // polygon.
      corners += corner.distance({130, 50}) > 3.999f;
    }
  }
  EXPECT_GE(corners, 20u);
}

struct ScreenCase {
  const char* name;
  Vec2 position;
  std::vector<RefPtr<ColliderShape>> shapes;
  bool inScreen;
  bool allInScreen;
};

// A box counts with its offset: 20 wide at 710 it ends at 730, so it is in the 720 wide screen but
// not wholly. A circle is judged as if centred on the thing, its own offset ignored. Ending
// exactly on a border from inside still counts as wholly in, touching it from outside as out. With
// several shapes, one in view is enough for the first test, and the second needs them all.
TEST_F(ThingTest, ScreenTestsJudgeShapesAtTheThingsOrigin) {
  auto box = [](float x, float y, float w, float h) {
    return ColliderBox::Create(Rect(x, y, w, h));
  };
  auto circle = [](float x, float y, float r) { return ColliderCircle::Create({x, y}, r); };
  // The visible area is 720 x 480.
  const ScreenCase cases[] = {
      {"no shapes far away", {-5000, -5000}, {}, true, true},
      {"box inside", {100, 100}, {box(-20, 0, 40, 60)}, true, true},
      {"box on the borders", {0, 0}, {box(0, 0, 720, 480)}, true, true},
      {"box across the right edge", {710, 100}, {box(0, 0, 20, 20)}, true, false},
      {"box touching the left edge from outside", {-20, 100}, {box(0, 0, 20, 20)}, false, false},
      {"box above the top", {100, 480}, {box(0, 0, 20, 20)}, false, false},
      {"circle far from its origin, origin on screen",
       {100, 100},
       {circle(5000, 0, 10)},
       true,
       true},
      {"circle on screen, origin off it", {-50, 100}, {circle(100, 0, 10)}, false, false},
      {"circle straddling the bottom", {100, 5}, {circle(0, 0, 10)}, true, false},
      {"circle touching the top border", {100, 470}, {circle(0, 0, 10)}, true, true},
      {"one shape in, one out", {100, 100}, {box(-500, 0, 20, 20), circle(0, 0, 5)}, true, false},
  };
  for (const ScreenCase& c : cases) {
    RefPtr<Thing> thing = Thing::create();
    thing->setPosition(c.position);
    // If rotation counted, the 720 x 480 box on the borders would turn out of the screen and fail
    // its case.
    thing->setRotation(90);  // ignored by both tests
    for (const RefPtr<ColliderShape>& shape : c.shapes) thing->AddCollider(shape.get());
    scene_->addChild(thing);
    EXPECT_EQ(thing->IsInScreen(), c.inScreen) << c.name;
    EXPECT_EQ(thing->IsAllInScreen(), c.allInScreen) << c.name;
  }
}

TEST_F(ThingTest, TheScreenIsTheEnginesVisibleArea) {
  // At 900, 550 the box ends at 950, 600, inside this area but outside one of 720 x 480. At 990 it
  // ends at 1040 and crosses the right edge.
  engine::Core::instance().setDesignResolution({1000, 600}, engine::ResolutionPolicy::ExactFit);
  RefPtr<Thing> thing = Thing::create();
  thing->setPosition(900, 550);
  thing->AddCollider(Box(0, 0, 50, 50).get());
  EXPECT_TRUE(thing->IsAllInScreen());
  thing->setPosition(990, 550);
  EXPECT_TRUE(thing->IsInScreen());
  EXPECT_FALSE(thing->IsAllInScreen());
}

TEST_F(ThingTest, OwnedListenersLeaveTheDispatcherWithTheThing) {
  RefPtr<ListeningThing> thing = ListeningThing::create();
  scene_->addChild(thing);
  int heard = 0;
  RefPtr<engine::CustomListener> listener =
      engine::CustomListener::create("popMoney", [&heard](void*) { ++heard; });
  RefPtr<engine::CustomListener> foreign =
      engine::CustomListener::create("popMoney", [&heard](void*) { heard += 100; });
  engine::EventDispatcher& events = engine::Core::instance().events();
  events.addListener(foreign, 1);
  thing->AddListener(listener);
  // This listener is already registered with the dispatcher, so the thing does not take it over or
  // register it twice: one event gives 1 + 100 = 101. Null is ignored.
  thing->AddListener(foreign);
  thing->AddListener(nullptr);

  events.dispatchCustomEvent("popMoney");
  EXPECT_EQ(heard, 101);

  thing->removeFromParent();
  // The last reference to the thing goes here, and its own listener is unregistered although the
  // test still holds it. The foreign one stays and adds another 100, giving 201.
  thing.reset();
  EXPECT_FALSE(listener->isRegistered());
  EXPECT_TRUE(foreign->isRegistered());
  events.dispatchCustomEvent("popMoney");
  EXPECT_EQ(heard, 201);
}

}  // namespace
