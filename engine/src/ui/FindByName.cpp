/*
 * Searches a node tree depth first, testing a node before its children, so the first match in
 * child order wins; a null root or no match gives null.
 */
#include "engine/ui/FindByName.h"

namespace engine {

Node* findByName(Node* root, const std::string& name) {
  if (!root) return nullptr;
  if (root->name() == name) return root;
  for (const auto& child : root->children()) {
    if (Node* found = findByName(child.get(), name)) return found;
  }
  return nullptr;
}

}  // namespace engine
