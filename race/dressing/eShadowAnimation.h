#pragma once
// The car shadow's four authored clips, by index into ShadowControl::arAnimations.

enum class eShadowAnimation { anim_front = 0, anim_left = 1, anim_rear = 2, anim_right = 3, anim_qty = 4 };
