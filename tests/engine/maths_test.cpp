/*
 * Checks the engine's math types (quaternions, matrices, scalar helpers, vectors, rectangles and
 * colours) against fixed numbers and against each other. Rotations built from Euler angles are
 * compared with axis-angle products, then read back and rebuilt; matrices are compared with the
 * same scaling, turning and moving done by quaternion and vector. The helpers at the top compare
 * component by component with a tolerance, while a plain EXPECT_EQ is kept for results that have
 * to be exact or whose type compares loosely itself. The tests share no state, so they can run in
 * whatever order.
 */
#include "platform/engine/Maths.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

using namespace eng;

namespace {

// The tolerance is absolute, not relative, so 1e-5 suits components around unit size. Callers with
// larger values or longer chains of operations pass a wider one.
void ExpectNear(const Vector3& got, const Vector3& want, float tol = 1e-5f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// Euler triples compare on the circle (359.9999 is 0).
void ExpectAnglesNear(const Vector3& got, const Vector3& want, float tol = 1e-3f) {
    // Plain subtraction of 359.9999 and 0 would give almost 360 and fail, where DeltaAngle gives
    // 0.0001. The price is that 360 or -1 passes for 0 or 359, which is why callers pair this with
    // ExpectEulerRanges. The component is printed because the failure points here, not at the
    // caller.
    EXPECT_NEAR(Mathf::DeltaAngle(got.x, want.x), 0.f, tol) << "x " << got.x;
    EXPECT_NEAR(Mathf::DeltaAngle(got.y, want.y), 0.f, tol) << "y " << got.y;
    EXPECT_NEAR(Mathf::DeltaAngle(got.z, want.z), 0.f, tol) << "z " << got.z;
}

// Pins the canonical form of angles read back: each in [0, 360), with pitch held to the quarter
// turns next to level, 0 to 90 or 270 to 360. A pitch of 100 must therefore come back as 80 with
// yaw and roll turned by 180.
void ExpectEulerRanges(const Vector3& e) {
    for (float v : {e.x, e.y, e.z}) {
        EXPECT_GE(v, 0.f);
        EXPECT_LT(v, 360.f);
    }
    EXPECT_TRUE(e.x <= 90.f || e.x >= 270.f) << e.x;
}

// Compares the flat storage, so the printed element is an index into m, not a row and column. With
// tol 0 this demands equal elements, which some callers rely on.
void ExpectMatrixNear(const Matrix4x4& got, const Matrix4x4& want, float tol) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(got.m[i], want.m[i], tol) << "element " << i;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Orientation

TEST(MathsQuaternion, EulerBuildsTheEngineRotation) {
    // The parts are products of half-angle sines and cosines. For w: cos5 * cos10 * cos15 + sin5 *
    // sin10 * sin15 = 0.947631 + 0.003917, about 0.95155. Another axis order would change the
    // signs between such terms, so these numbers fix the order.
    Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_NEAR(q.x, 0.127679f, 1e-6f);
    EXPECT_NEAR(q.y, 0.144878f, 1e-6f);
    EXPECT_NEAR(q.z, 0.239298f, 1e-6f);
    EXPECT_NEAR(q.w, 0.951549f, 1e-6f);
    // z first, then x, then y, about the fixed axes.
    Quaternion composed = Quaternion::AngleAxis(20, Vector3::up()) * Quaternion::AngleAxis(10, Vector3::right()) *
                          Quaternion::AngleAxis(30, Vector3::forward());
    // Exact zero is a fair demand despite rounding, because Angle reports nearly parallel
    // quaternions as 0 (see AngleTreatsNearlyParallelAsZero).
    EXPECT_EQ(Quaternion::Angle(q, composed), 0.f);
    EXPECT_EQ(Quaternion::Euler(Vector3(10, 20, 30)), q);

    // Fixes the sign of each axis: positive yaw turns forward to the right, positive pitch tips
    // forward down, and positive roll lifts right to up.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), {1, 0, 0});
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), {0, -1, 0});
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), {0, 1, 0});
}

