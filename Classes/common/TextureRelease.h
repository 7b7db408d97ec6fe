#pragma once

#include <string>
#include <vector>

/// Drops pictures from the texture cache when an activity moves on to its next picture, so that
/// visiting them all never holds them all. Sprites still showing one keep it until they go.
void releaseTextures(const std::vector<std::string>& files);
