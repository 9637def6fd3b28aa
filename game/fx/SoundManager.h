// fx: SoundManager, the one way the game plays music and sound effects: sound ids from
// "Config/SoundConfig.xml", the player's switches and volumes in the settings store, and the
// shortest interval between two plays of one effect.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

class SoundManager {
 public:
  // One "Sound" entry of the configuration.
  struct sSoundInfo {
    int id = 0;
    // Path of the sound file, found through the engine's file reader.
    std::string name;
    // 1 music, 2 effect; decides only how PreloadSound loads the file.
    int type = 0;
    // Seconds that must pass between two plays of this id.
    float delay = 0.0f;
  };

  static constexpr const char* kConfigPath = "Config/SoundConfig.xml";
  static constexpr const char* kMusicToggleKey = "MusicToggle";
  static constexpr const char* kEffectToggleKey = "SoundEffectToggle";
  static constexpr const char* kMusicVolumeKey = "MusicVolume";
  static constexpr const char* kEffectVolumeKey = "SoundEffectVolume";
  static constexpr float kDefaultMusicVolume = 0.6f;
  static constexpr float kDefaultEffectVolume = 1.0f;

  // The process-wide manager: no sounds, both switches on, the default volumes, no music.
  static SoundManager* GetInstance();
  // Test hook: replaces the manager by a fresh one. Pointers handed out before dangle.
  static void ResetForTest();

  // Reads the switches and volumes from the settings store (stored volumes clamped to 0..1), then
  // the configuration, replacing any sounds read before. An entry without a "name" names no file
  // and is skipped, so it never replaces an earlier entry of its id. False when the
  // configuration is missing or not XML; the settings are read all the same.
  bool Create();

  // Preloads a known id as music (type 1) or as an effect (type 2). False for other types,
  // unknown ids, and files the audio engine cannot load.
  bool PreloadSound(int id);

  // False for an id not in the table; otherwise PlayBackMusic(name, loop).
  bool PlayBackMusic(int id, bool loop);
  // Starts the file on the music channel at the music volume, paused at once while music is
  // switched off. The music already current is left as it is (playing or paused) and gives
  // true. False for an empty path, and for a file that cannot play, which leaves the channel
  // silent and no music current.
  bool PlayBackMusic(const std::string& path, bool loop);

  // Plays the id's file unless the id played less than its delay ago (a clock that went back
  // counts as enough time); the play counts towards the delay even while effects are off. 0 for
  // unknown ids, plays too soon, and whatever PlayEffect(path) refuses.
  unsigned int PlayEffect(int id);
  // Plays the file once at pitch 1, centred, at the effect volume; 0 while effects are off or
  // when the file cannot play.
  unsigned int PlayEffect(const std::string& path);

  // Stores the switch, then resumes (on) or pauses (off) the music; true.
  bool SwitchMusic(bool on);
  // Stores the switch; off also stops every playing effect; true.
  bool SwitchEffect(bool on);
  bool IsMusicOpen() const { return m_musicOn; }
  bool IsEffectOpen() const { return m_effectOn; }

  // Each clamps to 0..1, stores, and applies from now on (the music volume to the playing
  // music too). False for NaN, which changes nothing.
  bool SetMusicVolume(float volume);
  bool SetEffectVolume(float volume);
  float GetMusicVolume() const { return m_musicVolume; }
  float GetEffectVolume() const { return m_effectVolume; }

  // Pauses the music.
  void OnEnterBackground();
  // Resumes the music when it is switched on.
  void OnEnterForeground();

  // The entry that plays for an id (the last one of the file); null when absent. Owned by the
  // manager until the next Create().
  const sSoundInfo* GetSoundInfo(int id) const;
  // Every entry with a name, in file order, duplicates included.
  const std::vector<sSoundInfo>& GetSoundList() const { return m_soundList; }
  // The path of the music last started; empty when none is.
  const std::string& GetCurrentMusic() const { return m_currentMusic; }

 private:
  SoundManager() = default;

  static std::unique_ptr<SoundManager> s_pInstance;

  std::map<int, sSoundInfo> m_sounds;
  std::vector<sSoundInfo> m_soundList;
  // Wall-clock seconds of the last play of each id; ids never played are absent.
  std::map<int, double> m_lastPlayed;
  std::string m_currentMusic;
  bool m_musicOn = true;
  bool m_effectOn = true;
  float m_musicVolume = kDefaultMusicVolume;
  float m_effectVolume = kDefaultEffectVolume;
};
