#pragma once
// How the player steers: by tilting the device or with the on-screen wheel.

enum class eSteeringType : int {
    accelerometer = 0,
    virtual_wheel = 1,
    /// The number of steering types.
    qty = 2,
};
