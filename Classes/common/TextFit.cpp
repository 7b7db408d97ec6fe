/*
 * Computes scales and positions that bring content into a given space and leaves applying the
 * scale to the caller; fitRow relies on scaleToFit for its width.
 */
#include "common/TextFit.h"

#include <algorithm>

using namespace engine;

float scaleToFit(Size content, Size room) {
    float scale = 1.0f;
    if (content.width > room.width && content.width > 0) scale = std::min(scale, room.width / content.width);
    if (content.height > room.height && content.height > 0) scale = std::min(scale, room.height / content.height);
    return std::max(scale, 0.0f);
}

float fitRow(std::span<float> centres, std::span<const float> widths, float minX, float maxX) {
    const std::size_t n = std::min(centres.size(), widths.size());
    if (n == 0 || maxX <= minX) return 1.0f;
    float left = centres[0] - widths[0] / 2, right = centres[0] + widths[0] / 2;
    for (std::size_t i = 1; i < n; ++i) {
        left = std::min(left, centres[i] - widths[i] / 2);
        right = std::max(right, centres[i] + widths[i] / 2);
    }
    // Both heights are 1, so width alone decides the scale.
    const float scale = scaleToFit({right - left, 1}, {maxX - minX, 1});
    // A row from 0 to 200 put into 50 to 150 gets scale 0.5 and newLeft 50; a centre at 100
    // becomes 50 + 0.5 * 100 = 100.
    const float newLeft = std::clamp(left, minX, maxX - scale * (right - left));
    for (std::size_t i = 0; i < n; ++i) centres[i] = newLeft + scale * (centres[i] - left);
    return scale;
}
