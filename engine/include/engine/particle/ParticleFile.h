// particle: ParticleFile, the loader of particle-system files (our XML format, described in
// docs/formats.md under "Particle systems").
#pragma once

#include <optional>
#include <string>

#include "engine/particle/ParticleConfig.h"

namespace engine {

// Strict: an unknown element or attribute, a missing required one, a number that does not
// parse or is out of range gives nullopt, with the reason and line logged under "particle".
// A capacity above ParticleConfig::kMaxParticles is cut down to it.
class ParticleFile {
 public:
  // Reads the file through FileReader::shared(); nullopt when it is missing or bad.
  static std::optional<ParticleConfig> load(const std::string& file);
  // Parses the text of a file; `name` labels the log lines.
  static std::optional<ParticleConfig> parse(const std::string& text, const std::string& name);
};

}  // namespace engine
