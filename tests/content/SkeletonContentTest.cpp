// The shipped skeletons: every configured enemy and unit kind loads its skeleton and atlas under
// its armature name, builds the armature, has every animation its states play, raises frame
// events only where the battle code acts on them and in time for them to count, and draws its
// weapons where the bullets start.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ContentTest.h"
#include "engine/armature/ArmatureFactory.h"
#include "support/OffscreenTest.h"

namespace {

using engine::Armature;
using engine::ArmatureFactory;
using engine::RefPtr;
using engine::Vec2;

// The game shows every skeleton at half its size.
constexpr float kShownScale = 0.5f;
constexpr float kTick = 1.0f / 240.0f;
// A counted play that has not completed by then never will.
constexpr float kLongestPlay = 5.0f;

const std::vector<std::string> kEnemyAnimations = {"idle",   "move",     "attack",
                                                   "freeze", "unFreeze", "die"};
const std::vector<std::string> kUnitAnimations = {"start", "idle", "attack", "reload", "die"};

// The folder of each unit type under Image/Unit/; the armature is "Unit" and the folder.
const std::map<int, std::string> kUnitFolders = {
    {1, "Gun1"},     {2, "Gun2"},      {3, "Sheild1"}, {4, "Sheild2"},
    {5, "Sniper1"},  {6, "Sniper2"},   {7, "Split1"},  {8, "Split2"},
    {9, "Gatling1"}, {10, "Gatling2"}, {11, "Fire1"},  {12, "Fire2"},
    {13, "Rocket1"}, {14, "Rocket2"},  {15, "Laser1"}, {16, "Laser2"}};
// Unit types whose "attack" the battle never plays: their effect strikes instead.
const std::set<int> kEffectTypes = {11, 12, 15, 16};
// Unit types that shoot only on the events "fire1" and "fire2".
const std::set<int> kTwoEventTypes = {1, 2, 9, 10};
// The enemy type that zaps instead of playing "attack".
constexpr int kZapType = 9;

// Where the shots of each shooting type leave, in the unit's own units, by event name (an empty
// name: whatever the event is called).
const std::map<int, std::map<std::string, std::vector<Vec2>>> kFirePoints = {
    {1, {{"fire1", {{53, 33}}}, {"fire2", {{37, 34}}}}},
    {2, {{"fire1", {{38, 42}, {67, 51}}}, {"fire2", {{38, 42}, {67, 51}}}}},
    {9, {{"fire1", {{37, 18}}}, {"fire2", {{37, 19}}}}},
    {10, {{"fire1", {{45, 20}}}, {"fire2", {{45, 23}}}}},
    {5, {{"", {{54, 24}}}}},
    {6, {{"", {{65, 30}}}}},
    {13, {{"", {{43, 45}}}}},
    {14, {{"", {{56, 51}}}}},
    {7, {{"", {{37, 23}}}}},
    {8, {{"", {{46, 27}, {44, 14}}}}}};

struct sKind {
  std::string folder;    // under Image/
  std::string armature;  // the name loaded and built
};

sKind EnemyKind(int type) {
  const std::string name = "Enemy" + std::to_string(type);
  return {"Image/Enemy/" + name, name};
}

sKind UnitKind(int type) {
  const auto folder = kUnitFolders.find(type);
  if (folder == kUnitFolders.end()) return {};
  return {"Image/Unit/" + folder->second, "Unit" + folder->second};
}

struct sHeard {
  std::string bone;
  std::string name;
  float seconds = 0;  // since the play began, at the animation's own pace
};

// One counted play of an animation at a speed: the events it raised and when it completed
// (negative when it did not within kLongestPlay).
struct sPlay {
  std::vector<sHeard> events;
  float completed = -1;
};

sPlay PlayOnce(Armature& armature, const std::string& animation, float speed) {
  sPlay play;
  float seconds = 0;
  const Armature::ListenerId events = armature.addFrameEventListener(
      [&](Armature&, const std::string& bone, const std::string& name) {
        play.events.push_back({bone, name, seconds});
      });
  const Armature::ListenerId done = armature.addCompleteListener(
      [&](Armature&, const std::string&) { play.completed = seconds; });
  armature.setSpeedScale(speed);
  if (armature.play(animation, 1)) {
    while (play.completed < 0 && seconds < kLongestPlay) {
      seconds += kTick;
      armature.update(kTick);
    }
  }
  armature.removeListener(events);
  armature.removeListener(done);
  return play;
}

class SkeletonContent : public content::ContentTestOf<engine::testing::OffscreenTest> {
 protected:
  void SetUp() override {
    ContentTestOf::SetUp();
    ArmatureFactory::shared().removeAllData();
  }
  void TearDown() override {
    ArmatureFactory::shared().removeAllData();
    ContentTestOf::TearDown();
  }

