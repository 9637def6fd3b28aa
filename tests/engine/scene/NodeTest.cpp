/*
 * Pins down how nodes form a tree: drawing order, parenting, transforms, enter and exit hooks,
 * cascaded colour and opacity, and lookup by tag or name. Probe nodes write their names and hook
 * calls to the journal that g_journal points at; the fixture sets that pointer before a test body
 * and clears it afterwards. Drawing tests visit a tree with a NullRenderer and compare the
 * journal, while the enter and exit tests attach a subtree to the fixture's running scene. The
 * transform tests need neither, since they read the conversions directly.
 */
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Renderer.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

using testing::EngineTest;

// Records the order in which the drawing walk reaches nodes, and enter/exit calls.
std::vector<std::string>* g_journal = nullptr;

// Node that logs to g_journal when it is drawn, entered, left or destroyed. Each log call checks
// the pointer first, so a probe that lives on after the pointer is cleared writes nothing.
class Probe : public Node {
 public:
  static RefPtr<Probe> create(std::string name) {
    RefPtr<Probe> probe = initOrNull(new Probe);
    probe->setName(std::move(name));
    return probe;
  }
  void draw(Renderer& /*renderer*/, const AffineTransform& /*world*/) override {
    if (g_journal) g_journal->push_back(name());
  }
  void onEnter() override {
    Node::onEnter();
    if (g_journal) g_journal->push_back("enter " + name());
  }
  void onExit() override {
    if (g_journal) g_journal->push_back("exit " + name());
    Node::onExit();
  }
  ~Probe() override {
    if (g_journal) g_journal->push_back("destroy " + name());
  }

 private:
  Probe() = default;
};

class NodeTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_journal = &journal_;
  }
  void TearDown() override {
    // Cleared before the base teardown, so probes destroyed from here on do not write to the
    // journal.
    g_journal = nullptr;
    EngineTest::TearDown();
  }
  // Draws the tree once and returns only what that walk logged: clearing first drops enter, exit
  // and destroy entries left from earlier steps.
  std::vector<std::string> drawingOrder(Node& root) {
    journal_.clear();
    NullRenderer renderer;
    root.visit(renderer, AffineTransform::identity());
    return journal_;
  }

  std::vector<std::string> journal_;
};

// Children with a negative z-order come before their parent, the others after it, and equal
// z-orders keep the order of adding. Here b and c both have 1 and b came first; c's child follows
// c because a subtree is drawn whole before the next sibling.
TEST_F(NodeTest, DrawsByZOrderThenArrival) {
  RefPtr<Probe> root = Probe::create("root");
  root->addChild(Probe::create("b"), 1);
  root->addChild(Probe::create("behind"), -1);
  root->addChild(Probe::create("a"), 0);
  root->addChild(Probe::create("c"), 1);
  root->addChild(Probe::create("front"), 2);
  root->childByName("c")->addChild(Probe::create("c's child"));
  EXPECT_EQ(drawingOrder(*root),
            (std::vector<std::string>{"behind", "root", "a", "b", "c", "c's child", "front"}));

  // Moving a from 0 to 5 puts it past front at 2, so a z-order set after adding must sort the
  // children again.
  root->childByName("a")->setLocalZOrder(5);
  EXPECT_EQ(drawingOrder(*root),
            (std::vector<std::string>{"behind", "root", "b", "c", "c's child", "front", "a"}));

  // An invisible node hides its whole subtree.
  root->childByName("c")->setVisible(false);
  EXPECT_EQ(drawingOrder(*root), (std::vector<std::string>{"behind", "root", "b", "front", "a"}));
}

TEST_F(NodeTest, RefusesASecondParentAndItself) {
  RefPtr<Node> first = Node::create();
  RefPtr<Node> second = Node::create();
  RefPtr<Node> child = Node::create();
  EXPECT_TRUE(first->addChild(child));
  EXPECT_FALSE(second->addChild(child));
  EXPECT_FALSE(first->addChild(first));
  EXPECT_FALSE(first->addChild(nullptr));
  EXPECT_EQ(child->parent(), first.get());
}

