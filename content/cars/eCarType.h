#pragma once
// The cars in catalogue order. The value keys every per-car table and stored key; the member
// names are part of photo file names and store keys. car_vulture is the secret car.

#include <array>
#include <cstddef>
#include <string_view>

enum class eCarType : int {
    /// The car of the race being set up (CONST::CAR_TYPE).
    car_current = -1,
    car_mizuchi_srz = 0,
    car_rohr_turbo = 1,
    car_wada_r2 = 2,
    car_hydra_gsr = 3,
    car_vampire_svx = 4,
    car_stinger_gts = 5,
    car_tomahawk_69 = 6,
    car_vulture = 7,
    car_tomahawk_600gt = 8,
    car_intenza_gs = 9,
    car_tensio_gtx = 10,
    car_elixa_m12 = 11,
    car_radia_helix = 12,
    car_kodora_turbo = 13,
    car_kommando_gto = 14,
    car_kunna_zxr = 15,
    car_avaneo_turbo = 16,
    car_combusta_ls = 17,
    car_macero_gt = 18,
    car_oceana_lx = 19,
    car_namazu_gts = 20,
    /// The number of cars.
    car_qty = 21,
};

/// The member's name as spelt above ("car_mizuchi_srz") for the 21 cars; "" for car_current,
/// car_qty and any other number.
inline std::string_view CarTypeName(eCarType value) {
    static constexpr std::array<std::string_view, static_cast<std::size_t>(eCarType::car_qty)> kNames = {
        "car_mizuchi_srz",
        "car_rohr_turbo",
        "car_wada_r2",
        "car_hydra_gsr",
        "car_vampire_svx",
        "car_stinger_gts",
        "car_tomahawk_69",
        "car_vulture",
        "car_tomahawk_600gt",
        "car_intenza_gs",
        "car_tensio_gtx",
        "car_elixa_m12",
        "car_radia_helix",
        "car_kodora_turbo",
        "car_kommando_gto",
        "car_kunna_zxr",
        "car_avaneo_turbo",
        "car_combusta_ls",
        "car_macero_gt",
        "car_oceana_lx",
        "car_namazu_gts",
    };
    const int index = static_cast<int>(value);
    if (index < 0 || index >= static_cast<int>(kNames.size())) return {};
    return kNames[static_cast<std::size_t>(index)];
}