  // Loads the kind's two files under its armature name and builds it; null with a failure
  // when either step fails.
  static RefPtr<Armature> Build(const sKind& kind) {
    const bool loaded = ArmatureFactory::shared().loadData(
        kind.armature, kind.folder + "/skeleton.xml", kind.folder + "/texture.xml");
    EXPECT_TRUE(loaded) << kind.folder;
    if (!loaded) return nullptr;
    RefPtr<Armature> armature = ArmatureFactory::shared().build(kind.armature, kind.armature);
    EXPECT_TRUE(armature) << kind.armature << " is not in " << kind.folder;
    return armature;
  }

  // Every animation is there; those played once complete; only "attack" raises events.
  static void ExpectAnimations(Armature& armature, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      SCOPED_TRACE(armature.armatureName() + " \"" + name + "\"");
      ASSERT_TRUE(armature.hasAnimation(name));
      const sPlay play = PlayOnce(armature, name, 1.0f);
      EXPECT_GT(play.completed, 0.0f) << "a single play does not complete";
      if (name != "attack") {
        EXPECT_TRUE(play.events.empty()) << "raises \"" << play.events.front().name << "\"";
      }
    }
  }

  static std::vector<int> TypesOf(const char* file, bool units) {
    std::set<int> types;
    for (int id : content::RecordIds(file)) {
      if (units) {
        if (const sUnitInfo* unit = Data().GetUnitInfo(id)) types.insert(unit->type);
      } else if (const sEnemyInfo* enemy = Data().GetEnemyInfo(id)) {
        types.insert(enemy->type);
      }
    }
    return {types.begin(), types.end()};
  }
};

TEST_F(SkeletonContent, EveryEnemyKindBuildsWithItsAnimations) {
  const std::vector<int> types = TypesOf("Config/EnemyConfig.xml", false);
  EXPECT_EQ(types.size(), 9u);
  for (int type : types) {
    RefPtr<Armature> armature = Build(EnemyKind(type));
    if (armature) ExpectAnimations(*armature, kEnemyAnimations);
  }
}

// Every enemy strikes on a bone's frame event, before its next attack could cut the animation
// short; the zapping kind strikes without one.
TEST_F(SkeletonContent, EveryEnemyAttackStrikesOnABoneEventInTime) {
  for (int id : content::RecordIds("Config/EnemyConfig.xml")) {
    const sEnemyInfo* enemy = Data().GetEnemyInfo(id);
    ASSERT_NE(enemy, nullptr);
    SCOPED_TRACE("enemy " + std::to_string(id));
    RefPtr<Armature> armature = Build(EnemyKind(enemy->type));
    if (!armature) continue;
    const sPlay play = PlayOnce(*armature, "attack", enemy->attackRate);
    ASSERT_GT(play.completed, 0.0f);
    EXPECT_LE(play.completed, enemy->attackTime) << "cut short by the next attack";
    if (enemy->type == kZapType) continue;
    ASSERT_FALSE(play.events.empty()) << "an attack that never strikes";
    for (const sHeard& heard : play.events) EXPECT_FALSE(heard.bone.empty()) << heard.name;
  }
}

TEST_F(SkeletonContent, EveryUnitKindBuildsWithItsAnimations) {
  const std::vector<int> types = TypesOf("Config/UnitConfig.xml", true);
  EXPECT_EQ(types.size(), kUnitFolders.size());
  for (int type : types) {
    RefPtr<Armature> armature = Build(UnitKind(type));
    if (armature) ExpectAnimations(*armature, kUnitAnimations);
  }
}

