/*
 * Turns an XML particle description into a ParticleConfig, or logs a fault and returns nothing.
 * The text is parsed into a document, then the Reader walks the root's attributes, its child
 * elements and their attributes, writing values straight into the config, for child elements
 * through tables of member pointers. A bad number does not end the reading by itself; the fault
 * stays recorded in the Reader and is asked for through ok(). A config with a recorded fault is
 * discarded, so half-filled values never leave parse().
 */
#include "engine/particle/ParticleFile.h"

#include <tinyxml2.h>

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string_view>

#include "base/ParseNumber.h"
#include "engine/base/Log.h"
#include "engine/io/FileReader.h"

namespace engine {
namespace {

using tinyxml2::XMLElement;

constexpr const char* kTag = "particle";

struct RangeField {
  const char* name;
  ParticleRange ParticleConfig::*member;
};
constexpr RangeField kRanges[] = {
    {"Life", &ParticleConfig::life},       {"Speed", &ParticleConfig::speed},
    {"Angle", &ParticleConfig::angle},     {"StartSize", &ParticleConfig::startSize},
    {"EndSize", &ParticleConfig::endSize}, {"StartSpin", &ParticleConfig::startSpin},
    {"EndSpin", &ParticleConfig::endSpin},
};

struct VectorField {
  const char* name;
  Vec2 ParticleConfig::*member;
};
constexpr VectorField kVectors[] = {
    {"Gravity", &ParticleConfig::gravity},
    {"PositionVariance", &ParticleConfig::positionVariance},
};

struct ColorField {
  const char* name;
  ParticleColorRange ParticleConfig::*member;
  // Picks the value or the variance half, so two elements can fill one ParticleColorRange.
  Color4F ParticleColorRange::*part;
};
constexpr ColorField kColors[] = {
    {"StartColor", &ParticleConfig::startColor, &ParticleColorRange::value},
    {"StartColorVariance", &ParticleConfig::startColor, &ParticleColorRange::variance},
    {"EndColor", &ParticleConfig::endColor, &ParticleColorRange::value},
    {"EndColorVariance", &ParticleConfig::endColor, &ParticleColorRange::variance},
};

// A number with white space around it allowed.
template <typename T>
std::optional<T> parseNumber(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // Blank text is no number. Past this point the search for the last character must succeed: " 12
  // " gives first 1 and last 2, so a length of 2.
  if (first == std::string_view::npos) return std::nullopt;
  return base::parseNumber<T>(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

// Reads one file; remembers whether anything was wrong and logs the first fault only, since
// later ones are often its echoes.
class Reader {
 public:
  explicit Reader(const std::string& name) : name_(name) {}
  bool ok() const { return ok_; }

  bool fail(const XMLElement* at, const std::string& message) {
    if (ok_) logError(kTag, "%s:%d: %s", name_.c_str(), at ? at->GetLineNum() : 0, message.c_str());
    ok_ = false;
    return false;
  }

  bool onlyAttributes(const XMLElement& e, std::initializer_list<std::string_view> allowed) {
    for (const auto* a = e.FirstAttribute(); a; a = a->Next()) {
      if (std::find(allowed.begin(), allowed.end(), a->Name()) == allowed.end())
        return fail(&e, std::string("unknown attribute '") + a->Name() + "' on <" + e.Name() + ">");
    }
    return true;
  }

  // Leaves `out` as it is when an optional attribute is absent.
  template <typename T>
  bool number(const XMLElement& e, const char* attribute, bool required, T& out) {
    const char* text = e.Attribute(attribute);
    if (!text) {
      // An absent optional attribute counts as success, so false always means a fault that has
      // been recorded.
      return !required || fail(&e, std::string("<") + e.Name() + "> needs '" + attribute + "'");
    }
    const std::optional<T> value = parseNumber<T>(text);
    if (!value) {
      return fail(&e, std::string("'") + attribute + "' on <" + e.Name() + "> is not a number: '" +
                          text + "'");
    }
    out = *value;
    return true;
  }

  void root(const XMLElement& e, ParticleConfig& config) {
    if (!onlyAttributes(
            e, {"totalParticles", "emissionRate", "duration", "positionType", "texture", "blend"}))
      return;
    number(e, "totalParticles", true, config.totalParticles);
    // Noted separately because afterwards a rate left at its default looks the same as one written
    // in the file.
    const bool rateGiven = e.Attribute("emissionRate") != nullptr;
    number(e, "emissionRate", false, config.emissionRate);
    number(e, "duration", false, config.duration);
    if (const char* type = e.Attribute("positionType")) positionType(e, type, config);
    if (const char* texture = e.Attribute("texture")) config.texture = texture;
    if (const char* blend = e.Attribute("blend")) blendMode(e, blend, config);
    // The range checks below would otherwise judge values that were never read.
    if (!ok()) return;

    if (config.totalParticles < 1) fail(&e, "'totalParticles' must be at least 1");
    // Cut before the default rate is worked out at the end, so that rate follows the count
    // actually used.
    if (config.totalParticles > ParticleConfig::kMaxParticles) {
      logWarning(kTag, "%s:%d: 'totalParticles' %d cut down to %d", name_.c_str(), e.GetLineNum(),
                 config.totalParticles, ParticleConfig::kMaxParticles);
      config.totalParticles = ParticleConfig::kMaxParticles;
    }
    if (config.emissionRate < 0) fail(&e, "'emissionRate' must not be negative");

    children(e, config);
    // The negated comparison makes NaN fail too. It also guards the division below against a zero
    // life.
    if (ok() && !(config.life.value > 0)) fail(&e, "<Life> must have a positive 'value'");
    // By default the system refills as fast as particles die: 100 particles with a life of 2 s
    // give 50 a second.
    if (ok() && !rateGiven)
      config.emissionRate = static_cast<float>(config.totalParticles) / config.life.value;
  }

 private:
  void positionType(const XMLElement& e, std::string_view type, ParticleConfig& config) {
    if (type == "free") {
      config.positionType = ParticlePositionType::Free;
    } else if (type == "relative") {
      config.positionType = ParticlePositionType::Relative;
    } else if (type == "grouped") {
      config.positionType = ParticlePositionType::Grouped;
    } else {
      fail(&e, "'positionType' must be free, relative or grouped, not '" + std::string(type) + "'");
    }
  }

  void blendMode(const XMLElement& e, std::string_view blend, ParticleConfig& config) {
    if (blend == "alpha") {
      config.blend = BlendMode::Alpha;
    } else if (blend == "additive") {
      config.blend = BlendMode::Additive;
    } else {
      fail(&e, "'blend' must be alpha or additive, not '" + std::string(blend) + "'");
    }
  }

  void children(const XMLElement& root, ParticleConfig& config) {
    // The views point at names held by the document, which parse() keeps until reading is done.
    std::set<std::string_view> seen;
    // Stops at the first fault, including one recorded before the loop began, such as a count
    // below 1.
    for (const XMLElement* e = root.FirstChildElement(); e && ok(); e = e->NextSiblingElement()) {
      if (!seen.insert(e->Name()).second) {
        fail(e, std::string("<") + e->Name() + "> given twice");
      } else if (e->FirstChildElement()) {
        fail(e, std::string("<") + e->Name() + "> holds no elements");
      } else if (!field(*e, config)) {
        // Reached for unknown names alone: field() returns true for a known name even when its
        // attributes are faulty, as that fault is already recorded and ends the loop.
        fail(e, std::string("unknown element <") + e->Name() + ">");
      }
    }
    if (ok() && !seen.count("Life")) fail(&root, "<ParticleSystem> needs a <Life>");
  }

  // False when no field has the element's name.
  bool field(const XMLElement& e, ParticleConfig& config) {
    const std::string_view name = e.Name();
    for (const RangeField& f : kRanges) {
      if (name != f.name) continue;
      if (onlyAttributes(e, {"value", "variance"})) {
        number(e, "value", true, (config.*f.member).value);
        number(e, "variance", false, (config.*f.member).variance);
      }
      return true;
    }
    for (const VectorField& f : kVectors) {
      if (name != f.name) continue;
      if (onlyAttributes(e, {"x", "y"})) {
        number(e, "x", true, (config.*f.member).x);
        number(e, "y", true, (config.*f.member).y);
      }
      return true;
    }
    for (const ColorField& f : kColors) {
      if (name != f.name) continue;
      // Binds left to right: first the colour range in the config, then its half. Whatever the
      // config held there is replaced before reading, so an omitted channel never keeps an earlier
      // value.
      Color4F& color = config.*f.member.*f.part;
      const bool variance = f.part == &ParticleColorRange::variance;
      // Colours need their three channels; alpha defaults to opaque, variances to none.
      color = variance ? Color4F{0, 0, 0, 0} : Color4F{};
      if (onlyAttributes(e, {"r", "g", "b", "a"})) {
        number(e, "r", !variance, color.r);
        number(e, "g", !variance, color.g);
        number(e, "b", !variance, color.b);
        number(e, "a", false, color.a);
      }
      return true;
    }
    return false;
  }

  // A reference, so the string given to the constructor must outlive the Reader.
  const std::string& name_;
  // Changed by fail() alone, and never back to true.
  bool ok_ = true;
};

}  // namespace

std::optional<ParticleConfig> ParticleFile::load(const std::string& file) {
  const std::optional<std::string> text = FileReader::shared().readText(file);
  if (!text) {
    logError(kTag, "%s: no such file", file.c_str());
    return std::nullopt;
  }
  return parse(*text, file);
}

std::optional<ParticleConfig> ParticleFile::parse(const std::string& text,
                                                  const std::string& name) {
  tinyxml2::XMLDocument document;
  if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
    logError(kTag, "%s:%d: %s", name.c_str(), document.ErrorLineNum(), document.ErrorStr());
    return std::nullopt;
  }
  Reader reader(name);
  const XMLElement* root = document.RootElement();
  // The null test comes first, since an absent root has no name to compare.
  if (!root || std::string_view(root->Name()) != "ParticleSystem") {
    reader.fail(root, "the root element must be <ParticleSystem>");
    return std::nullopt;
  }
  ParticleConfig config;
  reader.root(*root, config);
  // Catches what the reading steps leave open, such as non-finite speeds or colours, or a default
  // rate that overflowed to infinity because the life was tiny. A config already rejected is not
  // judged again.
  if (reader.ok() && !config.isUsable()) reader.fail(root, "the values make no usable system");
  if (!reader.ok()) return std::nullopt;
  return config;
}

}  // namespace engine