// Converts a local point to world space and the expected world point back, so the inverse is
// checked with the same numbers. Local points count from the content's lower left corner, not from
// the anchor: with anchor (1, 1) and size 40 x 20, local (0, 0) lies at (100 - 40, 50 - 20) = (60,
// 30).
TEST_F(NodeTest, WorldConversionsFollowAnchorScaleAndRotation) {
  struct Case {
    Vec2 position, anchor;
    Size size;
    float scaleX, scaleY, rotation;
    Vec2 local, world;
  };
  // In the scale case, local (40, 20) is (20, 10) away from the centre anchor; scaled by 2 and 3
  // that becomes (40, 30), giving (140, 80).
  const Case cases[] = {
      // The anchor point of the content sits at the position.
      {{100, 50}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, {20, 10}, {100, 50}},
      {{100, 50}, {0, 0}, {40, 20}, 1, 1, 0, {0, 0}, {100, 50}},
      {{100, 50}, {1, 1}, {40, 20}, 1, 1, 0, {0, 0}, {60, 30}},
      // Scale stretches around the anchor.
      {{100, 50}, {0.5f, 0.5f}, {40, 20}, 2, 3, 0, {40, 20}, {140, 80}},
      // 90 degrees clockwise turns local +x into world -y.
      {{100, 50}, {0, 0}, {40, 20}, 1, 1, 90, {10, 0}, {100, 40}},
      {{100, 50}, {0, 0}, {40, 20}, 1, 1, 90, {0, 10}, {110, 50}},
      // Negative scale mirrors.
      {{0, 0}, {0, 0}, {0, 0}, -1, 1, 0, {5, 7}, {-5, 7}},
  };
  for (const Case& c : cases) {
    RefPtr<Node> node = Node::create();
    node->setPosition(c.position);
    node->setAnchorPoint(c.anchor);
    node->setContentSize(c.size);
    node->setScaleX(c.scaleX);
    node->setScaleY(c.scaleY);
    node->setRotation(c.rotation);
    const Vec2 world = node->convertToWorldSpace(c.local);
    EXPECT_NEAR(world.x, c.world.x, 1e-4) << "rotation " << c.rotation;
    EXPECT_NEAR(world.y, c.world.y, 1e-4) << "rotation " << c.rotation;
    const Vec2 back = node->convertToNodeSpace(c.world);
    EXPECT_NEAR(back.x, c.local.x, 1e-4);
    EXPECT_NEAR(back.y, c.local.y, 1e-4);
  }
}

TEST_F(NodeTest, WorldTransformComposesWithParents) {
  RefPtr<Node> parent = Node::create();
  parent->setPosition(200, 100);
  parent->setScale(2);
  parent->setRotation(180);
  RefPtr<Node> child = Node::create();
  child->setPosition(10, 5);
  parent->addChild(child);
  // The child's (1, 0) is (11, 5) in the parent; scale 2 makes it (22, 10) and the half turn (-22,
  // -10), measured from (200, 100).
  const Vec2 world = child->convertToWorldSpace({1, 0});
  EXPECT_NEAR(world.x, 200 - 22, 1e-3);
  EXPECT_NEAR(world.y, 100 - 10, 1e-3);
  const Vec2 local = child->convertToNodeSpace({200, 100});
  EXPECT_NEAR(local.x, -10, 1e-3);
  EXPECT_NEAR(local.y, -5, 1e-3);
}

TEST_F(NodeTest, EnterAndExitReachEveryDescendant) {
  RefPtr<Probe> parent = Probe::create("parent");
  RefPtr<Probe> child = Probe::create("child");
  parent->addChild(child);
  child->addChild(Probe::create("grandchild"));
  EXPECT_TRUE(journal_.empty());  // not in the running scene yet

  // Overrides call the base first on enter and last on exit, so a subtree is whole while any
  // of its hooks runs.
  scene_->addChild(parent);
  EXPECT_EQ(journal_,
            (std::vector<std::string>{"enter grandchild", "enter child", "enter parent"}));
  EXPECT_TRUE(child->isRunning());

  // Only the exits matter from here. No destroy entries follow, because the test still holds
  // parent and child, and child holds the grandchild.
  journal_.clear();
  parent->removeFromParent();
  EXPECT_EQ(journal_, (std::vector<std::string>{"exit parent", "exit child", "exit grandchild"}));
  EXPECT_FALSE(child->isRunning());
}

