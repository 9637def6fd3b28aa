// How the player tests start the built player: directly, or in a cross build through the
// target's user-mode emulator (VARNOK_PLAYER_EMULATOR, its words separated by spaces).
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace player_launch {

// The program and its leading arguments, for posix_spawnp.
inline std::vector<std::string> words() {
  std::vector<std::string> result;
  std::istringstream emulator(VARNOK_PLAYER_EMULATOR);
  for (std::string word; emulator >> word;) result.push_back(word);
  result.emplace_back(VARNOK_PLAYER);
  return result;
}

// The same words quoted for the shell.
inline std::string command() {
  std::string result;
  for (const std::string& word : words()) result += (result.empty() ? "'" : " '") + word + "'";
  return result;
}

}  // namespace player_launch
