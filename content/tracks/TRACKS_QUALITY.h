#pragma once
// Per-device track texture quality: one track scene serves devices of different power. On a
// device class of normal track quality the race controller hands the scene's "rootenv" to
// ApplyTrackQuality, which gives every listed track material a copy whose textures come from
// the texture folder ("Textures/Tracks/<Large|XLarge>/") the tables prescribe for that class,
// material type and track. Classes of a low-resolution track quality load scene variants
// instead.
//
// The track index of every table is the scene number minus one (scene "track_1" is 0, the
// tutorial uses scene 3's), not the eTrack value. The tables are built on first use and never
// change.

#include "content/tracks/MaterialQuality.h"
#include "content/device/eDeviceClassQvn.h"
#include "content/tracks/eMaterialTextureSlot.h"
#include "content/tracks/eMaterialType.h"
#include "content/device/eTextureQuality.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

struct TRACKS_QUALITY {
    /// Track scenes 1..13: track indexes 0..12.
    static constexpr int kTrackCount = 13;
    static constexpr int kClassCount = static_cast<int>(eDeviceClassQvn::qty);
    static constexpr int kTypeCount = static_cast<int>(eMaterialType::qty);
    /// One track's qualities, indexed device class + material type x 18.
    using TextureQualityTable = std::array<eTextureQuality, kClassCount * kTypeCount>;

    /// Gives every active renderer under `root` (root included) whose first shared material
    /// is named like a record of the track (ignoring letter case) that record's copy of the
    /// material, with its textures loaded for `deviceClass`. Renderers of one material share
    /// one copy (owned by the first of them); a copy of a road material gets the class's road
    /// shader. A texture that does not load leaves its slot as it was, with a warning naming
    /// the renderer's object. A missing root, a track index outside 0..12 or a class outside
    /// 0..17 is one warning and changes nothing. Each call makes new copies.
    static void ApplyTrackQuality(eDeviceClassQvn deviceClass, engine::GameObject* root, int trackIdx);

    /// The developer check: loads every texture that the device classes 7..12 would load on
    /// each track and logs an error for each one that does not load. Reports the time taken
    /// in real seconds.
    static void ValidateTextureExistance();

    /// The material records of the track, in table order; an index outside 0..12 gives an
    /// empty list with a warning.
    static const std::vector<MaterialQuality>& GetMaterialQuality(int trackIdx);
    /// The track's texture-quality table; an index outside 0..12 gives track 0's with a warning.
    static const TextureQualityTable& GetTrackTextureQualities(int trackIdx);
    /// The resource path a swap loads for the record's slot on this class and track:
    /// "Textures/Tracks/" + quality folder + "/" + the slot's texture name. The folder comes
    /// from the row of the record's own type; a slot other than _MainTex never uses XLarge
    /// but Large. "" when the record names no texture for the slot.
    static std::string GetTexturePath(eDeviceClassQvn deviceClass, const MaterialQuality& record, int trackIdx,
                                      eMaterialTextureSlot texSlot);
    /// Whether a swap fills the slot of the record: the record names a texture for it and,
    /// for a secondary slot, the track's lightmaps, alpha_textures or specular_cubemap row is
    /// not Removed for the class.
    static bool IsSlotActive(eDeviceClassQvn deviceClass, const MaterialQuality& record, int trackIdx,
                             eMaterialTextureSlot texSlot);

private:
    /// table[trackIdx][deviceClass + matType x 18].
    static eTextureQuality GetTextureQuality(eDeviceClassQvn deviceClass, eMaterialType matType, int trackIdx);
    static std::string GetTextureQualityFolder(eDeviceClassQvn deviceClass, eMaterialType matType, int trackIdx,
                                               eMaterialTextureSlot texSlot);
};
