/*
 * Plays music and effects through the shared audio engine under the player's switches and volumes.
 * Create loads the saved settings and the sound table; the id versions of the play methods look up
 * a path there and pass it to the path versions. Music is one channel tracked by m_currentMusic,
 * and while it is switched off a new track is started and held paused, so switching on only has to
 * resume it. Effects are instead refused while off, and take their volume when they start.
 */
#include "fx/SoundManager.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

#include "app/ConfigXml.h"
#include "app/Utils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/SettingsStore.h"

std::unique_ptr<SoundManager> SoundManager::s_pInstance;

namespace {

engine::AudioEngine& Audio() {
  return engine::AudioEngine::shared();
}

engine::SettingsStore& Settings() {
  return engine::SettingsStore::shared();
}

// A stored level outside 0..1 (written by another build or tool) is pulled back into range.
float ReadLevel(const char* key, float def) {
  const float level = Settings().getFloat(key, def);
  // NaN is tested first because clamp would let it through. A stored 1.4 is used as 1, and the
  // store itself is not corrected here.
  return std::isnan(level) ? def : std::clamp(level, 0.0f, 1.0f);
}

}  // namespace

SoundManager* SoundManager::GetInstance() {
  if (!s_pInstance) s_pInstance.reset(new SoundManager);
  return s_pInstance.get();
}

void SoundManager::ResetForTest() {
  s_pInstance.reset();
}

bool SoundManager::Create() {
  m_musicOn = Settings().getBool(kMusicToggleKey, true);
  m_effectOn = Settings().getBool(kEffectToggleKey, true);
  m_musicVolume = ReadLevel(kMusicVolumeKey, kDefaultMusicVolume);
  m_effectVolume = ReadLevel(kEffectVolumeKey, kDefaultEffectVolume);

  // Emptied before the load, so a failed one leaves no sounds instead of the old ones.
  m_sounds.clear();
  m_soundList.clear();
  tinyxml2::XMLDocument document;
  if (!LoadConfigXml(kConfigPath, document)) return false;
  const tinyxml2::XMLElement* root = document.RootElement();
  for (const tinyxml2::XMLElement* e = root->FirstChildElement("Sound"); e != nullptr;
       e = e->NextSiblingElement("Sound")) {
    const char* name = e->Attribute("name");
    if (name == nullptr || *name == '\0') continue;
    sSoundInfo info;
    info.name = name;
    // A failed query leaves the field's default, so entries without an id all share id 0.
    e->QueryIntAttribute("id", &info.id);
    e->QueryIntAttribute("type", &info.type);
    e->QueryFloatAttribute("delay", &info.delay);
    // A later entry replaces an earlier one of the same id in the map, while the list keeps both.
    m_sounds[info.id] = info;
    m_soundList.push_back(info);
  }
  return true;
}

bool SoundManager::PreloadSound(int id) {
  const sSoundInfo* info = GetSoundInfo(id);
  if (info == nullptr) return false;
  if (info->type == 1) return Audio().preloadMusic(info->name);
  if (info->type == 2) return Audio().preloadEffect(info->name);
  return false;
}

bool SoundManager::PlayBackMusic(int id, bool loop) {
  const sSoundInfo* info = GetSoundInfo(id);
  return info != nullptr && PlayBackMusic(info->name, loop);
}

bool SoundManager::PlayBackMusic(const std::string& path, bool loop) {
  if (path.empty()) return false;
  if (path == m_currentMusic) return true;
  if (!Audio().playMusic(path, loop)) {
    // The engine has silenced the channel: nothing is current, so a later call tries again.
    m_currentMusic.clear();
    return false;
  }
  Audio().setMusicVolume(m_musicVolume);
  if (!m_musicOn) Audio().pauseMusic();
  m_currentMusic = path;
  return true;
}

unsigned int SoundManager::PlayEffect(int id) {
  const sSoundInfo* info = GetSoundInfo(id);
  if (info == nullptr) return engine::kNoEffect;
  // With a delay of 0.5 and the last play at 10.0, a call at 10.3 is refused and one at 10.5 goes
  // through.
  const double now = GetCurrentTimeMS();
  const auto last = m_lastPlayed.find(id);
  // A clock set back would otherwise silence the id until it caught up again.
  if (last != m_lastPlayed.end() && now >= last->second && info->delay > now - last->second) {
    return engine::kNoEffect;
  }
  // Refused calls return before this point, so repeating them does not extend the wait.
  m_lastPlayed[id] = now;
  return PlayEffect(info->name);
}

unsigned int SoundManager::PlayEffect(const std::string& path) {
  if (!m_effectOn) return engine::kNoEffect;
  return Audio().playEffect(path, 1.0f, 0.0f, m_effectVolume);
}

bool SoundManager::SwitchMusic(bool on) {
  m_musicOn = on;
  Settings().setBool(kMusicToggleKey, on);
  if (on) {
    Audio().resumeMusic();
  } else {
    Audio().pauseMusic();
  }
  return true;
}

bool SoundManager::SwitchEffect(bool on) {
  m_effectOn = on;
  Settings().setBool(kEffectToggleKey, on);
  if (!on) Audio().stopAllEffects();
  return true;
}

bool SoundManager::SetMusicVolume(float volume) {
  if (std::isnan(volume)) return false;
  m_musicVolume = std::clamp(volume, 0.0f, 1.0f);
  Settings().setFloat(kMusicVolumeKey, m_musicVolume);
  Audio().setMusicVolume(m_musicVolume);
  return true;
}

bool SoundManager::SetEffectVolume(float volume) {
  if (std::isnan(volume)) return false;
  // Handed to the engine with each later play; effects already sounding are not touched here.
  m_effectVolume = std::clamp(volume, 0.0f, 1.0f);
  Settings().setFloat(kEffectVolumeKey, m_effectVolume);
  return true;
}

void SoundManager::OnEnterBackground() {
  Audio().pauseMusic();
}

void SoundManager::OnEnterForeground() {
  // The test keeps music that the player switched off from starting when the game returns.
  if (m_musicOn) Audio().resumeMusic();
}

const SoundManager::sSoundInfo* SoundManager::GetSoundInfo(int id) const {
  const auto it = m_sounds.find(id);
  return it == m_sounds.end() ? nullptr : &it->second;
}
