/*
 * Holds the surface size and pixel density for the whole process, replacing zero or negative input
 * with positive values.
 */
#include "engine/core/Screen.h"

namespace engine::Screen {

namespace {
int width = 720;
int height = 1280;
float dpi = 160;
}  // namespace

int Width() { return width; }
int Height() { return height; }
void SetSize(int w, int h) {
    width = w > 0 ? w : 1;
    height = h > 0 ? h : 1;
}
float Dpi() { return dpi; }
void SetDpi(float d) { dpi = d > 0 ? d : 160; }

}  // namespace engine::Screen