TEST(MathsQuaternion, EulerReadBack) {
    struct Case {
        Vector3 in, out;
    };
    // Where in and out differ, the same orientation has a canonical spelling: -30 becomes 330 and
    // 400 becomes 40. With pitch at 90, yaw and roll turn about one line and just their difference
    // counts: 30 - 45 = -15, read as 345. At -90 it is their sum: 10 + 20 = 30.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-1, 0, 0}, {359, 0, 0}},
        {{100, 0, 0}, {80, 180, 180}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, -45}, {0, 0, 315}},
        {{-30, 400, 10}, {330, 40, 10}},
        {{0, 0, 0}, {0, 0, 0}},
        // Gimbal: z reads 0, y carries the combined turn.
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 45}, {90, 345, 0}},
        {{-90, 10, 20}, {270, 30, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Euler(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")");
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        // Checked apart from the values, since the circular comparison below would accept 360 for
        // 0.
        ExpectEulerRanges(e);
        ExpectAnglesNear(e, c.out);
    }
    // The loop's tolerance would let a tiny roll through; in the gimbal case z has to be exactly
    // 0.
    EXPECT_EQ(Quaternion::Euler(90, 30, 45).eulerAngles().z, 0.f);
    EXPECT_EQ(Quaternion::Euler(-90, 10, 20).eulerAngles().z, 0.f);

    // Pitched to 90 by float composition (as head tracking gets there): still the gimbal case.
    Quaternion composed = Quaternion::AngleAxis(17, Vector3::up()) * Quaternion::AngleAxis(60, Vector3::right()) *
                          Quaternion::AngleAxis(30, Vector3::right()) * Quaternion::AngleAxis(33, Vector3::forward());
    // The pitches add up to 60 + 30 = 90, and the yaw left over is 17 - 33 = -16, read as 344.
    // Rounding in the product can leave the pitch a hair off 90, so the gimbal test inside
    // eulerAngles needs some slack to set z to 0 here.
    Vector3 e = composed.eulerAngles();
    EXPECT_EQ(e.z, 0.f);
    ExpectAnglesNear(e, {90, 344, 0}, 1e-2f);
    // Folding roll into yaw must not change the orientation itself, so the angles are rebuilt and
    // compared with the source.
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(e), composed), 0.01f);
}

TEST(MathsQuaternion, EulerRoundTripKeepsTheOrientation) {
    // Mixes ordinary angles with pitches past the pole (120, -150) and just beside it (89.99,
    // -89.995), where a too generous gimbal cut-off would lose the roll.
    const Vector3 angles[] = {
        {10, 20, 30},    {-45, 170, -120}, {80, 359, 1},     {-89, 45, 45},  {89.5f, -60, 200},
        {120, 30, 60},   {-150, -10, 5},   {270.5f, 0, 90},  {0, 180, 180},  {45, 45, 45},
        {89.99f, 10, 70}, {-89.995f, 5, -40}, {1e-3f, 0, 0}, {359, 359, 359}, {-179, 91, -91},
    };
    for (const Vector3& a : angles) {
        SCOPED_TRACE(testing::Message() << "Euler(" << a.x << ", " << a.y << ", " << a.z << ")");
        Quaternion q = Quaternion::Euler(a);
        Vector3 e = q.eulerAngles();
        ExpectEulerRanges(e);
        Quaternion back = Quaternion::Euler(e);
        // The angles may differ from the input, as with a pitch of 120, so orientations are
        // compared instead of triples.
        EXPECT_LT(Quaternion::Angle(q, back), 0.01f);
        // Angle reads 0 for differences up to about 0.16 degrees, so it can't see small errors.
        // Turning a vector can: 0.1 degrees moves one of this length by up to 0.0017, well over
        // the 1e-4 allowed.
        ExpectNear(back * Vector3(0.3f, -0.5f, 0.8f), q * Vector3(0.3f, -0.5f, 0.8f), 1e-4f);
    }
}

