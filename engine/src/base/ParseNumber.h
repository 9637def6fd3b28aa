// base: the strict number reading of the engine's text formats: the whole text is the number,
// in the C locale, and a floating-point one is finite. Private to the engine's readers.
#pragma once

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <type_traits>

namespace engine::base {

// Null for anything but a number: empty text, a '+' or trailing characters, an infinity or NaN.
template <typename T>
std::optional<T> parseNumber(std::string_view text) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

}  // namespace engine::base
