#pragma once
#include <functional>
#include <set>

#include "engine/run/FrameInput.h"

union SDL_Event;

namespace engine {

class Window;

// Turns SDL events into the frame's input record. Pointer positions are in
// drawable pixels with the origin at the bottom left; a touch acts as the pointer.
class SdlInput {
public:
    // Every event is also shown to `listener` (the debug console) first; when it
    // returns true the event is taken and the game does not see it.
    void SetListener(std::function<bool(const SDL_Event&)> l) { listener = std::move(l); }
    // Reads all pending events into `frame` (dt is left as it is). False once the window was closed.
    bool Poll(const Window& window, FrameInput& frame);

private:
    std::function<bool(const SDL_Event&)> listener;
    Vector2 pointer{-1, -1};
    bool held = false;
    std::set<int> keys;
    bool quit = false;
};

}  // namespace engine
