// fx: reads one "Particle" element of the effect configuration into its kind's record.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fx/ParticleInfo.h"

namespace tinyxml2 {
class XMLElement;
}  // namespace tinyxml2

// The record, or null when the type is unknown or a required attribute is missing.
std::unique_ptr<sParticleInfo> ReadParticleInfo(const tinyxml2::XMLElement& element);

// The ids of other effects that the record's effect creates, in file order.
std::vector<std::string> NamedParticleIds(const sParticleInfo& info);
