#pragma once
// The handler signature of the track light map's announcement and the subscriber list that
// carries it.

#include "race/dressing/ShaderLMDataStructure.h"

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

/// A handler gets the announcing object and its record.
using LightMapShaderEventHandler = void(engine::GameObject* sender, const ShaderLMDataStructure& data);

/// Subscribers in order; a raise calls those bound when it began, so a handler may subscribe
/// or unsubscribe while it runs.
using LightMapShaderEvent = engine::Event<engine::GameObject*, const ShaderLMDataStructure&>;
