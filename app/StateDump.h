#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Node;
}

namespace tiara {

/// Every game global as (name, value) pairs; a value that reads as a JSON number, true or false
/// is written as such, anything else as a string.
using GlobalsProvider = std::function<std::vector<std::pair<std::string, std::string>>()>;

/// Installs the source of the "globals" section of dumps (the game fills it at start-up).
void setGlobalsProvider(GlobalsProvider provider);

/// The class name of a node as the program names it (e.g. "Levelscreen").
std::string className(const engine::Node& node);

/// The class name of the running screen: the first child of the running scene (during a
/// transition, of the scene being entered); the scene's own class when it has no child; "" when
/// nothing runs.
std::string runningScreenName();

/// The whole state as JSON, keys in the README's order: time, frames, scene, globals, settings,
/// audio, host, log, schedule, files, tree. The same state always gives the same bytes.
std::string stateJson();

/// One node and its subtree as a JSON object (children in draw order); its box and inView as
/// drawn in its tree.
std::string nodeJson(const engine::Node& node);

/// Writes stateJson() to a file (temporary file, then rename). False on failure.
bool writeStateDump(const std::string& path);

}  // namespace tiara