TEST(MathsQuaternion, LerpIsNormalisedLinearOnTheShorterArc) {
    const Quaternion id = Quaternion::identity();
    const Quaternion yaw90 = Quaternion::Euler(0, 90, 0);
    // Lerp mixes the components and then normalises, so it doesn't advance evenly. At 0.1, w = 0.9
    // + 0.1 * 0.70711 = 0.97071 and y = 0.07071; the half angle is atan(0.07071 / 0.97071) =
    // 4.1663 degrees, the full one 8.3326. Slerp moves at constant speed and gives 0.1 * 90 = 9.
    EXPECT_NEAR(Quaternion::Angle(id, Quaternion::Lerp(id, yaw90, 0.1f)), 8.3326f, 2e-3f);
    EXPECT_NEAR(Quaternion::Angle(id, Quaternion::Slerp(id, yaw90, 0.1f)), 9.f, 2e-3f);

    // -q is the same orientation with a negative dot: the result must not change.
    Quaternion negYaw90(-yaw90.x, -yaw90.y, -yaw90.z, -yaw90.w);
    // Guards the premise: without a negative dot, here -cos(45 deg), the next check wouldn't reach
    // the sign flip.
    ASSERT_LT(Quaternion::Dot(id, negYaw90), 0.f);
    EXPECT_NEAR(Quaternion::Angle(id, Quaternion::Lerp(id, negYaw90, 0.1f)), 8.3326f, 2e-3f);

    // Yaw 270 is 90 the other way: halfway is yaw -45, not 135.
    Quaternion yaw270 = Quaternion::Euler(0, 270, 0);
    // Yaw 270 has w = cos(135 deg) = -0.7071, so the negative dot arises from ordinary Euler input
    // too.
    ASSERT_LT(Quaternion::Dot(id, yaw270), 0.f);
    const float h = std::sqrt(0.5f);
    // Forward under yaw -45 is (sin(-45), 0, cos(-45)) = (-h, 0, h). At the midpoint Lerp and
    // Slerp agree by symmetry, so both share one expected value.
    ExpectNear(Quaternion::Lerp(id, yaw270, 0.5f) * Vector3::forward(), {-h, 0, h});
    ExpectNear(Quaternion::Slerp(id, yaw270, 0.5f) * Vector3::forward(), {-h, 0, h});

    // The factor is clamped; the unclamped form extrapolates.
    EXPECT_EQ(Quaternion::Angle(Quaternion::Lerp(id, yaw90, 2.f), yaw90), 0.f);
    EXPECT_EQ(Quaternion::Angle(Quaternion::Lerp(id, yaw90, -1.f), id), 0.f);
    EXPECT_EQ(Quaternion::Angle(Quaternion::Slerp(id, yaw90, 2.f), yaw90), 0.f);
    // At 1.5, w = 1 + 1.5 * (0.7071 - 1) = 0.5607 and y = 1.0607, a turn of about 124 degrees.
    EXPECT_GT(Quaternion::Angle(id, Quaternion::LerpUnclamped(id, yaw90, 1.5f)), 90.f);
}

TEST(MathsQuaternion, AngleTreatsNearlyParallelAsZero) {
    const Quaternion id = Quaternion::identity();
    // |dot| = cos(0.05 deg) > 0.999999: reads 0.
    EXPECT_EQ(Quaternion::Angle(id, Quaternion::AngleAxis(0.1f, Vector3::up())), 0.f);
    // cos(0.1 deg) < 0.999999: a real angle.
    EXPECT_NEAR(Quaternion::Angle(id, Quaternion::AngleAxis(0.2f, Vector3::up())), 0.2f, 0.01f);
    // The axis has length 1.414, so this also shows that AngleAxis normalises it; otherwise the
    // angle would come out different.
    EXPECT_NEAR(Quaternion::Angle(id, Quaternion::AngleAxis(30, Vector3(1, 1, 0))), 30.f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(id, Quaternion::AngleAxis(179, Vector3::forward())), 179.f, 1e-2f);
    Quaternion q = Quaternion::Euler(10, 20, 30);
    // The sign of the whole quaternion must not matter, which takes the absolute value of the dot.
    // Without it this pair would read as a full 360 apart.
    EXPECT_EQ(Quaternion::Angle(q, Quaternion(-q.x, -q.y, -q.z, -q.w)), 0.f);
}

