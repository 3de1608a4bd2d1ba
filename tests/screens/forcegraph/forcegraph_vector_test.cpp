/*
 * Pins down the arithmetic of the 2D and 3D vectors, both on the concrete types and through their
 * abstract base. In-place operations change the vector and can be chained, while operators leave
 * their operands alone. Mixing kinds is the main edge case: in-place operations throw, the
 * abstract operators return null, and equality is false. The remaining tests fix the results for
 * zero, overflow and NaN, the hash and the range of random vectors.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

#include "screens/forcegraph/vector/FDGVector2.h"
#include "screens/forcegraph/vector/FDGVector3.h"

namespace {

using forcegraph::AbstractVector;
using forcegraph::FDGVector2;
using forcegraph::FDGVector3;

// Checks the kind before the components, so a 3D vector with the same x and y does not pass.
void ExpectVector2(const AbstractVector& v, float x, float y) {
    ASSERT_NE(forcegraph::AsKind<FDGVector2>(v), nullptr);
    EXPECT_EQ(v.x, x);
    EXPECT_EQ(v.y, y);
}

// For the abstract operators, which return a pointer that is null when the kinds do not match.
void ExpectVector2(const std::unique_ptr<AbstractVector>& v, float x, float y) {
    ASSERT_NE(v, nullptr);
    ExpectVector2(*v, x, y);
}

TEST(ForceGraphVectorTest, DivisionByZeroAndNormalizingZeroGiveTheZeroVector) {
    FDGVector2 v(3, -4);
    // Dividing by zero gives zeros instead of infinities.
    v.Divide(0);
    ExpectVector2(v, 0, 0);
    ExpectVector2(FDGVector2::Zero().Normalize(), 0, 0);
    // Negative zero counts as zero too, and normalizing the resulting zero vector leaves it zero.
    const FDGVector3 normal = FDGVector3(1, 2, 3).Divide(-0.0f).Normalize();
    EXPECT_EQ(normal, FDGVector3(0, 0, 0));
    // Through the base type the result comes back as a pointer, hence the leading star.
    EXPECT_EQ(*static_cast<const AbstractVector&>(FDGVector2::Zero()).Normalize(), FDGVector2(0, 0));
}

TEST(ForceGraphVectorTest, MagnitudeSquaresInFloatAndTakesTheRootInDouble) {
    EXPECT_EQ(FDGVector2(3, 4).Magnitude(), 5.0f);
    EXPECT_EQ(FDGVector3(2, 3, 6).Magnitude(), 7.0f);
    // 1e20² overflows a float before the root is taken.
    EXPECT_EQ(FDGVector2(1e20f, 0).Magnitude(), std::numeric_limits<float>::infinity());
    ExpectVector2(FDGVector2(3, 4).Normalize(), 0.6f, 0.8f);
}

TEST(ForceGraphVectorTest, InPlaceOperationsChangeTheVectorAndOperatorsMakeNewOnes) {
    FDGVector2 v(1, 2);
    // Step by step: (1, 2) becomes (3, 5), then (6, 10), then (5, 9).
    v.Add(FDGVector2(2, 3)).Multiply(2).Subtract(FDGVector2(1, 1));
    ExpectVector2(v, 5, 9);
    ExpectVector2(v.SetIdentity(), 1, 1);

    const FDGVector2 a(6, -3);
    ExpectVector2((a + FDGVector2(1, 1)), 7, -2);
    ExpectVector2((a - FDGVector2(1, 1)), 5, -4);
    ExpectVector2((2.0f * a), 12, -6);
    ExpectVector2((a / 3.0f), 2, -1);
    // A number on the left divides the vector by that number, just as on the right. Dividing 3 by
    // each component would give (0.5, -1).
    ExpectVector2((3.0f / a), 2, -1);
    ExpectVector2(a, 6, -3);
    // The normal is the vector turned by a quarter: (x, y) becomes (-y, x).
    ExpectVector2(FDGVector2(1, 2).Normal(), -2, 1);
    EXPECT_EQ(FDGVector3(1, 2, 3) * 2.0f, FDGVector3(2, 4, 6));
}

TEST(ForceGraphVectorTest, AbstractOperatorsFollowTheRunTimeKindAndGiveNoneForMixedKinds) {
    const FDGVector2 two(1, 2);
    const FDGVector3 three(1, 2, 3);
    const AbstractVector& a2 = two;
    const AbstractVector& a3 = three;

    ExpectVector2(a2 + a2, 2, 4);
    ExpectVector2(a2 * 3.0f, 3, 6);
    EXPECT_EQ(*(a3 - a3), FDGVector3(0, 0, 0));
    EXPECT_EQ(*(2.0f * a3), FDGVector3(2, 4, 6));
    // Null is the only sign of mixed kinds here, so a caller has to check before using the result.
    EXPECT_EQ(a2 + a3, nullptr);
    EXPECT_EQ(a3 - a2, nullptr);

    FDGVector2 target(0, 0);
    // In-place operations have no null to return, so they throw.
    EXPECT_THROW(target.Add(three), std::invalid_argument);
    EXPECT_THROW(FDGVector3().Subtract(two), std::invalid_argument);
}

TEST(ForceGraphVectorTest, EqualityNeedsOneKindAndEqualComponents) {
    EXPECT_EQ(FDGVector2(1, 2), FDGVector2(1, 2));
    EXPECT_NE(FDGVector2(1, 2), FDGVector2(1, 3));
    // The cast selects the comparison on the base type. The components agree, z being 0 in both,
    // so only the kind tells them apart.
    EXPECT_NE(static_cast<const AbstractVector&>(FDGVector2(1, 2)), FDGVector3(1, 2, 0));
    EXPECT_NE(FDGVector3(1, 2, 3), FDGVector3(1, 2, 4));
    const FDGVector2 nan(std::nanf(""), 0);
    // An object equals itself even with a NaN inside; two separate objects with NaN do not.
    EXPECT_EQ(nan, nan);
    EXPECT_NE(nan, FDGVector2(std::nanf(""), 0));
}

// A vector kind of another library, made from a 2D vector's components.
class ForeignVector final : public AbstractVector {
public:
    // Copies only the base part, so the components come along but the 2D kind does not.
    explicit ForeignVector(const FDGVector2& v) : AbstractVector(v) {}
    AbstractVector& Add(const AbstractVector&) override { return *this; }
    AbstractVector& Subtract(const AbstractVector&) override { return *this; }
    AbstractVector& Multiply(float) override { return *this; }
    AbstractVector& Divide(float) override { return *this; }
    float Magnitude() const override { return 0; }
    AbstractVector& SetZero() override { return *this; }
    AbstractVector& SetIdentity() override { return *this; }
    std::unique_ptr<AbstractVector> Clone() const override { return std::make_unique<ForeignVector>(*this); }
    int GetHashCode() const override { return 0; }
};

TEST(ForceGraphVectorTest, AVectorKeepsTheKindItWasMadeAs) {
    FDGVector2 copy(FDGVector2(1, 2));
    copy = FDGVector2(3, 4);
    ExpectVector2(copy, 3, 4);
    ExpectVector2(copy.Clone(), 3, 4);

    const ForeignVector foreign(copy);
    EXPECT_EQ(foreign.x, 3.0f);
    EXPECT_EQ(forcegraph::AsKind<FDGVector2>(foreign), nullptr);
    // Even two vectors of the same foreign kind give null: the abstract operators know only the
    // library's own kinds.
    EXPECT_EQ(foreign + foreign, nullptr);
    EXPECT_NE(static_cast<const AbstractVector&>(copy), foreign);
    EXPECT_THROW(copy.Add(foreign), std::invalid_argument);
}

TEST(ForceGraphVectorTest, HashCombinesTheIntegerPartsWithXor) {
    // Truncation goes towards zero, so -2.2 counts as -2 and not -3.
    EXPECT_EQ(FDGVector2(3.7f, -2.2f).GetHashCode(), 3 ^ -2);
    EXPECT_EQ(FDGVector3(5.9f, 6.1f, -1.5f).GetHashCode(), 5 ^ 6 ^ -1);
    // No integer part in int range: INT_MIN, as the processor's truncation gives.
    EXPECT_EQ(FDGVector2(1e30f, 0).GetHashCode(), INT_MIN);
    // NaN has no integer part either and counts as INT_MIN.
    EXPECT_EQ(FDGVector2(std::nanf(""), 1).GetHashCode(), INT_MIN ^ 1);
}

TEST(ForceGraphVectorTest, RandomVectorsLieWithinFiveOfTheOrigin) {
    // Many draws, because a single one could lie in range by luck.
    for (int i = 0; i < 100; ++i) {
        const FDGVector3 v = FDGVector3::Random();
        for (float component : {v.x, v.y, v.z}) {
            EXPECT_GE(component, -5.0f);
            EXPECT_LE(component, 5.0f);
        }
        // A 2D vector leaves z at zero.
        EXPECT_EQ(FDGVector2::Random().z, 0.0f);
    }
}

}  // namespace
