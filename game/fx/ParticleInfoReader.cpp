/*
 * Turns one configuration element into a record of its kind. ReadParticleInfo takes the id and
 * type, ReadKind picks the reader that builds the record and fills the kind's own fields, and the
 * shared fields are then laid over the defaults the record was constructed with. A missing
 * required attribute, even in one nested part, gives up the whole record. NamedParticleIds works
 * on a finished record and lists the ids it refers to, which ParticleManager follows to find
 * effects that cannot be built.
 */
#include "fx/ParticleInfoReader.h"

#include <tinyxml2.h>

#include <cmath>
#include <string>

#include "app/Utils.h"

namespace {

using tinyxml2::XMLElement;

// Each reader leaves the field as it is when the attribute is absent or unusable.
void ReadFloat(const XMLElement& e, const char* name, float& field) {
  // The text can parse as NaN or infinity, so the value goes through a local and reaches the field
  // only once it is known to be finite.
  float value = 0.0f;
  if (e.QueryFloatAttribute(name, &value) == tinyxml2::XML_SUCCESS && std::isfinite(value)) {
    field = value;
  }
}

void ReadBool(const XMLElement& e, const char* name, bool& field) {
  e.QueryBoolAttribute(name, &field);
}

// "x,y": used only when it gives at least two numbers, both finite.
void ReadPair(const XMLElement& e, const char* name, engine::Vec2& field) {
  const char* text = e.Attribute(name);
  if (text == nullptr) return;
  const std::vector<float> values = Fun_Split_Float(text, ',');
  // Numbers after the second are ignored: "2,3,9" gives (2, 3), while "2" alone keeps the field's
  // value.
  if (values.size() < 2 || !std::isfinite(values[0]) || !std::isfinite(values[1])) return;
  field = {values[0], values[1]};
}

// False when the attribute is absent, which makes a required one skip its element.
bool ReadString(const XMLElement& e, const char* name, std::string& field) {
  const char* text = e.Attribute(name);
  if (text == nullptr) return false;
  field = text;
  return true;
}

std::unique_ptr<sParticleInfo> ReadFram(const XMLElement& e) {
  auto info = std::make_unique<sFramParticleInfo>();
  float rate = info->rate;
  ReadFloat(e, "rate", rate);
  // A negative rate leaves the default of 1/6 second; zero is accepted.
  if (rate >= 0.0f) info->rate = rate;
  const char* resType = e.Attribute("resType");
  info->resType = resType != nullptr && std::string(resType) == "plist" ? 1 : 0;
  // The read comes first in the test so that res is filled for both values of resType; its absence
  // is fatal only for a sheet, whose frame names need it.
  if (!ReadString(e, "res", info->res) && info->resType == 1) return nullptr;
  for (const XMLElement* f = e.FirstChildElement("Fram"); f != nullptr;
       f = f->NextSiblingElement("Fram")) {
    sFramParticleInfo::sFramInfo frame;
    // One frame without an image drops the whole animation instead of shortening it.
    if (!ReadString(*f, "res", frame.res)) return nullptr;
    ReadString(*f, "event", frame.event);
    if (!frame.event.empty()) info->hasEvents = true;
    info->frames.push_back(std::move(frame));
  }
  return info;
}

std::unique_ptr<sParticleInfo> ReadReal(const XMLElement& e) {
  auto info = std::make_unique<sRealParticleInfo>();
  if (!ReadString(e, "res", info->res)) return nullptr;
  const char* posType = e.Attribute("posType");
  const std::string type = posType != nullptr ? posType : "";
  info->posType = type == "relative" ? 1 : type == "grouped" ? 2 : 0;
  return info;
}

std::unique_ptr<sParticleInfo> ReadComplex(const XMLElement& e) {
  auto info = std::make_unique<sComplexParticleInfo>();
  for (const XMLElement* p = e.FirstChildElement(); p != nullptr; p = p->NextSiblingElement()) {
    sComplexParticleInfo::sInfo part;
    if (!ReadString(*p, "name", part.name)) return nullptr;
    ReadFloat(*p, "delay", part.delay);
    ReadPair(*p, "offset", part.offset);
    ReadPair(*p, "scale", part.scale);
    info->parts.push_back(std::move(part));
  }
  return info;
}

// Recursion as deep as the document nests, which the XML parser bounds.
std::unique_ptr<sActionParticleInfo::sActionInfo> ReadActionStep(
    const XMLElement& e, const sActionParticleInfo::sActionInfo* parent) {
  auto step = std::make_unique<sActionParticleInfo::sActionInfo>();
  step->name = e.Name();
  step->parent = parent;
  for (size_t i = 1; i <= sActionParticleInfo::kMaxParams; ++i) {
    const char* param = e.Attribute(("param" + std::to_string(i)).c_str());
    // The numbering must have no gap: with param1 and param3 given, only param1 is kept.
    if (param == nullptr) break;
    step->params.emplace_back(param);
  }
  for (const XMLElement* c = e.FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
    // The children's parent pointer stays valid after the return, because the step lives on the
    // heap and only its unique_ptr moves.
    step->children.push_back(ReadActionStep(*c, step.get()));
  }
  return step;
}

std::unique_ptr<sParticleInfo> ReadAction(const XMLElement& e) {
  auto info = std::make_unique<sActionParticleInfo>();
  if (!ReadString(e, "res", info->res)) return nullptr;
  // Only the first child element is read as the script, so several steps need an enclosing
  // Sequence; with no child the action stays null.
  if (const XMLElement* first = e.FirstChildElement())
    info->action = ReadActionStep(*first, nullptr);
  return info;
}

std::unique_ptr<sParticleInfo> ReadGeneral(const XMLElement& e) {
  auto info = std::make_unique<sGeneralParticleInfo>();
  for (const XMLElement* s = e.FirstChildElement(); s != nullptr; s = s->NextSiblingElement()) {
    sGeneralParticleInfo::sInfo source;
    if (!ReadString(*s, "name", source.name)) return nullptr;
    ReadFloat(*s, "rate", source.rate);
    ReadPair(*s, "scale", source.scale);
    info->sources.push_back(std::move(source));
  }
  return info;
}

std::unique_ptr<sParticleInfo> ReadKind(const XMLElement& e, const std::string& type) {
  if (type == "fram") return ReadFram(e);
  if (type == "real") return ReadReal(e);
  if (type == "complex") return ReadComplex(e);
  if (type == "action") return ReadAction(e);
  if (type == "general") return ReadGeneral(e);
  return nullptr;
}

}  // namespace

