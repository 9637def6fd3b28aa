/*
 * Feeds arbitrary text to the number splitters and the collider parser and checks that their
 * results are consistent.
 */
#include <cstring>
#include <string>

#include "FuzzTargets.h"
#include "app/Utils.h"
#include "config/DataCenter.h"

int FuzzCollider(const uint8_t* data, size_t size) {
  // An attribute's text ends at its first 0 byte.
  std::string text(reinterpret_cast<const char*>(data), size);
  text.resize(std::strlen(text.c_str()));
  const std::vector<std::string> tokens = Func_Split(text, ',');
  // Tokens that are not numbers must still yield an entry, or the values would shift out of place.
  FUZZ_CHECK(Fun_Split_Float(text, ',').size() == tokens.size());
  FUZZ_CHECK(Func_Split_Int(text, ',').size() == tokens.size());

  const std::vector<ColliderShape::sColliderInfo> shapes = DataCenter::ParseCollider(text.c_str());
  FUZZ_CHECK(shapes.size() <= tokens.size());
  for (const ColliderShape::sColliderInfo& shape : shapes) {
    FUZZ_CHECK(shape.type >= 0 && shape.type <= 2);
    // A shape may fill only the fields of its own type: a rect for 0, a radius and position for 1.
    if (shape.type != 0) FUZZ_CHECK(shape.rect == engine::Rect());
    if (shape.type != 1) FUZZ_CHECK(shape.radius == 0.0f && shape.pos == engine::Vec2());
  }
  return 0;
}
