/*
 * Feeds XML text built in memory to ParticleFile::parse and checks the optional it returns: a
 * filled ParticleConfig for usable text, nothing for the rest. The accepted cases pin down what an
 * absent attribute turns into and that an oversized capacity is lowered instead of refused. The
 * refused cases sit in one table, run by a single loop. The second argument of parse is just a
 * label here, so no test needs a file on disk.
 */
#include "engine/particle/ParticleFile.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Pastes both strings in as they are, with no escaping, so callers pass finished attributes and
// elements. The root is always closed, which is why the cases about a broken or different root
// spell out their whole text.
std::string wrap(const std::string& rootAttributes, const std::string& children) {
  return "<ParticleSystem " + rootAttributes + ">" + children + "</ParticleSystem>";
}

TEST(ParticleFile, TheSmallestFileTakesTheDefaults) {
  const std::optional<ParticleConfig> config =
      ParticleFile::parse(wrap(R"(totalParticles="50")", R"(<Life value="2"/>)"), "smallest");
  ASSERT_TRUE(config);
  EXPECT_EQ(config->totalParticles, 50);
  // The rate follows from capacity and life: 50 particles living 2 s each need 50 / 2 = 25 births
  // a second to replace those that die.
  EXPECT_FLOAT_EQ(config->emissionRate, 25) << "absent: keeps the system full";
  // A negative duration means emission without end, so only the sign is checked.
  EXPECT_LT(config->duration, 0);
  EXPECT_EQ(config->positionType, ParticlePositionType::Free);
  EXPECT_TRUE(config->texture.empty());
  EXPECT_EQ(config->blend, BlendMode::Alpha);
  EXPECT_EQ(config->startColor.value.toBytes(), (Color4B{255, 255, 255, 255}));
}

TEST(ParticleFile, ReadsEveryField) {
  const std::string text =
      wrap(R"(totalParticles="40" emissionRate="80" duration="0.25" positionType="grouped" )"
           R"(texture="fx/dot.png" blend="additive")",
           R"(<Life value="0.6" variance="0.1"/><Speed value="120" variance="30"/>)"
           R"(<Angle value="90" variance="45"/><Gravity x="1" y="-300"/>)"
           R"(<StartSize value="12" variance="4"/><EndSize value="2"/>)"
           R"(<StartSpin value="5"/><EndSpin value="270" variance="90"/>)"
           R"(<StartColor r="1" g="0.5" b="0.25"/><StartColorVariance g="0.1"/>)"
           R"(<EndColor r="0" g="0.5" b="1" a="0"/><EndColorVariance a="0.2"/>)"
           R"(<PositionVariance x="6" y="2"/>)");
  const std::optional<ParticleConfig> c = ParticleFile::parse(text, "every field");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->totalParticles, 40);
  EXPECT_FLOAT_EQ(c->emissionRate, 80);
  EXPECT_FLOAT_EQ(c->duration, 0.25f);
  EXPECT_EQ(c->positionType, ParticlePositionType::Grouped);
  EXPECT_EQ(c->texture, "fx/dot.png");
  EXPECT_EQ(c->blend, BlendMode::Additive);
  EXPECT_FLOAT_EQ(c->life.variance, 0.1f);
  EXPECT_FLOAT_EQ(c->speed.value, 120);
  EXPECT_FLOAT_EQ(c->angle.variance, 45);
  EXPECT_EQ(c->gravity, Vec2(1, -300));
  EXPECT_FLOAT_EQ(c->startSize.variance, 4);
  EXPECT_FLOAT_EQ(c->endSize.value, 2);
  // EndSize was written without a variance, which must read as 0 and not pick up the 4 of
  // StartSize.
  EXPECT_FLOAT_EQ(c->endSize.variance, 0);
  EXPECT_FLOAT_EQ(c->startSpin.value, 5);
  EXPECT_FLOAT_EQ(c->endSpin.variance, 90);
  EXPECT_FLOAT_EQ(c->startColor.value.b, 0.25f);
  // A colour may leave out its alpha and is then opaque, whereas a channel left out of a colour
  // variance counts as 0, as with r below.
  EXPECT_FLOAT_EQ(c->startColor.value.a, 1);
  EXPECT_FLOAT_EQ(c->startColor.variance.g, 0.1f);
  EXPECT_FLOAT_EQ(c->startColor.variance.r, 0);
  // An alpha written as 0 has to survive and not be taken for an absent one, which would give 1.
  EXPECT_FLOAT_EQ(c->endColor.value.a, 0);
  EXPECT_FLOAT_EQ(c->endColor.variance.a, 0.2f);
  EXPECT_EQ(c->positionVariance, Vec2(6, 2));
}