// In a product the right factor is applied first. Multiplying a new turn on the right therefore
// works in the object's own frame, on the left in the world's.
TEST(MathsQuaternion, OwnFrameAndWorldAxisRotationsDiffer) {
    Quaternion facingRight = Quaternion::Euler(0, 90, 0);
    // Pitch in the object's own frame: it looks down while still facing right.
    Quaternion own = facingRight * Quaternion::Euler(30, 0, 0);
    // Pitch 30 takes forward to (0, -0.5, cos30), and the yaw of 90 then carries z over to x:
    // (cos30, -0.5, 0).
    ExpectNear(own * Vector3::forward(), {std::cos(30 * Mathf::Deg2Rad), -0.5f, 0});
    // The same turn about the world's x axis leaves a right-facing forward alone.
    Quaternion world = Quaternion::AngleAxis(30, Vector3::right()) * facingRight;
    // After the yaw, forward is (1, 0, 0), which lies on the axis of the second turn and so stays
    // put.
    ExpectNear(world * Vector3::forward(), {1, 0, 0});
    // Own frame is the world turn about the object's own axis.
    Quaternion aboutOwnAxis = Quaternion::AngleAxis(30, facingRight * Vector3::right()) * facingRight;
    EXPECT_EQ(Quaternion::Angle(own, aboutOwnAxis), 0.f);
}

TEST(MathsQuaternion, Constructions) {
    const Quaternion id = Quaternion::identity();
    // LookRotation: z to forward, y toward up.
    EXPECT_EQ(Quaternion::Angle(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)), 0.f);
    // Up is a hint here, not an exact target: it isn't perpendicular to (1, 1, 1). The result must
    // keep right level and up on the upper side, while forward is matched in full.
    Quaternion look = Quaternion::LookRotation(Vector3(1, 1, 1), Vector3::up());
    ExpectNear(look * Vector3::forward(), Vector3(1, 1, 1).Normalized());
    EXPECT_NEAR((look * Vector3::right()).y, 0.f, 1e-6f);  // no roll
    EXPECT_GT((look * Vector3::up()).y, 0.f);
    // Down is parallel to the usual up, so the hint can't settle the roll. The test therefore asks
    // for the forward direction and leaves the roll open.
    ExpectNear(Quaternion::LookRotation(Vector3::down()) * Vector3::forward(), Vector3::down());
    // A zero vector has no direction to look along; the answer is identity instead of NaN.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), id);

    // FromToRotation, opposite directions included.
    const Vector3 pairs[][2] = {{{1, 0, 0}, {0, 1, 0}}, {{0, 0, 2}, {3, 0, 3}}, {{1, 2, 3}, {-1, -2, -3}},
                                {{1, 0, 0}, {-1, 0, 0}}, {{0, 1, 0}, {0, 1, 0}}};
    // Inputs needn't be unit length, as (0, 0, 2) to (3, 0, 3) shows, so both sides are normalised
    // before comparing. For opposite vectors the cross product is zero and many half turns would
    // do; the check accepts whichever is chosen.
    for (const auto& p : pairs) ExpectNear(Quaternion::FromToRotation(p[0], p[1]) * p[0].Normalized(), p[1].Normalized());
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), id);

    Quaternion q = Quaternion::Euler(-20, 130, 75);
    EXPECT_EQ(Quaternion::Angle(Quaternion::Inverse(q) * q, id), 0.f);
    // The inverse has to undo the turn on a real vector, a finer check than the Angle comparison
    // above, which forgives small errors.
    ExpectNear(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), {1, 2, 3}, 1e-5f);

    // RotateTowards steps by the limit and lands exactly on the target.
    Quaternion yaw90 = Quaternion::Euler(0, 90, 0);
    // The whole turn is 90 degrees, so a limit of 30 must leave 60 to go.
    Quaternion step = Quaternion::RotateTowards(id, yaw90, 30);
    EXPECT_NEAR(Quaternion::Angle(id, step), 30.f, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(step, yaw90), 60.f, 1e-2f);
    // The limit exceeds the 90 degrees left. The raw components are compared, not the angle, so
    // that a result merely close to the target fails.
    Quaternion done = Quaternion::RotateTowards(id, yaw90, 100);
    EXPECT_EQ(done.y, yaw90.y);
    EXPECT_EQ(done.w, yaw90.w);

    float deg;
    Vector3 axis;
    // The axis is given with length 2 and must come back with length 1, still pointing along
    // negative z with a positive angle.
    Quaternion::AngleAxis(72, Vector3(0, 0, -2)).ToAngleAxis(deg, axis);
    EXPECT_NEAR(deg, 72.f, 1e-4f);
    ExpectNear(axis, {0, 0, -1});
    // Length zero can't be divided out, so normalising falls back to identity.
    EXPECT_EQ(Quaternion(0, 0, 0, 0).Normalized(), id);
}

