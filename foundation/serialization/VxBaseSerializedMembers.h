#pragma once
// Base of data assets of which the game has one: a record of class T authored as the
// resource file "<T's full type name>.json" (Resources/VxGameplay.GameDatabase.json for
// VxGameplay::GameDatabase) and loaded on first use. Main thread only.
//
//   class GameDatabase : public VxBaseSerializedMembers<GameDatabase> {
//       ENGINE_CLASS(GameDatabase, VxBaseSerializedMembers<GameDatabase>)
//   public:
//       int version = 1;
//       static void Describe(engine::ClassBuilder<GameDatabase>& c) { c.Field("version", &GameDatabase::version); }
//   };

#include "engine/core/Reflection.h"
#include "engine/data/Resources.h"

template <class T>
class VxBaseSerializedMembers : public engine::Reflected {
    ENGINE_CLASS(VxBaseSerializedMembers<T>, engine::Reflected)
public:
    /// The loaded asset, loading it first when needed; nullptr while there is no such
    /// resource (looked up again on every read). Owned by the resource cache.
    static T* Instance() {
        ValidateExistance();
        return instance;
    }

protected:
    VxBaseSerializedMembers() = default;

    /// Loads the asset when none is loaded.
    static void ValidateExistance() {
        // The resource cache owns the record and can be cleared, so it is asked on every
        // read (a cached record is one lookup) rather than trusted through a stored pointer.
        instance = engine::Resources::LoadRecord<T>(T::StaticClass().Name());
    }

    /// The asset of the last read, or nullptr; one for every T.
    inline static T* instance = nullptr;
};
