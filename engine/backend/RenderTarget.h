#pragma once
#include <cstdint>
#include <vector>

#include "engine/backend/Gl.h"

namespace engine {

// An offscreen colour + depth surface of a fixed size (screenshots at any size,
// independent of the window).
class RenderTarget {
public:
    RenderTarget(int width, int height);
    void Bind() const;
    static void BindWindow();
    int Width() const { return width; }
    int Height() const { return height; }
    bool Complete() const { return complete; }
    // RGBA, bottom row first.
    std::vector<uint8_t> ReadPixels() const;

private:
    int width, height;
    bool complete = false;
    gl::Framebuffer fbo;
    gl::Renderbuffer color, depth;
};

// RGBA pixels of the bound framebuffer, bottom row first.
std::vector<uint8_t> ReadFramebuffer(int x, int y, int width, int height);

}  // namespace engine
