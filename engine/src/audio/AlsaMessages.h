// audio: ALSA's own messages. The library prints them straight to stderr while SDL probes for a
// device; on a machine without a sound card that is a screenful for an expected outcome.
#pragma once

namespace engine {

// From now on ALSA's messages become debug lines of the audio tag. Safe to call again.
void routeAlsaMessagesToLog();

}  // namespace engine
