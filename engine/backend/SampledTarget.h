#pragma once

#include "engine/backend/Gl.h"

namespace engine {

// An offscreen colour + depth surface whose colour is a picture to draw with, smoothly sampled
// and clamped at its edges (the 3D view drawn small, then stretched over the window).
class SampledTarget {
public:
    SampledTarget(int width, int height);
    void Bind() const;
    int Width() const { return width; }
    int Height() const { return height; }
    GLuint Picture() const { return color.Get(); }

private:
    int width, height;
    gl::Framebuffer fbo;
    gl::Texture color;
    gl::Renderbuffer depth;
};

}  // namespace engine
