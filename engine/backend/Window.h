#pragma once
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct WindowOptions {
    int width = 720;  // portrait, phone-shaped
    int height = 1280;
    bool visible = true;
    bool vsync = true;
    std::string title = "Bombtrail";
};

// An SDL2 window with an OpenGL 3.3 core context. With SDL_VIDEODRIVER=offscreen
// it has no display and renders through EGL.
class Window {
public:
    // Null with a message in `error` when there is no display or no GL.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return window; }
    void* GlContext() const { return context; }
    // Size of the drawing surface in pixels (larger than the window on high-DPI screens).
    void DrawableSize(int& width, int& height) const;
    void Swap();
    std::string Renderer() const;  // the GL renderer's name

private:
    Window() = default;
    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool ownsVideo = false;  // holds one reference on SDL's video part
};

}  // namespace engine
