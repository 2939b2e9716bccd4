#pragma once
// Random identifiers for assets, saves and sessions.

#include <string>

namespace engine {

/// A new random (version 4) GUID in canonical form: 36 lower-case characters,
/// 8-4-4-4-12 hex digits, e.g. "3f2504e0-4f89-41d3-9a0c-0305e82c3301". Drawn from a
/// generator of its own, so seeding Random never makes GUIDs repeat. Thread-safe.
std::string NewGuid();

} // namespace engine