TEST(ParticleFile, CutsTheCapacityDownToTheLimit) {
  // The rate is written out so that it doesn't have to be derived from the capacity being cut.
  const std::optional<ParticleConfig> config = ParticleFile::parse(
      wrap(R"(totalParticles="50000" emissionRate="10")", R"(<Life value="1"/>)"), "huge");
  ASSERT_TRUE(config);
  EXPECT_EQ(config->totalParticles, ParticleConfig::kMaxParticles);
}

// From "no capacity" on, each case departs in one respect from a root with totalParticles="1" and
// a Life of 1, which would be accepted, so the refusal can be put down to that departure. Numbers
// must be used up to their last character ("10x" fails), and "inf" and "nan" are refused although
// common float parsers accept them.
TEST(ParticleFile, RefusesBadInput) {
  const std::string life = R"(<Life value="1"/>)";
  const struct Case {
    const char* what;
    // Owns its text, because wrap() returns a temporary that a const char* would outlive.
    std::string text;
  } cases[] = {
      {"empty text", ""},
      {"not XML", "particles, please"},
      {"unclosed root", R"(<ParticleSystem totalParticles="1"><Life value="1"/>)"},
      {"another root", R"(<Particles totalParticles="1"><Life value="1"/></Particles>)"},
      {"no capacity", wrap("", life)},
      {"capacity in words", wrap(R"(totalParticles="ten")", life)},
      {"capacity with a tail", wrap(R"(totalParticles="10x")", life)},
      {"fractional capacity", wrap(R"(totalParticles="2.5")", life)},
      {"no room", wrap(R"(totalParticles="0")", life)},
      {"negative rate", wrap(R"(totalParticles="1" emissionRate="-3")", life)},
      {"endless rate", wrap(R"(totalParticles="1" emissionRate="inf")", life)},
      {"unknown position type", wrap(R"(totalParticles="1" positionType="sticky")", life)},
      {"unknown blend mode", wrap(R"(totalParticles="1" blend="screen")", life)},
      {"unknown root attribute", wrap(R"(totalParticles="1" colour="red")", life)},
      {"no life", wrap(R"(totalParticles="1")", "")},
      {"zero life", wrap(R"(totalParticles="1")", R"(<Life value="0"/>)")},
      {"life without a value", wrap(R"(totalParticles="1")", R"(<Life variance="1"/>)")},
      {"life not a number", wrap(R"(totalParticles="1")", R"(<Life value="nan"/>)")},
      {"unknown element", wrap(R"(totalParticles="1")", life + R"(<Wind x="1" y="0"/>)")},
      {"element twice", wrap(R"(totalParticles="1")", life + life)},
      {"nested element", wrap(R"(totalParticles="1")", R"(<Life value="1"><Life/></Life>)")},
      {"misspelt attribute",
       wrap(R"(totalParticles="1")", life + R"(<Speed value="1" varience="2"/>)")},
      {"vector missing y", wrap(R"(totalParticles="1")", life + R"(<Gravity x="0"/>)")},
      {"colour missing blue", wrap(R"(totalParticles="1")", life + R"(<EndColor r="1" g="1"/>)")},
      {"colour channel in words",
       wrap(R"(totalParticles="1")", life + R"(<StartColorVariance a="some"/>)")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // EXPECT instead of ASSERT lets the remaining cases run after one fails; the trace above names
    // the case in the failure message.
    EXPECT_FALSE(ParticleFile::parse(c.text, c.what));
  }
}

}  // namespace
}  // namespace engine
