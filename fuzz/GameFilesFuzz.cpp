// Fuzz entries for the game's start-up files and the remote configuration answer.
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "FuzzTargets.h"
#include "app/LogoScene.h"
#include "bridge/HttpManager.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/core/Core.h"
#include "engine/io/FileReader.h"
#include "engine/io/HttpClient.h"
#include "engine/io/SettingsStore.h"
#include "fx/SoundManager.h"
#include "ui/UIManager.h"

namespace {

// An empty store and a fresh silent audio engine: no value, music or recorded request of an
// earlier input reaches this one.
void UseFreshState() {
  EmptySettingsStore();
  engine::AudioEngine::setShared(std::make_unique<engine::NullAudioEngine>());
}

// Passes on a copy of the input, so the overlay does not depend on the fuzzer's buffer.
void HoldFile(const char* path, const uint8_t* data, size_t size) {
  engine::FileReader::shared().setOverlayFile(path, std::vector<uint8_t>(data, data + size));
}

}  // namespace

int FuzzSoundTable(const uint8_t* data, size_t size) {
  UseFreshState();
  HoldFile(SoundManager::kConfigPath, data, size);
  SoundManager::ResetForTest();
  SoundManager* sounds = SoundManager::GetInstance();
  const bool created = sounds->Create();
  if (size == 0) FUZZ_CHECK(!created);
  // Whatever the table holds, asking for its sounds reports and never breaks.
  for (int id = -1; id < 4; ++id) {
    sounds->PreloadSound(id);
    sounds->PlayEffect(id);
    sounds->PlayBackMusic(id, false);
  }
  SoundManager::ResetForTest();
  engine::FileReader::shared().clearOverlay();
  return 0;
}

int FuzzResourceList(const uint8_t* data, size_t size) {
  UseFreshState();
  engine::Core::reset();
  HoldFile(LogoScene::s_szResList, data, size);
  {
    const engine::RefPtr<LogoScene> logo = LogoScene::create();
    FUZZ_CHECK(logo);
    for (const std::string& image : logo->GetImages()) FUZZ_CHECK(!image.empty());
    for (int id : logo->GetSounds()) FUZZ_CHECK(id > 0);
    UIManager::GetInstance()->SetCanvas(nullptr);
  }
  engine::Core::reset();
  engine::FileReader::shared().clearOverlay();
  return 0;
}

int FuzzRemoteAnswer(const uint8_t* data, size_t size) {
  UseFreshState();
  engine::HttpResponse response;
  response.succeeded = true;
  response.statusCode = 200;
  response.body.assign(reinterpret_cast<const char*>(data), size);

  const std::vector<std::string> flags = HttpManager::ParseFlags(response.body);
  for (const std::string& flag : flags) {
    FUZZ_CHECK(!flag.empty());
    FUZZ_CHECK(std::all_of(flag.begin(), flag.end(), [](char c) {
      return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.';
    }));
    FUZZ_CHECK(std::count(flag.begin(), flag.end(), '.') <= 1);
  }
  if (size > HttpManager::s_nMaxAnswerBytes) FUZZ_CHECK(flags.empty());

  engine::Core::reset();
  HttpManager::ResetForTest();
  HttpManager* manager = HttpManager::GetInstance();
  FUZZ_CHECK(manager->OnResponse(response) == !flags.empty());
  for (std::size_t i = 0; i < flags.size(); ++i) {
    FUZZ_CHECK(manager->GetStringFlag(static_cast<int>(i)) == flags[i]);
  }
  // Only a stored answer's own stop switch ends the game.
  FUZZ_CHECK(engine::Core::instance().hasEnded() == (!flags.empty() && flags[0] == "1"));
  engine::Core::reset();
  return 0;
}
