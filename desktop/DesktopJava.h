// desktop: the stand-in Java side the player installs: the app's ad manager and activity, with
// the answers their Java code sends back later from a thread of its own.
#pragma once

#include <memory>

#include "engine/bridge/DesktopJavaSide.h"

namespace varnok {

// The classes are the build's (build::kJavaAdClass, build::kJavaActivityClass). `videoAvailable`
// is what canPlayVideoAd answers and whether playVideoAd ends watched.
std::unique_ptr<engine::DesktopJavaSide> makeDesktopJava(bool videoAvailable);

}  // namespace varnok