// ---------------------------------------------------------------------------------------------------
// Matrices

TEST(MathsMatrix, TrsInverseAndPointsAgreeWithQuaternions) {
    // Uneven scale with one negative axis mirrors the object, a case that a transposed rotation
    // used as a shortcut inverse would get wrong.
    const Vector3 pos(3, -2, 5), scale(2, 0.5f, -1.5f);
    const Quaternion rot = Quaternion::Euler(25, -70, 140);
    Matrix4x4 m = Matrix4x4::TRS(pos, rot, scale);
    ExpectMatrixNear(m * Matrix4x4::Inverse(m), Matrix4x4::identity(), 1e-5f);
    ExpectMatrixNear(Matrix4x4::Inverse(m) * m, Matrix4x4::identity(), 1e-5f);
    // Rotation contributes 1 and translation nothing, so the determinant is the product of the
    // scales: 2 * 0.5 * -1.5 = -1.5. The sign shows the mirroring.
    EXPECT_NEAR(Matrix4x4::Determinant(m), 2.f * 0.5f * -1.5f, 1e-5f);

    const Vector3 p(0.7f, -1.2f, 4.f);
    // Spells out the order that TRS stands for: scale first, then rotate, then move.
    // MultiplyVector below leaves out the move, so its expected value has no pos.
    Vector3 want = pos + rot * Vector3::Scale(scale, p);
    ExpectNear(m.MultiplyPoint(p), want, 1e-5f);
    // The shortcut without the perspective divide must match MultiplyPoint for a matrix made of
    // move, turn and scale.
    ExpectNear(m.MultiplyPoint3x4(p), want, 1e-5f);
    ExpectNear(m.MultiplyVector(p), rot * Vector3::Scale(scale, p), 1e-5f);
    ExpectNear(Matrix4x4::Inverse(m).MultiplyPoint(want), p, 1e-4f);

    // A parent chain: world = parent * child, applied child first.
    Matrix4x4 parent = Matrix4x4::TRS({-1, 4, 0}, Quaternion::Euler(0, 45, 10), {3, 3, 3});
    // The tolerances after this are wider because the scale of 3 and the second product enlarge
    // rounding errors.
    Matrix4x4 world = parent * m;
    ExpectNear(world.MultiplyPoint(p), parent.MultiplyPoint(m.MultiplyPoint(p)), 1e-4f);
    ExpectNear(Matrix4x4::Inverse(world).MultiplyPoint(world.MultiplyPoint(p)), p, 1e-4f);
    ExpectMatrixNear(Matrix4x4::Transpose(Matrix4x4::Transpose(world)), world, 0.f);

    // Singular: no inverse.
    Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    // Starts as a known value to show that a failed TryInverse leaves its output alone. Inverse
    // has no way to report failure and returns the zero matrix instead. Flattening y gives the
    // determinant 0.
    Matrix4x4 untouched = Matrix4x4::identity();
    EXPECT_FALSE(Matrix4x4::TryInverse(flat, untouched));
    ExpectMatrixNear(untouched, Matrix4x4::identity(), 0.f);
    ExpectMatrixNear(Matrix4x4::Inverse(flat), Matrix4x4::zero(), 0.f);
}

