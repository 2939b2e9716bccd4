#pragma once
// The cars in catalogue order. The value keys every per-car table and stored key; the member
// names are part of photo file names and store keys. car_vulture is the secret car.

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
