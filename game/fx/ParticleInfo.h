// fx: the records of "Config/ParticleConfig.xml", one per effect, filled by ParticleManager and
// never changed after loading. A field whose attribute is absent or unusable keeps its default.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"

// The part every kind shares. The kind records derive from it; `type` names the kind.
struct sParticleInfo {
  virtual ~sParticleInfo() = default;

  std::string id;
  // "fram", "real", "complex", "action" or "general".
  std::string type;
  float rotation = 0.0f;  // degrees
  engine::Vec2 scale{1.0f, 1.0f};
  engine::Vec2 offset;
  bool loop = false;
  bool deleteSelf = false;
};

// A frame animation.
struct sFramParticleInfo : sParticleInfo {
  struct sFramInfo {
    // An image file, or a frame name inside the sheet.
    std::string res;
    // Reported through the event callback when this frame is shown; empty: nothing.
    std::string event;
  };

  // Frame animations loop and remove themselves unless the file says otherwise.
  sFramParticleInfo() {
    loop = true;
    deleteSelf = true;
  }

  float rate = 1.0f / 6.0f;  // seconds each frame is shown; a negative one in the file is ignored
  // 1: the frames come from the sprite sheet `res`; 0: each frame is an image file.
  int resType = 0;
  std::string res;
  bool hasEvents = false;
  std::vector<sFramInfo> frames;
};

// An engine particle system.
struct sRealParticleInfo : sParticleInfo {
  std::string res;  // the particle-system file
  // 0 free, 1 relative, 2 grouped.
  int posType = 0;
};

// Other effects created one by one after their delays.
struct sComplexParticleInfo : sParticleInfo {
  struct sInfo {
    float delay = 0.0f;  // seconds after start
    std::string name;    // id of the effect to create
    engine::Vec2 offset;
    engine::Vec2 scale{1.0f, 1.0f};
  };

  std::vector<sInfo> parts;
};

// Another effect moved by a scripted action.
struct sActionParticleInfo : sParticleInfo {
  // One element of the action script: "Sequence" of its children, or "MoveTo" with the
  // params duration, x, y. Other names make no action.
  struct sActionInfo {
    std::string name;
    const sActionInfo* parent = nullptr;  // the enclosing step, non-owning; null at the top
    std::vector<std::unique_ptr<sActionInfo>> children;
    std::vector<std::string> params;  // "param1", "param2", ... up to the first one missing
  };

  static constexpr size_t kMaxParams = 100;

  std::string res;  // id of the effect that the action moves
  std::unique_ptr<sActionInfo> action;
};

// An emitter that keeps spawning other effects, each left where it was spawned.
struct sGeneralParticleInfo : sParticleInfo {
  struct sInfo {
    float rate = 0.1f;  // seconds between two spawns; at most one spawn a frame
    std::string name;   // id of the effect to spawn
    engine::Vec2 scale{1.0f, 1.0f};
  };

  std::vector<sInfo> sources;
};
