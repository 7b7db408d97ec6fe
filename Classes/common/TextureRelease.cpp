/*
 * Removes the listed pictures from the shared texture cache, using their file names as keys.
 */
#include "common/TextureRelease.h"

#include "engine/Engine.h"

void releaseTextures(const std::vector<std::string>& files) {
    auto& cache = engine::TextureCache::instance();
    for (const auto& file : files) cache.removeTextureForKey(file);
}
