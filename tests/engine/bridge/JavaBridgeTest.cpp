/*
 * JavaBridge::shared() is one bridge for the whole process, replaced through setShared(), and
 * calls on it go to whichever bridge was set last. The calls check their signature before looking
 * for a method, so a wrong shape is refused even where a method of that signature exists.
 */
#include "engine/bridge/JavaBridge.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/bridge/DesktopJavaSide.h"

namespace engine {
namespace {

constexpr const char* kActivity = "org/example/Activity";

TEST(JavaBridge, SharedIsAnEmptyStandInUntilABridgeIsSet) {
  // Clears whatever an earlier test may have set.
  JavaBridge::setShared(nullptr);
  EXPECT_EQ(JavaBridge::shared().callStaticVoid(kActivity, "OpenAd", "()V"),
            JavaCallResult::ClassNotFound);

  auto side = std::make_unique<DesktopJavaSide>();
  ASSERT_TRUE(side->define(kActivity, "OpenAd", "()V", [](int) { return false; }));
  // Ownership moves to the shared slot, so side is null from here on.
  JavaBridge::setShared(std::move(side));
  EXPECT_EQ(JavaBridge::shared().callStaticVoid(kActivity, "OpenAd", "()V"), JavaCallResult::Ok);

  // Null brings back the empty bridge, which also leaves the shared state clean for later tests.
  JavaBridge::setShared(nullptr);
  EXPECT_EQ(JavaBridge::shared().callStaticVoid(kActivity, "OpenAd", "()V"),
            JavaCallResult::ClassNotFound);
}

TEST(JavaBridge, EachCallTakesOnlyItsOwnSignature) {
  DesktopJavaSide side;
  // One name is defined under each supported signature, so a refusal cannot come from a missing
  // method.
  for (const char* signature : {"()Z", "()V", "(I)V"}) {
    ASSERT_TRUE(side.define(kActivity, "any", signature, [](int) { return true; }));
  }
  bool answer = false;
  // The calls run while the array is being filled. The last two have a proper shape but pass null
  // for the answer or the handler, which gives Failed.
  const struct {
    JavaCallResult result;
    JavaCallResult expected;
  } cases[] = {
      {side.callStaticBool(kActivity, "any", "()V", &answer), JavaCallResult::BadSignature},
      {side.callStaticBool(kActivity, "any", "()I", &answer), JavaCallResult::BadSignature},
      {side.callStaticVoid(kActivity, "any", "()Z"), JavaCallResult::BadSignature},
      {side.callStaticVoid(kActivity, "any", "(I)V"), JavaCallResult::BadSignature},
      {side.callStaticVoidInt(kActivity, "any", "()V", 1), JavaCallResult::BadSignature},
      {side.callStaticVoidInt(kActivity, "any", "(J)V", 1), JavaCallResult::BadSignature},
      {side.callStaticBool(kActivity, "any", "()Z", nullptr), JavaCallResult::Failed},
      {side.registerNativeVoidInt(kActivity, "onQuitResult", nullptr), JavaCallResult::Failed},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].result, cases[i].expected) << "case " << i;
  }
  EXPECT_TRUE(side.calls().empty()) << "no rejected call reaches a method";
}

}  // namespace
}  // namespace engine
