/*
 * Turns finger moves into evenly spaced brush points, and checks whether the renderer can erase
 * with them.
 */
#include "painting/BrushPath.h"

#include <cmath>
#include <string>

using namespace engine;

std::vector<Vec2> BrushPath::interiorPoints(Vec2 current) {
    std::vector<Vec2> out;
    const Vec2 back = anchor_ - current;
    const float d = std::hypot(back.x, back.y);
    if (!(d > 1.0f)) return out;
    out.reserve(std::size_t(d));
    // From an anchor at (0, 0) to a finger at (3, 0), d is 3 and the stamps are (2, 0), then (1,
    // 0), running back from the finger.
    for (int k = 1; float(k) < d; ++k) out.push_back(current + back * (float(k) / d));
    anchor_ = current;
    return out;
}

std::vector<Vec2> BrushPath::inclusivePoints(Vec2 current, Vec2 previous) {
    const Vec2 back = previous - current;
    const float d = std::hypot(back.x, back.y);
    // a move that did not move still paints under the finger (and never divides by zero)
    if (!(d > 0.0f)) return {current};
    std::vector<Vec2> out;
    out.reserve(std::size_t(d) + 1);
    // At d = 2.5, k takes 0, 1 and 2; the previous point itself gets a stamp only when d is whole.
    for (int k = 0; float(k) <= d; ++k) out.push_back(current + back * (float(k) / d));
    return out;
}

bool rendererCanErase(const char* activity) {
    if (Director::instance().getRenderer().supportsCustomBlends()) return true;
    log::warn(std::string(activity) +
              ": this renderer has no custom blend functions, so erasing and scratching leave the picture as it is");
    return false;
}