// The shooting and striking kinds act on the events of "attack": each kind raises the events it
// acts on, all of them before the next attack restarts the animation.
TEST_F(SkeletonContent, EveryUnitAttackRaisesItsEventsInTime) {
  for (int id : content::RecordIds("Config/UnitConfig.xml")) {
    const sUnitInfo* unit = Data().GetUnitInfo(id);
    ASSERT_NE(unit, nullptr);
    if (kEffectTypes.count(unit->type) != 0) continue;
    SCOPED_TRACE("unit " + std::to_string(id));
    RefPtr<Armature> armature = Build(UnitKind(unit->type));
    if (!armature) continue;
    const sPlay play = PlayOnce(*armature, "attack", unit->attackRate);
    ASSERT_GT(play.completed, 0.0f);
    EXPECT_LE(play.completed, unit->attackTime) << "cut short by the next attack";
    std::multiset<std::string> names;
    for (const sHeard& heard : play.events) names.insert(heard.name);
    if (kTwoEventTypes.count(unit->type) != 0) {
      EXPECT_EQ(names, (std::multiset<std::string>{"fire1", "fire2"}));
    } else {
      EXPECT_EQ(names.size(), 1u) << "one shot or strike per attack";
    }
  }
}

// Hides the bones named "flash..." and everything on them: the muzzle flashes.
void HideFlashes(engine::Node& node) {
  for (const RefPtr<engine::Node>& child : node.children()) {
    if (child->name().rfind("flash", 0) == 0) child->setVisible(false);
    HideFlashes(*child);
  }
}

// At each event of "attack", drawn as the battle shows it without its muzzle flashes, the weapon
// reaches every point the kind's shots leave from: there is ink just behind the point.
TEST_F(SkeletonContent, ShotsLeaveFromTheDrawnMuzzles) {
  const Vec2 feet{200, 100};
  for (const auto& [type, points] : kFirePoints) {
    SCOPED_TRACE("unit type " + std::to_string(type));
    RefPtr<Armature> armature = Build(UnitKind(type));
    if (!armature) continue;
    armature->setScale(kShownScale);
    armature->setPosition(feet);
    HideFlashes(*armature);
    scene_->addChild(armature);
    std::vector<std::string> heard;
    armature->addFrameEventListener(
        [&](Armature&, const std::string&, const std::string& name) { heard.push_back(name); });
    armature->play("attack", 1);
    int checked = 0;
    for (int frame = 0; frame < 240 && armature->isPlaying(); ++frame) {
      heard.clear();
      draw();  // the frame's update raises the events, then the pose is drawn
      for (const std::string& name : heard) {
        const auto named = points.find(name);
        const auto& at = named != points.end() ? named->second : points.at("");
        for (const Vec2& point : at) {
          const engine::Rect behind{{feet.x + point.x - 3, feet.y + point.y - 1.5f}, {1.5f, 3}};
          EXPECT_GT(drawnAround(behind).inside, 0)
              << "nothing drawn at (" << point.x << ", " << point.y << ") on \"" << name << "\"";
          ++checked;
        }
      }
    }
    EXPECT_GT(checked, 0) << "no event heard";
    scene_->removeAllChildren();
  }
}

// The zapping enemy's signal leaves from the tip of its antenna.
TEST_F(SkeletonContent, TheZapLeavesFromTheAntenna) {
  const Vec2 feet{400, 100};
  const Vec2 antenna{-18, 90};
  RefPtr<Armature> armature = Build(EnemyKind(kZapType));
  ASSERT_TRUE(armature);
  armature->setScale(kShownScale);
  armature->setPosition(feet);
  scene_->addChild(armature);
  armature->play("idle", 1000);
  draw();
  const engine::Rect near{{feet.x + antenna.x - 3, feet.y + antenna.y - 3}, {6, 6}};
  EXPECT_GT(drawnAround(near).inside, 0);
}

}  // namespace
