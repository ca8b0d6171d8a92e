#pragma once

union SDL_Event;

namespace engine {

class Window;
struct RenderStats;

// The in-game debug console (Dear ImGui): opened with F1 or the backquote key,
// or the small "DBG" button at the bottom left; shows the registered pages and,
// when switched on, a frame-time overlay.
class DebugConsole {
public:
    explicit DebugConsole(Window& window);
    ~DebugConsole();
    DebugConsole(const DebugConsole&) = delete;
    DebugConsole& operator=(const DebugConsole&) = delete;

    // True when the console takes the event (the game does not see it).
    bool HandleEvent(const SDL_Event& e);
    void Draw(float frameSeconds, const RenderStats& stats);
    bool IsOpen() const { return open; }

private:
    // Whether anything of it can be on screen (the button, the console, the overlay).
    static bool Shows();
    Window& window;
    bool open = false;
    float smoothed = 1.0f / 60.0f;
};

}  // namespace engine