std::unique_ptr<sParticleInfo> ReadParticleInfo(const XMLElement& element) {
  std::string id;
  std::string type;
  if (!ReadString(element, "id", id) || !ReadString(element, "type", type)) return nullptr;
  std::unique_ptr<sParticleInfo> info = ReadKind(element, type);
  if (!info) return nullptr;
  info->id = std::move(id);
  info->type = std::move(type);
  // The constructor's defaults are already in place, so a "fram" element without loop or
  // deleteSelf keeps true for both, while the other kinds keep false.
  ReadFloat(element, "rotation", info->rotation);
  ReadBool(element, "loop", info->loop);
  ReadBool(element, "deleteSelf", info->deleteSelf);
  ReadPair(element, "scale", info->scale);
  ReadPair(element, "offset", info->offset);
  return info;
}

std::vector<std::string> NamedParticleIds(const sParticleInfo& info) {
  std::vector<std::string> ids;
  // Frame and particle-system records match none of the casts and give an empty list; an id named
  // twice is listed twice.
  if (const auto* action = dynamic_cast<const sActionParticleInfo*>(&info)) {
    ids.push_back(action->res);
  } else if (const auto* complex = dynamic_cast<const sComplexParticleInfo*>(&info)) {
    for (const auto& part : complex->parts) ids.push_back(part.name);
  } else if (const auto* general = dynamic_cast<const sGeneralParticleInfo*>(&info)) {
    for (const auto& source : general->sources) ids.push_back(source.name);
  }
  return ids;
}