TEST(MathsMatrix, ProjectionsAreLeftHandedWithDepthZeroToOne) {
    const float fov = 60, aspect = 16.f / 9.f, zNear = 0.3f, zFar = 100.f;
    Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
    // Half the view height at depth 1, about 0.577 for 60 degrees. At depth 10 the top edge is at
    // y = t * 10, and the side edges are wider by the aspect.
    const float t = std::tan(fov * 0.5f * Mathf::Deg2Rad);
    struct Case {
        Vector3 view, ndc;
    };
    // A negative ndc z is a marker, not a depth: it asks that the result lie strictly between 0
    // and 1, since perspective depth isn't linear.
    const Case cases[] = {
        {{0, 0, zNear}, {0, 0, 0}},
        {{0, 0, zFar}, {0, 0, 1}},
        {{0, t * 10, 10}, {0, 1, -1}},  // z checked separately
        {{-aspect * t * 5, -t * 5, 5}, {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        // MultiplyPoint divides by clip w, so what comes back is already in normalised device
        // coordinates.
        Vector3 ndc = p.MultiplyPoint(c.view);
        EXPECT_NEAR(ndc.x, c.ndc.x, 1e-5f);
        EXPECT_NEAR(ndc.y, c.ndc.y, 1e-5f);
        if (c.ndc.z >= 0) EXPECT_NEAR(ndc.z, c.ndc.z, 1e-5f);
        else EXPECT_TRUE(ndc.z > 0 && ndc.z < 1);
    }
    EXPECT_NEAR((p * Vector4(1, 2, 7, 1)).w, 7.f, 1e-6f);  // clip w is the view depth

    // Takes left, right, bottom, top, near, far. Depth runs from 1 to 11 and maps to 0 and 1,
    // while x and y reach their edges at -1 and 1.
    Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
    ExpectNear(o.MultiplyPoint({4, -2, 1}), {1, -1, 0});
    ExpectNear(o.MultiplyPoint({-4, 2, 11}), {-1, 1, 1});

    // An aspect of 0 or a field of view of 180 has no usable projection; identity is returned in
    // place of infinities.
    ExpectMatrixNear(Matrix4x4::Perspective(60, 0, 1, 10), Matrix4x4::identity(), 0.f);
    ExpectMatrixNear(Matrix4x4::Perspective(180, 1, 1, 10), Matrix4x4::identity(), 0.f);

    // LookAt is the camera's own transform: its forward points at the target.
    Matrix4x4 cam = Matrix4x4::LookAt({0, 0, -10}, {10, 0, 0});
    // From (0, 0, -10) to (10, 0, 0) the direction is (10, 0, 10), normalised to (1, 0, 1) /
    // sqrt(2). MultiplyVector is used so that the camera's position doesn't enter.
    ExpectNear(cam.MultiplyVector(Vector3::forward()), Vector3(1, 0, 1).Normalized());
    ExpectNear(cam.GetPosition(), {0, 0, -10});
}

// ---------------------------------------------------------------------------------------------------
// Scalars

TEST(MathsMathf, RoundingIsHalfToEven) {
    struct Case {
        float in;
        int out;
    };
    // Two rows catch rounding done as floor(x + 0.5). 0.49999997 is the float just below 0.5, and
    // adding 0.5 rounds to 1. At 10000001 floats are 1 apart, so adding 0.5 lands on 10000002.
    const Case cases[] = {{0.5f, 0},   {1.5f, 2},   {2.5f, 2},   {-0.5f, 0},  {-1.5f, -2},    {-2.5f, -2},
                          {3.5f, 4},   {0.49999997f, 0}, {2.6f, 3}, {-2.6f, -3}, {1e7f + 1, 10000001}, {0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
        EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.out)) << c.in;
    }
    // Asks for positive zero. The table can't tell, because -0 compares equal to 0.
    EXPECT_FALSE(std::signbit(Mathf::Round(-0.5f)));
    // Values beyond the range of int stick at its ends, and NaN gives 0; a plain cast would be
    // undefined behaviour for them.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), INT_MAX);
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), INT_MIN);
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
    // Floor goes down, not toward zero, so -0.5 gives -1 where a cast to int would give 0.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
}

