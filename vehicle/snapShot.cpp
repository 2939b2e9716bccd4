/*
 * Copies a snapshot member by member, by construction and by assignment; both lists name the same
 * nineteen members, so a new member has to be added to each or copies silently lose it.
 */
#include "vehicle/snapShot.h"

// Placeholder bodies until the snapshot codec lands.
snapShot::snapShot(const snapShot& other)
    : px(other.px), py(other.py), pz(other.pz), qx(other.qx), qy(other.qy), qz(other.qz), qw(other.qw),
      vx(other.vx), vy(other.vy), vz(other.vz), vax(other.vax), vay(other.vay), vaz(other.vaz),
      motorSpeed(other.motorSpeed), carSpeed(other.carSpeed), slideSpeed(other.slideSpeed), steer(other.steer),
      score(other.score), gear(other.gear) {}
// Each member is assigned from its own counterpart, so self-assignment changes nothing and needs
// no guard.
snapShot& snapShot::operator=(const snapShot& other) {
    px = other.px; py = other.py; pz = other.pz;
    qx = other.qx; qy = other.qy; qz = other.qz; qw = other.qw;
    vx = other.vx; vy = other.vy; vz = other.vz;
    vax = other.vax; vay = other.vay; vaz = other.vaz;
    motorSpeed = other.motorSpeed; carSpeed = other.carSpeed; slideSpeed = other.slideSpeed; steer = other.steer;
    score = other.score; gear = other.gear;
    return *this;
}