TEST_F(NodeTest, RemovingChildrenDuringAWalkKeepsTheWalkWhole) {
  // The first child's enter hook removes its later sibling and an earlier one.
  class Remover : public Node {
   public:
    static RefPtr<Remover> create() { return initOrNull(new Remover); }
    void onEnter() override {
      Node::onEnter();
      for (const RefPtr<Node>& sibling : parent()->children()) {
        if (sibling.get() != this) sibling->removeFromParent();
      }
    }
  };
  RefPtr<Node> holder = Node::create();
  RefPtr<Probe> early = Probe::create("early");
  RefPtr<Probe> late = Probe::create("late");
  holder->addChild(early, 0);
  holder->addChild(Remover::create(), 1);
  holder->addChild(late, 2);

  // Early enters first and is taken out again, then late is gone before the walk gets to it; only
  // the remover stays.
  scene_->addChild(holder);
  EXPECT_EQ(holder->childCount(), 1u);
  EXPECT_FALSE(late->isRunning());  // removed before its turn: never entered
  EXPECT_FALSE(early->isRunning());
  EXPECT_EQ(early->parent(), nullptr);

  // children() is a snapshot: removing every child while iterating it is safe.
  for (const RefPtr<Node>& child : holder->children()) child->removeFromParent();
  EXPECT_EQ(holder->childCount(), 0u);
}

TEST_F(NodeTest, CascadingOpacityAndColourMultiply) {
  RefPtr<Node> parent = Node::create();
  RefPtr<Node> child = Node::create();
  parent->addChild(child);
  parent->setOpacity(128);
  parent->setColor({255, 0, 128});
  child->setOpacity(128);
  EXPECT_EQ(child->displayedOpacity(), 128);
  EXPECT_EQ(child->displayedColor(), colors::kWhite);

  parent->setCascadeOpacityEnabled(true);
  parent->setCascadeColorEnabled(true);
  // 128 * 128 / 255 is about 64.25, kept as 64. White times the parent's colour gives that colour
  // unchanged.
  EXPECT_EQ(child->displayedOpacity(), 64);
  EXPECT_EQ(child->displayedColor(), (Color3B{255, 0, 128}));
}

// The transform is kept between reads; every property that shapes it must make it anew.
TEST_F(NodeTest, ATransformFollowsEachChangeAfterItWasRead) {
  // With a zero size or a zero anchor, changing the other would leave the transform as it was, and
  // the first check below could not tell a stale value from a fresh one.
  const auto made = [] {
    RefPtr<Node> node = Node::create();
    node->setPosition(40, 20);
    node->setAnchorPoint({0.5f, 0.5f});
    node->setContentSize({10, 10});
    return node;
  };
  using Change = void (*)(Node&);
  const struct {
    const char* what;
    Change change;
  } changes[] = {
      {"position", [](Node& n) { n.setPosition(7, -3); }},
      {"anchor",
       [](Node& n) {
         n.setAnchorPoint({1, 0.25f});
       }},
      {"size",
       [](Node& n) {
         n.setContentSize({30, 12});
       }},
      {"scale", [](Node& n) { n.setScale(1.5f); }},
      {"scale x", [](Node& n) { n.setScaleX(-2); }},
      {"scale y", [](Node& n) { n.setScaleY(0.5f); }},
      {"rotation", [](Node& n) { n.setRotation(30); }},
  };
  const auto same = [](const AffineTransform& p, const AffineTransform& q) {
    return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty;
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    RefPtr<Node> node = made();
    // This read makes the node keep its transform; without it, a setter that forgets to drop the
    // kept one would go unnoticed. The fresh node below is changed before its first read and so
    // gives the expected result.
    const AffineTransform before = node->nodeToParentTransform();
    c.change(*node);
    RefPtr<Node> fresh = made();
    c.change(*fresh);
    EXPECT_FALSE(same(node->nodeToParentTransform(), before));
    EXPECT_TRUE(same(node->nodeToParentTransform(), fresh->nodeToParentTransform()));
  }
}

