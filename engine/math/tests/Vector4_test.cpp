/*
 * Checks Vector4 against hand-computed values: conversion to and from Vector3, then arithmetic,
 * where the fourth component has to count.
 */
#include "engine/math/Vector4.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace engine {
namespace {

TEST(Vector4, ConvertsToAndFromVector3WithZeroW) {
    const Vector4 v = Vector3(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(v.w, 0.0f);
    EXPECT_EQ(v, Vector4(1.0f, 2.0f, 3.0f, 0.0f));
    const Vector3 back = Vector4(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_EQ(back, Vector3(1.0f, 2.0f, 3.0f));
}

TEST(Vector4, VectorOperationsUseAllFourComponents) {
    const Vector4 v(1.0f, 2.0f, 2.0f, 4.0f); // length 5
    EXPECT_EQ(v.Magnitude(), 5.0f);
    EXPECT_EQ(v.Normalized(), v / 5.0f);
    // A length of 1e-6 is too short to give a direction, so the result is zero.
    EXPECT_EQ(Vector4(0.0f, 0.0f, 0.0f, 1e-6f).Normalized(), Vector4::zero);
    EXPECT_EQ(Vector4::Dot(v, Vector4::one), 9.0f);
    // Dot 8 over squared length 4 gives a factor of 2, hence w = 4.
    EXPECT_EQ(Vector4::Project(v, Vector4(0.0f, 0.0f, 0.0f, 2.0f)), Vector4(0.0f, 0.0f, 0.0f, 4.0f));
    EXPECT_EQ(Vector4::Project(v, Vector4::zero), Vector4::zero);
    // The distance is 5, so a step of 2.5 ends halfway.
    EXPECT_EQ(Vector4::MoveTowards(Vector4::zero, v, 2.5f), v / 2.0f);
    EXPECT_EQ(Vector4::Lerp(Vector4::zero, v, 3.0f), v);
    EXPECT_EQ(Vector4::Scale(v, Vector4(1.0f, 0.0f, -1.0f, 0.5f)), Vector4(1.0f, 0.0f, -2.0f, 2.0f));
    EXPECT_FALSE(v == Vector4(1.0f, 2.0f, 2.0f, 4.0001f));
    EXPECT_THROW(v[4], std::out_of_range);
    EXPECT_EQ(v[3], 4.0f);
}

} // namespace
} // namespace engine
