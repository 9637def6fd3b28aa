// ui: finding the nodes of a loaded tree by name.
#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {

// Depth first in child order, the root itself first: the first node with that name; null when
// none has it (or the root is null). Non-owning.
Node* findByName(Node* root, const std::string& name);

// The same search, as a T: null when the first node of that name is not a T.
template <typename T>
T* findByName(Node* root, const std::string& name) {
  return dynamic_cast<T*>(findByName(root, name));
}

}  // namespace engine
