#include "engine/backend/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace engine {

namespace {
// SDL's video part starts with the first window and stays up for the process:
// shutting it down unloads the GL driver, whose leftovers then read as leaks.
bool videoStarted = false;

bool StartVideo(std::string& error) {
    if (videoStarted) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        videoStarted = true;
        return true;
    }
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    error = std::string("cannot open a display (") + SDL_GetError() + ")";
    if (!driver) error += "; set SDL_VIDEODRIVER=offscreen to run without one";
    return false;
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string& error) {
    if (!StartVideo(error)) return nullptr;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;

    std::unique_ptr<Window> w(new Window());
    w->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                 options.height, flags);
    if (!w->window) {
        error = std::string("cannot create a window: ") + SDL_GetError();
        return nullptr;
    }
    w->context = SDL_GL_CreateContext(w->window);
    if (!w->context) {
        error = std::string("cannot get an OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(w->window);
        w->window = nullptr;
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window, w->context);
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    const char* driver = SDL_GetCurrentVideoDriver();
    w->presents = !(driver && SDL_strcasecmp(driver, "offscreen") == 0);
    return w;
}

Window::~Window() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
}

void Window::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window, &width, &height); }

void Window::Swap() {
    SDL_GL_SwapWindow(window);
    // The offscreen driver's swap neither flushes nor waits: without this the
    // queued frames pile up in the driver (about a megabyte a frame).
    if (!presents) glFinish();
}

std::string Window::Renderer() const {
    const GLubyte* name = glGetString(GL_RENDERER);
    return name ? reinterpret_cast<const char*>(name) : "unknown";
}

}  // namespace engine
