#pragma once
// The kinds of ghost record folders; only Leader records are read.

enum class eReplayType : int { None = -1, Leader = 0, Follower = 1, qty = 2 };
