/*
 * Registers native answers under the Java class names, method names and JNI signatures that the
 * game calls. Questions are answered at once, while the ad and quit requests return immediately
 * and get their result through a delayed callback.
 */
#include "DesktopJava.h"

#include <cstdio>

#include "BuildSettings.h"

namespace varnok {
namespace {

// About as long as the app's Java code takes to answer: long enough that an answer never lands
// within the frame that asked.
constexpr double kAnswerDelaySeconds = 0.3;

}  // namespace

std::unique_ptr<engine::DesktopJavaSide> makeDesktopJava(bool videoAvailable) {
  auto side = std::make_unique<engine::DesktopJavaSide>();
  // The handlers are kept inside the object they point to, and moving the unique_ptr leaves its
  // address unchanged, so the raw pointer stays good after the return.
  engine::DesktopJavaSide* answers = side.get();
  const bool defined =
      side->define(build::kJavaAdClass, "canPlayVideoAd", "()Z",
                   [videoAvailable](int) { return videoAvailable; }) &&
      side->define(build::kJavaAdClass, "playVideoAd", "()V",
                   [answers, videoAvailable](int) {
                     answers->answerLater(build::kJavaAdClass, "onPlayVideoResult", videoAvailable,
                                          kAnswerDelaySeconds);
                     // The signature is void, so this value carries no answer; the result comes
                     // through onPlayVideoResult.
                     return false;
                   }) &&
      side->define(build::kJavaActivityClass, "OpenAd", "(I)V",
                   [](int) {
                     std::printf("varnok: the offer page would open\n");
                     std::fflush(stdout);
                     return false;
                   }) &&
      side->define(build::kJavaActivityClass, "Quit", "(I)V", [answers](int) {
        answers->answerLater(build::kJavaActivityClass, "onQuitResult", true, kAnswerDelaySeconds);
        return false;
      });
  if (!defined) return nullptr;
  return side;
}

}  // namespace varnok