TEST(MathsMathf, AnglesAndWrapping) {
    struct Case {
        const char* what;
        float got, want;
    };
    // The results are computed while the table is built. Worked rows: 725 is two turns plus 5;
    // PingPong(3.5, 2) is on its way back at 4 - 3.5 = 0.5; InverseLerp gives (5 - 2) / (6 - 2) =
    // 0.75, and 0 for equal ends, where it would divide by zero. LerpAngle returns 350 + 10 = 360
    // without wrapping to 0.
    const Case cases[] = {
        {"DeltaAngle across 0", Mathf::DeltaAngle(350, 10), 20},
        {"DeltaAngle backward", Mathf::DeltaAngle(10, 350), -20},
        {"DeltaAngle many turns", Mathf::DeltaAngle(0, 725), 5},
        {"LerpAngle short way", Mathf::LerpAngle(350, 10, 0.5f), 360},
        {"MoveTowardsAngle", Mathf::MoveTowardsAngle(350, 10, 5), 355},
        {"Repeat negative", Mathf::Repeat(-1, 360), 359},
        {"PingPong back", Mathf::PingPong(3.5f, 2), 0.5f},
        {"InverseLerp", Mathf::InverseLerp(2, 6, 5), 0.75f},
        {"InverseLerp equal ends", Mathf::InverseLerp(2, 2, 5), 0},
        {"Lerp clamps", Mathf::Lerp(0, 10, 1.5f), 10},
        {"SmoothStep mid", Mathf::SmoothStep(0, 10, 0.5f), 5},
        {"MoveTowards no overshoot", Mathf::MoveTowards(1, 2, 5), 2},
        {"Sign of zero", Mathf::Sign(0), 1},
    };
    // Compared as plain numbers, not on the circle, so 360 and 0 count as different here.
    for (const Case& c : cases) EXPECT_NEAR(c.got, c.want, 1e-4f) << c.what;
    // The sum rounds to the next float above 1, so the two arguments really differ.
    EXPECT_TRUE(Mathf::Approximately(1.f, 1.f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.f, 1.001f));
}

// ---------------------------------------------------------------------------------------------------
// Vectors and rectangles

TEST(MathsVector, DirectionsAndLimits) {
    EXPECT_EQ(Vector3::zero().Normalized(), Vector3::zero());
    EXPECT_FALSE(std::isnan(Vector2(0, 0).Normalized().x));
    // Below some small length a vector counts as having no direction: the result is zero, not (1,
    // 0, 0).
    EXPECT_EQ(Vector3(1e-6f, 0, 0).Normalized(), Vector3::zero());
    ExpectNear(Vector3(0, 3, 4).Normalized(), {0, 0.6f, 0.8f});
    // Left-handed basis: up x forward = right.
    ExpectNear(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());

    // The cosine of this angle is 0.9999995, just a few float steps below 1, so an arccosine of it
    // would be too coarse for the tolerance. Expected is atan(0.001) in degrees.
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {1, 0.001f, 0}), 0.0572958f, 1e-5f);  // small angles stay exact
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {-1, 1, 0}), 135.f, 1e-4f);
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.f);
    EXPECT_NEAR(Vector2::Angle({1, 0}, {0, -1}), 90.f, 1e-4f);

    // Length 10 is cut to 5, which halves each component; the shorter vector on the next line must
    // pass unchanged.
    ExpectNear(Vector3::ClampMagnitude({0, 6, 8}, 5), {0, 3, 4});
    ExpectNear(Vector3::ClampMagnitude({0, 3, 0}, 5), {0, 3, 0});
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 4), {0, 0, 4});
    // A step of 40 over a distance of 10 stops at the target.
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 40), {0, 0, 10});
    ExpectNear(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 3), {2, 4, 6});
    ExpectNear(Vector3::LerpUnclamped({0, 0, 0}, {2, 4, 6}, 1.5f), {3, 6, 9});
    EXPECT_NEAR(Vector4::Distance({1, 1, 1, 1}, {1, 1, 1, 3}), 2.f, 1e-6f);

    // Equality is approximate: 5e-6 apart is equal, 2e-5 is not. The EXPECT_EQ checks on Vector3
    // in these tests inherit that slack.
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3.000005f));
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1, 2, 3.00002f));
    // The conversions are implicit both ways: z is filled with 0 going up and dropped coming down.
    Vector3 fromV2 = Vector2(1, 2);
    Vector2 fromV3 = Vector3(1, 2, 3);
    EXPECT_EQ(fromV2, Vector3(1, 2, 0));
    EXPECT_EQ(fromV3, Vector2(1, 2));
}

