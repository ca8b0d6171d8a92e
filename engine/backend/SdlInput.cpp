#include "engine/backend/SdlInput.h"

#include <SDL.h>

#include "engine/backend/Window.h"

namespace engine {

bool SdlInput::Poll(const Window& window, FrameInput& frame) {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window.Handle(), &ww, &wh);
    window.DrawableSize(dw, dh);
    float sx = static_cast<float>(dw) / static_cast<float>(ww > 0 ? ww : 1);
    float sy = static_cast<float>(dh) / static_cast<float>(wh > 0 ? wh : 1);
    auto toPixels = [&](float x, float y) { return Vector2(x * sx, static_cast<float>(dh) - y * sy); };

    frame.keysDown.clear();
    frame.scroll = 0;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quit = true;
        if (listener && listener(e)) continue;
        switch (e.type) {
            case SDL_MOUSEMOTION: pointer = toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)); break;
            case SDL_MOUSEBUTTONDOWN:
                pointer = toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                if (e.button.button == SDL_BUTTON_LEFT) held = true;
                break;
            case SDL_MOUSEBUTTONUP:
                pointer = toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                if (e.button.button == SDL_BUTTON_LEFT) held = false;
                break;
            case SDL_MOUSEWHEEL: frame.scroll += static_cast<float>(e.wheel.y); break;
            case SDL_KEYDOWN:
                if (!e.key.repeat) frame.keysDown.push_back(e.key.keysym.sym);
                keys.insert(e.key.keysym.sym);
                break;
            case SDL_KEYUP: keys.erase(e.key.keysym.sym); break;
            default: break;
        }
    }
    frame.pointer = pointer;
    frame.pointerHeld = held;
    frame.keysHeld.assign(keys.begin(), keys.end());
    return !quit;
}

}  // namespace engine
