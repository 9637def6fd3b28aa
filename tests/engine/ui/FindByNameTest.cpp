/*
 * Checks that the search by name visits a node before its children and the children in drawing
 * order, returning the first match or null.
 */
#include "engine/ui/FindByName.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"

namespace engine {
namespace {

RefPtr<Node> named(const char* name, Node* parent, int z = 0) {
  RefPtr<Node> node = Node::create();
  node->setName(name);
  if (parent) parent->addChild(node, z);
  return node;
}

TEST(FindByName, SearchesDepthFirstInChildOrderTheRootFirst) {
  RefPtr<Node> root = named("root", nullptr);
  RefPtr<Node> first = named("first", root.get());
  RefPtr<Node> deep = named("twin", first.get());
  RefPtr<Node> shallow = named("twin", root.get());
  // Drawn first, so searched first, although added last.
  RefPtr<Node> behind = named("behind", root.get(), -1);
  RefPtr<Node> behindTwin = named("early", behind.get());

  EXPECT_EQ(findByName(root.get(), "root"), root.get());
  // The deeper twin wins because first's whole subtree is searched before its later sibling.
  EXPECT_EQ(findByName(root.get(), "twin"), deep.get());
  EXPECT_EQ(findByName(shallow.get(), "twin"), shallow.get());
  EXPECT_EQ(findByName(root.get(), "early"), behindTwin.get());
  // The search stays inside the given subtree; behind is a sibling of first.
  EXPECT_EQ(findByName(first.get(), "behind"), nullptr);
  EXPECT_EQ(findByName(nullptr, "root"), nullptr);
}

TEST(FindByName, TheTypedSearchWantsTheFirstMatchToBeOfThatType) {
  RefPtr<Node> root = named("root", nullptr);
  RefPtr<Button> button = Button::create();
  button->setName("btn");
  root->addChild(button);
  EXPECT_EQ(findByName<Button>(root.get(), "btn"), button.get());
  // The name matches the root, but a plain Node is not a Button, so the result is null.
  EXPECT_EQ(findByName<Button>(root.get(), "root"), nullptr);
}

}  // namespace
}  // namespace engine