// What a node draws with during the walk is what it reports outside it, and a change after a
// walk shows at once.
TEST_F(NodeTest, TheDrawingWalkHandsCascadedColourAndOpacityDown) {
  class Recorder : public Node {
   public:
    static RefPtr<Recorder> create() { return initOrNull(new Recorder); }
    void draw(Renderer& /*renderer*/, const AffineTransform& /*world*/) override {
      drawnOpacity = displayedOpacity();
      drawnColor = displayedColor();
    }
    uint8_t drawnOpacity = 0;
    Color3B drawnColor{0, 0, 0};
  };
  RefPtr<Node> root = Node::create();
  RefPtr<Node> middle = Node::create();
  RefPtr<Recorder> leaf = Recorder::create();
  root->addChild(middle);
  middle->addChild(leaf);
  for (Node* node : {root.get(), middle.get()}) {
    node->setCascadeOpacityEnabled(true);
    node->setCascadeColorEnabled(true);
  }
  root->setOpacity(128);
  root->setColor({255, 128, 0});
  middle->setOpacity(128);
  middle->setColor({128, 255, 255});
  leaf->setColor({255, 255, 128});

  NullRenderer renderer;
  root->visit(renderer, AffineTransform::identity());
  // Opacity: 128 * 128 / 255 gives 64, and the leaf's own full opacity leaves it so. Colour: root
  // (255, 128, 0) times middle (128, 255, 255) is (128, 128, 0), and the leaf's 128 in blue
  // multiplies a zero.
  EXPECT_EQ(leaf->drawnOpacity, 64);
  EXPECT_EQ(leaf->drawnColor, (Color3B{128, 128, 0}));
  EXPECT_EQ(leaf->displayedOpacity(), leaf->drawnOpacity);
  EXPECT_EQ(leaf->displayedColor(), leaf->drawnColor);

  middle->setOpacity(255);
  EXPECT_EQ(leaf->displayedOpacity(), 128);
  // The flag on the direct parent decides: with middle no longer cascading, root's colour stops
  // there too and the leaf draws with its own.
  middle->setCascadeColorEnabled(false);
  root->visit(renderer, AffineTransform::identity());
  EXPECT_EQ(leaf->drawnColor, (Color3B{255, 255, 128}));
}

TEST_F(NodeTest, OrderChildrenSortsInPlaceAndNumbersTheZOrders) {
  RefPtr<Probe> root = Probe::create("root");
  const struct {
    const char* name;
    float y;
    int z;
  } kids[] = {{"low", 10, 5}, {"high", 90, 0}, {"middle", 50, 2}, {"middle too", 50, 3}};
  for (const auto& kid : kids) {
    RefPtr<Probe> probe = Probe::create(kid.name);
    probe->setPosition(0, kid.y);
    root->addChild(probe, kid.z);
  }
  // Higher up draws behind; equal heights keep the order they had (by z-order here).
  root->orderChildren(
      [](const Node* a, const Node* b) { return a->position().y > b->position().y; });
  EXPECT_EQ(drawingOrder(*root),
            (std::vector<std::string>{"root", "high", "middle", "middle too", "low"}));
  std::vector<int> zOrders;
  for (const RefPtr<Node>& child : root->children()) zOrders.push_back(child->localZOrder());
  // The old z-orders 0, 2, 3 and 5 are replaced by each child's place in the sorted order, so a
  // caller cannot count on its own values afterwards.
  EXPECT_EQ(zOrders, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(NodeTest, ChildrenFoundByTagAndName) {
  RefPtr<Node> root = Node::create();
  // The third argument of addChild sets the tag when it is an int and the name when it is a
  // string.
  root->addChild(Node::create(), 0, 7);
  root->addChild(Node::create(), 0, std::string("panel"));
  ASSERT_NE(root->childByTag(7), nullptr);
  EXPECT_EQ(root->childByTag(7)->tag(), 7);
  ASSERT_NE(root->childByName("panel"), nullptr);
  EXPECT_EQ(root->childByName("absent"), nullptr);
  EXPECT_EQ(root->childByTag(8), nullptr);
}

}  // namespace
}  // namespace engine
