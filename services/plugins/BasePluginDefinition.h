#pragma once
// Base of the settings records of the plug-in settings asset.

#include "engine/core/Reflection.h"

#include <memory>

namespace VxPlugin {

class BasePluginDefinition : public engine::Reflected {
    ENGINE_CLASS(BasePluginDefinition, engine::Reflected)
public:
    /// A member-wise copy of the record, of its own class.
    virtual std::unique_ptr<BasePluginDefinition> Clone() const = 0;
    /// True when `other` is a record of the same class with equal registered fields.
    bool EqualByProperties(const BasePluginDefinition& other) const;
};

/// Clone() of a concrete record class: a copy of its own type.
#define VX_DEFINITION_CLONE(Type) \
    std::unique_ptr<BasePluginDefinition> Clone() const override { return std::make_unique<Type>(*this); }

} // namespace VxPlugin
