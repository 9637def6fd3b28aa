// The phone host's side of the library: what the activity's native methods drive. The activity
// starts the engine once, steps its frames and hands on touches, the back key and the
// activity's pause and resume; all of it on the one thread that runs the frames.
#pragma once

#include <string>

namespace engine {
class Application;
}  // namespace engine

namespace varnok::host {

// Sets up the engine without a window or sound (frames drawn nowhere, the frame the size of the
// design area), the game's data files under `assets`, the settings store in `dataDir`, then
// calls the initialisation hook and launches the application. False when the library was
// started already, a directory is empty, or the application did not launch.
bool Start(const std::string& assets, const std::string& dataDir);
// Before Start(): the remote configuration is asked of 127.0.0.1:`port` instead of the build's
// server (VarnokSetConfigPort). False, changing nothing, once started or for a port outside 1 to
// 65535.
bool SetConfigPort(int port);
// Runs `frames` frames of the fixed step. False when the library has not started, `frames` is
// negative, or the application has ended (then no frame runs).
bool Step(int frames);
// A finger at frame pixel (x, y), y down from the top-left; `phase` is 0 down, 1 moved, 2 up,
// 3 cancelled. Ignored before start and for any other phase.
void Touch(int phase, float x, float y);
// The back key pressed and released.
void Back();
void Pause();
void Resume();

}  // namespace varnok::host