TEST(MathsRect, ContainsIsHalfOpenAndTouchingDoesNotOverlap) {
    // Arguments are x, y, width, height, so the far edges are 10 + 30 = 40 and 20 + 40 = 60.
    Rect r(10, 20, 30, 40);
    EXPECT_EQ(r.xMax(), 40.f);
    EXPECT_EQ(r.yMax(), 60.f);
    EXPECT_EQ(r.center(), Vector2(25, 40));
    // The near edges belong to the rectangle and the far ones don't, so rectangles laid side by
    // side don't both claim a point on their shared edge.
    EXPECT_TRUE(r.Contains({10, 20}));
    EXPECT_TRUE(r.Contains({39.9f, 59.9f}));
    EXPECT_FALSE(r.Contains({40, 30}));
    EXPECT_FALSE(r.Contains({20, 60}));
    // A negative width isn't swapped round: the rectangle contains nothing, although -1 lies
    // between -5 and 0.
    EXPECT_FALSE(Rect(0, 0, -5, 5).Contains({-1, 1}));
    EXPECT_TRUE(r.Overlaps(Rect(39, 59, 10, 10)));
    // Shares just the edge x = 40 with r, which has no area and so is no overlap.
    EXPECT_FALSE(r.Overlaps(Rect(40, 20, 10, 10)));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 8), Rect(1, 2, 3, 6));
}

// ---------------------------------------------------------------------------------------------------
// Colours

TEST(MathsColor, ParsesRichTextColours) {
    struct Good {
        const char* text;
        Color32 want;
    };
    // Digits go red, green, blue and optionally alpha, in either case; without alpha it is 255.
    // The last row shows that fully transparent black is a success, not a failure value.
    const Good good[] = {
        {"#FF8000", {255, 128, 0, 255}},
        {"#ff8000", {255, 128, 0, 255}},
        {"#12aBcD80", {0x12, 0xab, 0xcd, 0x80}},
        {"#00000000", {0, 0, 0, 0}},
    };
    for (const Good& g : good) {
        Color32 c;
        ASSERT_TRUE(TryParseHtmlColor(g.text, c)) << g.text;
        EXPECT_EQ(c, g.want) << g.text;
    }
    Color f;
    ASSERT_TRUE(TryParseHtmlColor("#FF800080", f));
    // 0x80 is 128, so the float is 128 / 255, a little over 0.5.
    EXPECT_EQ(f, Color(1, 128 / 255.f, 0, 128 / 255.f));

    // Covers wrong digit counts (5, 7 and 9), a missing #, and signs, spaces and an 0x prefix,
    // which common number parsers such as strtol would let through.
    const char* bad[] = {"", "#", "FF8000", "#FF800", "#FF80000", "#FF8000801", "#GG0000",
                         "#-10000", "#+10000", "# FF800", "#FF8000 ", "#0xFF00", "red"};
    for (const char* text : bad) {
        // Starts from a value no parse here would produce, to show that failure leaves the output
        // as it was.
        Color32 c(1, 2, 3, 4);
        EXPECT_FALSE(TryParseHtmlColor(text, c)) << text;
        EXPECT_EQ(c, Color32(1, 2, 3, 4)) << text;
    }
}

TEST(MathsColor, ByteConversionsClampAndRound) {
    // 0.5 * 255 = 127.5 rounds up to 128, while 1.2 and -0.1 are clamped to 255 and 0.
    EXPECT_EQ(Color32(Color(0.5f, 1.2f, -0.1f, 1)), Color32(128, 255, 0, 255));
    // Dividing by 255 and multiplying back may land just below the whole number; cutting off the
    // fraction could then lose a step, so rounding is needed.
    EXPECT_EQ(Color32(Color(100 / 255.f, 1 / 255.f, 254 / 255.f, 0)), Color32(100, 1, 254, 0));
    for (int v : {0, 1, 127, 128, 200, 255}) {
        auto b = static_cast<std::uint8_t>(v);
        EXPECT_EQ(Color32(Color(Color32(b, b, b, b))), Color32(b, b, b, b)) << v;
    }
    // Alpha stays 1 because black is opaque too.
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.25f), Color(0.25f, 0.25f, 0.25f, 1));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 4), Color::white());
    // Multiplication goes component by component and nothing is clamped: red * gray keeps alpha 1,
    // blue * 0.5 has alpha 0.5, and the sum is 1.5.
    EXPECT_EQ(Color::red() * Color::gray() + Color::blue() * 0.5f, Color(0.5f, 0, 0.5f, 1.5f));
    EXPECT_EQ(Color32(Color::yellow()), Color32(255, 235, 4, 255));
}
