/*
 * Both sorters fetch names through one null-tolerant helper and share one comparison, so objects
 * and checkpoints order alike.
 */
#include "race/track/ObjectSorter.h"

#include "race/track/CheckPoint.h"

#include "engine/core/GameObject.h"
#include "engine/text/Unicode.h"

namespace {
std::string_view NameOf(const engine::Object* object) { return object ? std::string_view(object->GetName()) : ""; }
} // namespace

// Names differing only in case tie; digits compare as characters, so "cp_10" sorts before "cp_2".
bool ObjectSorter::NameLess(std::string_view a, std::string_view b) { return engine::ToLower(a) < engine::ToLower(b); }

bool ObjectSorter::operator()(const engine::GameObject* a, const engine::GameObject* b) const {
    return NameLess(NameOf(a), NameOf(b));
}

bool checkPointSorter::operator()(const CheckPoint* a, const CheckPoint* b) const {
    return ObjectSorter::NameLess(NameOf(a), NameOf(b));
}
