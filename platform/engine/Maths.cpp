/*
 * Does the arithmetic for scalars, vectors, quaternions, matrices, colours and rectangles, with no
 * state kept between calls. The scalar helpers sit at the bottom: clamped interpolations limit t
 * there and pass on to their unclamped forms. Directions become rotations through cross products
 * and a basis conversion, with a shortest-arc rotation as fallback, and rotations become matrices
 * through TRS, which LookAt and Rotate reuse. Rotation angles are in degrees and turn into radians
 * at the trigonometric calls. Steps that are sensitive to cancellation, such as the matrix inverse
 * and the Euler read-back, run in double and narrow to float at the end.
 */
#include "platform/engine/Maths.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace eng {

namespace {

// Below this length a vector has no usable direction.
constexpr float kNormalizeMin = 1e-5f;
// Vectors closer than 1e-5 compare equal.
constexpr float kEqualSqr = 1e-10f;

// Degrees wrapped into [0, 360) as a float (a value just below 360 would otherwise round up to it).
float Wrap360(double degrees) {
    // fmod keeps the sign of its dividend, so -450 becomes -90 here and the next line lifts it to
    // 270.
    double d = std::fmod(degrees, 360.0);
    if (d < 0) d += 360.0;
    float f = static_cast<float>(d);
    if (f >= 360.f) f = 0.f;
    return f + 0.f;  // no -0
}

// Converting NaN or an out-of-range value to int is undefined, so those cases are settled before
// the cast. The parameter is double because it holds both int limits exactly, while 2147483647 as
// a float rounds to 2147483648.
int SaturateToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Mathf

float Mathf::Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
int Mathf::Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
// NaN fails both comparisons in Clamp and comes back as NaN, so interpolating with a NaN t gives
// NaN.
float Mathf::Clamp01(float value) { return Clamp(value, 0.f, 1.f); }
float Mathf::Abs(float f) { return std::fabs(f); }
int Mathf::Abs(int i) { return i < 0 ? -i : i; }
// A NaN on either side makes the comparison false and selects b: Min(NaN, 1) is 1, but Min(1, NaN)
// is NaN. Max behaves the same way.
float Mathf::Min(float a, float b) { return a < b ? a : b; }
float Mathf::Max(float a, float b) { return a > b ? a : b; }
int Mathf::Min(int a, int b) { return a < b ? a : b; }
int Mathf::Max(int a, int b) { return a > b ? a : b; }
float Mathf::Sign(float f) { return f < 0.f ? -1.f : 1.f; }

float Mathf::Round(float f) {
    // Infinity minus its own floor would be NaN below, so non-finite values leave early.
    if (!std::isfinite(f)) return f;
    // Done by hand rather than through the FP environment's rounding mode, which a library may change.
    // f - floor(f) is exact for floats, so the tie test is exact too.
    float lo = std::floor(f);
    float frac = f - lo;
    float r;
    // A tie goes to the even neighbour: 2.5 has lo 2, which is even, and stays 2; 3.5 has lo 3 and
    // becomes 4; -1.5 has lo -2 and stays -2.
    if (frac > 0.5f) r = lo + 1.f;
    else if (frac < 0.5f) r = lo;
    else r = std::fmod(lo, 2.f) == 0.f ? lo : lo + 1.f;
    return r == 0.f ? 0.f : r;  // -0.5 rounds to 0, not -0
}
float Mathf::Floor(float f) { return std::floor(f); }
float Mathf::Ceil(float f) { return std::ceil(f); }
int Mathf::RoundToInt(float f) { return SaturateToInt(Round(f)); }
int Mathf::FloorToInt(float f) { return SaturateToInt(std::floor(f)); }
int Mathf::CeilToInt(float f) { return SaturateToInt(std::ceil(f)); }

float Mathf::Sqrt(float f) { return std::sqrt(f); }
float Mathf::Pow(float f, float p) { return std::pow(f, p); }
float Mathf::Sin(float radians) { return std::sin(radians); }
float Mathf::Cos(float radians) { return std::cos(radians); }
float Mathf::Tan(float radians) { return std::tan(radians); }
float Mathf::Asin(float f) { return std::asin(f); }
float Mathf::Acos(float f) { return std::acos(f); }
float Mathf::Atan(float f) { return std::atan(f); }
float Mathf::Atan2(float y, float x) { return std::atan2(y, x); }

float Mathf::Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float Mathf::LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// The inequality test guards the division. Reversed ends work as well: InverseLerp(10, 0, 2) is -8
// / -10 = 0.8.
float Mathf::InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.f; }

// Wraps the difference into one turn, then reads the upper half as negative. From 350 to 10 the
// raw -340 wraps to 20; from 10 to 350 the raw 340 becomes -20. Exactly half a turn stays +180.
float Mathf::DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.f);
    if (d > 180.f) d -= 360.f;
    return d;
}
// LerpAngle(350, 10, 0.5) is 350 + 20 * 0.5 = 360, not 0, so callers that need a wrapped angle
// must wrap it themselves.
float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Testing the remaining distance first returns target exactly and prevents an overshoot. A
    // negative maxDelta fails the test, so the step below leads away from target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float d = DeltaAngle(current, target);
    // Within reach the result is current + d rather than target, which keeps it on current's side
    // of the wrap: 350 toward 10 with a step of 30 gives 370. With a step of 5 the call below
    // heads for 370 and gives 355.
    if (-maxDelta < d && d < maxDelta) return current + d;
    return MoveTowards(current, current + d, maxDelta);
}

// The tolerance scales with the larger magnitude, so near 1000 it is about 0.001. The comparison
// is strict, so the floor of eight denormals is what lets two zeros compare equal.
bool Mathf::Approximately(float a, float b) {
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.f);
}

// floor rather than fmod makes negative input wrap upward: Repeat(-1, 3) is -1 + 3 = 2. The clamp
// catches rounding that lands outside the range, and it admits length itself; DeltaAngle copes,
// since 360 there becomes 0.
float Mathf::Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.f, length); }
float Mathf::PingPong(float t, float length) {
    // One full bounce is twice length. With length 3, t = 4 stays 4 after the wrap and then gives
    // 3 - |4 - 3| = 2, already on the way back.
    t = Repeat(t, length * 2.f);
    return length - std::fabs(t - length);
}
float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // 3t^2 - 2t^3 has zero slope at both ends, so motion starts and stops gently: 0.25 becomes
    // 0.15625, while 0.5 stays 0.5.
    t = -2.f * t * t * t + 3.f * t * t;
    // Weighting both ends, instead of adding a scaled difference, returns finite `from` and `to`
    // exactly at t = 0 and t = 1.
    return to * t + from * (1.f - t);
}

// ---------------------------------------------------------------------------------------------------
// Vector2

float Vector2::Magnitude() const { return std::sqrt(x * x + y * y); }
// Avoids the square root, which is enough for comparing lengths, as operator== and ClampMagnitude
// do.
float Vector2::SqrMagnitude() const { return x * x + y * y; }
Vector2 Vector2::Normalized() const {
    float m = Magnitude();
    return m > kNormalizeMin ? *this / m : zero();
}
float Vector2::Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
Vector2 Vector2::Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
float Vector2::Distance(const Vector2& a, const Vector2& b) { return (a - b).Magnitude(); }
Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector2 Vector2::LerpUnclamped(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }
Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    Vector2 d = target - current;
    float dist = d.Magnitude();
    // With a negative step the first test fails even at zero distance, so the second is needed to
    // avoid 0 / 0. Otherwise the unit direction is scaled by the step: from (0, 0) to (3, 4) with
    // step 2, dist is 5 and the result is (1.2, 1.6).
    if (dist <= maxDistanceDelta || dist == 0.f) return target;
    return current + d / dist * maxDistanceDelta;
}
float Vector2::Angle(const Vector2& from, const Vector2& to) {
    // atan2 of |cross| and dot keeps small angles accurate, where acos of the dot would not.
    float cross = from.x * to.y - from.y * to.x;
    // Cross and dot both carry the product of the two lengths, which cancels in atan2, so the
    // inputs need not be unit. From (1, 0) to (1, 1) both are 1, giving 45 degrees.
    return std::atan2(std::fabs(cross), Dot(from, to)) * Mathf::Rad2Deg;
}
Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    float sq = v.SqrMagnitude();
    // Comparing squares spares the root for vectors that are short enough. A zero vector also
    // returns here, so the division below has a non-zero length.
    if (sq <= maxLength * maxLength) return v;
    return v / std::sqrt(sq) * maxLength;
}
// The tolerance makes equality non-transitive: points at x = 0, 0.8e-5 and 1.6e-5 match their
// neighbours, but the first and last differ. Do not use it as the equality of a hash key.
bool operator==(const Vector2& a, const Vector2& b) { return (a - b).SqrMagnitude() < kEqualSqr; }

// ---------------------------------------------------------------------------------------------------
// Vector3

float Vector3::Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
float Vector3::SqrMagnitude() const { return x * x + y * y + z * z; }
Vector3 Vector3::Normalized() const {
    float m = Magnitude();
    // The result has length about 1 or is exactly zero, so LookRotation and FromToRotation can
    // compare it with zero to detect a missing direction. A NaN length fails the test and gives
    // zero too.
    return m > kNormalizeMin ? *this / m : zero();
}
float Vector3::Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 Vector3::Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vector3 Vector3::Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 d = target - current;
    float dist = d.Magnitude();
    if (dist <= maxDistanceDelta || dist == 0.f) return target;
    return current + d / dist * maxDistanceDelta;
}
float Vector3::Angle(const Vector3& from, const Vector3& to) {
    // The cross length and the dot are the sine and cosine of the angle times the same factor, so
    // no normalising is needed and there is no acos argument to clamp.
    return std::atan2(Cross(from, to).Magnitude(), Dot(from, to)) * Mathf::Rad2Deg;
}
Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    float sq = v.SqrMagnitude();
    if (sq <= maxLength * maxLength) return v;
    return v / std::sqrt(sq) * maxLength;
}
bool operator==(const Vector3& a, const Vector3& b) { return (a - b).SqrMagnitude() < kEqualSqr; }

// ---------------------------------------------------------------------------------------------------
// Vector4

float Vector4::Magnitude() const { return std::sqrt(SqrMagnitude()); }
// w counts like the other components, so for a homogeneous point with w = 1 this is not the
// squared length of its position.
float Vector4::SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
Vector4 Vector4::Normalized() const {
    float m = Magnitude();
    return m > kNormalizeMin ? *this / m : zero();
}
float Vector4::Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
Vector4 Vector4::Scale(const Vector4& a, const Vector4& b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
float Vector4::Distance(const Vector4& a, const Vector4& b) { return (a - b).Magnitude(); }
Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector4 Vector4::LerpUnclamped(const Vector4& a, const Vector4& b, float t) { return a + (b - a) * t; }
Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    Vector4 d = target - current;
    float dist = d.Magnitude();
    if (dist <= maxDistanceDelta || dist == 0.f) return target;
    return current + d / dist * maxDistanceDelta;
}
bool operator==(const Vector4& a, const Vector4& b) { return (a - b).SqrMagnitude() < kEqualSqr; }

// ---------------------------------------------------------------------------------------------------
// Quaternion

namespace {

// Scaled and Sum treat a quaternion as four plain numbers. A weighted sum is generally not of unit
// length, so both interpolations normalise what they build from them.
Quaternion Scaled(const Quaternion& q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }
Quaternion Sum(const Quaternion& a, const Quaternion& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }

// Rotation matrix (rows of columns x, y, z axes) to quaternion, choosing the stable branch.
Quaternion FromBasis(const Vector3& xAxis, const Vector3& yAxis, const Vector3& zAxis) {
    // In mRC, R is the row and C the column, so each axis fills one column.
    float m00 = xAxis.x, m10 = xAxis.y, m20 = xAxis.z;
    float m01 = yAxis.x, m11 = yAxis.y, m21 = yAxis.z;
    float m02 = zAxis.x, m12 = zAxis.y, m22 = zAxis.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // For a rotation the trace is 4w^2 - 1, so a positive one means |w| is above 0.5 and dividing
    // by it is stable. Here s is 1 / (4w): the identity has trace 3, s = 0.25 and w = 0.25 / 0.25
    // = 1.
    if (trace > 0.f) {
        float s = 0.5f / std::sqrt(trace + 1.f);
        q = {(m21 - m12) * s, (m02 - m20) * s, (m10 - m01) * s, 0.25f / s};
    } else if (m00 > m11 && m00 > m22) {
        // With a small w, the largest diagonal entry picks the largest of x, y and z as divisor,
        // keeping it well away from zero. Here s is 4|x|: a half turn about x has diagonal 1, -1,
        // -1, so s is 4 and x is 1. The next two branches do the same for y and z.
        float s = 2.f * std::sqrt(1.f + m00 - m11 - m22);
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = 2.f * std::sqrt(1.f + m11 - m00 - m22);
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = 2.f * std::sqrt(1.f + m22 - m00 - m11);
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    // The halving that quaternions need is folded into the constant: 90 degrees becomes pi/4.
    // Euler(90, 0, 0) thus has sx = cx = 0.7071 and gives (0.7071, 0, 0, 0.7071).
    const double k = 3.14159265358979323846 / 360.0;  // degrees to half-angle radians
    double sx = std::sin(x * k), cx = std::cos(x * k);
    double sy = std::sin(y * k), cy = std::cos(y * k);
    double sz = std::sin(z * k), cz = std::cos(z * k);
    // Expanded AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
    return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
            static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}
Quaternion Quaternion::Euler(const Vector3& d) { return Euler(d.x, d.y, d.z); }

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    // Squared in double because a float component of 1e20 would overflow to infinity.
    double len = std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
    if (len < 1e-20) return identity();
    double half = degrees * (3.14159265358979323846 / 360.0);
    // Dividing by len here normalises the axis and applies the sine in one factor: 90 degrees
    // about (0, 2, 0) has s = 0.7071 / 2, so y comes out as 0.7071.
    double s = std::sin(half) / len;
    return {static_cast<float>(axis.x * s), static_cast<float>(axis.y * s), static_cast<float>(axis.z * s),
            static_cast<float>(std::cos(half))};
}

Vector3 Quaternion::eulerAngles() const {
    // Work in double on the normalised quaternion: the read-back is sensitive near the poles.
    double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    // A zero quaternion cannot be normalised and reads as no rotation.
    if (n == 0) return Vector3::zero();
    double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    // Entries of R = Ry(y) Rx(x) Rz(z) that the angles come from.
    double m00 = 1 - 2 * (qy * qy + qz * qz), m01 = 2 * (qx * qy - qz * qw), m02 = 2 * (qx * qz + qy * qw);
    double m10 = 2 * (qx * qy + qz * qw), m11 = 1 - 2 * (qx * qx + qz * qz), m12 = 2 * (qy * qz - qx * qw);
    double m20 = 2 * (qx * qz - qy * qw), m21 = 2 * (qy * qz + qx * qw), m22 = 1 - 2 * (qx * qx + qy * qy);
    const double toDeg = 180.0 / 3.14159265358979323846;

    // In this rotation order m12 is -sin x, while m02 and m22 are sin y and cos y, each times cos
    // x. Their hypotenuse is therefore |cos x|, and the same factor cancels in the atan2 calls for
    // y and z.
    double sinX = -m12;                  // sin(pitch)
    double cosX = std::hypot(m02, m22);  // cos(pitch) >= 0 picks x in [-90, 90]
    double ex, ey, ez;
    // Below this limit, about 0.006 degrees from the pole, m02, m22, m10 and m11 all shrink toward
    // zero and the ordinary formulas would amplify rounding noise.
    if (cosX < 1e-4) {
        // Gimbal: yaw and roll turn about the same axis, so it all goes to y. Only y - z (at +90) or
        // y + z (at -90) is defined: m00 + m21 = (1 + sinX) cos(y - z), m00 - m21 = (1 - sinX) cos(y + z).
        ex = sinX > 0 ? 90.0 : -90.0;
        // Since z is reported as 0, y takes the whole defined combination: Euler(90, 50, 20) reads
        // back as (90, 30, 0), and Euler(-90, 50, 20) as (270, 70, 0).
        ey = sinX > 0 ? std::atan2(m01 - m20, m00 + m21) * toDeg : std::atan2(-(m01 + m20), m00 - m21) * toDeg;
        ez = 0;
    } else {
        ex = std::atan2(sinX, cosX) * toDeg;
        ey = std::atan2(m02, m22) * toDeg;
        ez = std::atan2(m10, m11) * toDeg;
    }
    // atan2 yields -180 to 180, so a pitch of -30 is reported as 330.
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    Quaternion q = Normalized();
    // Rounding can leave w slightly beyond 1, where acos would return NaN.
    double w = std::clamp(double(q.w), -1.0, 1.0);
    double half = std::acos(w);
    double s = std::sin(half);
    degrees = static_cast<float>(2.0 * half * (180.0 / 3.14159265358979323846));
    // With no sine there is no axis to divide out, so x is reported by convention. A w of -1, a
    // full turn, lands here as well and reads 0 rather than 360.
    if (s < 1e-7) {
        axis = Vector3::right();
        degrees = 0;
        return;
    }
    axis = Vector3(static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s));
}

Quaternion Quaternion::Normalized() const {
    float n = std::sqrt(Dot(*this, *this));
    // Keeps the reciprocal below from dividing by zero.
    if (n < 1e-12f) return identity();
    return Scaled(*this, 1.f / n);
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    // For a unit q this is 1 and the result is the plain conjugate. The division makes other
    // lengths work too: (0, 0, 0, 2) inverts to (0, 0, 0, 0.5).
    float n = Dot(q, q);
    if (n == 0.f) return {0, 0, 0, 0};
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign of the dot is dropped.
    float d = std::fabs(Dot(a, b));
    // acos is so steep near 1 that float rounding would show up as a visible angle. The cut-off
    // means turns below about 0.16 degrees read as 0, and operator== and RotateTowards share that
    // limit.
    if (d > 0.999999f) return 0.f;
    return std::acos(std::min(d, 1.f)) * 2.f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float tb = Dot(a, b) < 0.f ? -t : t;  // toward -b: the shorter arc
    return Sum(Scaled(a, 1.f - t), Scaled(b, tb)).Normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }
Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion to = b;
    float d = Dot(a, b);
    // Of the two quaternions for the same orientation, this takes the one nearer to a, so the path
    // does not go the long way round.
    if (d < 0.f) {
        to = Scaled(b, -1.f);
        d = -d;
    }
    // The dot with `to` is positive by now, so LerpUnclamped will not flip it again.
    if (d > 0.9995f) return LerpUnclamped(a, to, t);  // nearly parallel: sin(theta) would vanish
    float theta = std::acos(std::min(d, 1.f));
    float s = std::sin(theta);
    // theta is half the turn between the orientations. From the identity to 90 degrees about y it
    // is 45 degrees; at t = 0.5 both weights are sin 22.5 / sin 45 = 0.5412, which yields a 45
    // degree turn.
    return Sum(Scaled(a, std::sin((1.f - t) * theta) / s), Scaled(to, std::sin(t * theta) / s)).Normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    // The zero test comes first because a negative maxDegrees fails the second one and would then
    // be divided by zero.
    if (angle == 0.f || maxDegrees >= angle) return to;
    // Constant speed turns the share of the angle into a share of t: 30 of 90 degrees is t = 1/3.
    // The unclamped form lets a negative step turn away from `to`.
    return SlerpUnclamped(from, to, maxDegrees / angle);
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    Vector3 z = forward.Normalized();
    if (z == Vector3::zero()) return identity();
    Vector3 xAxis = Vector3::Cross(upwards, z);
    // `upwards` is parallel to the view direction, or zero, so it cannot fix the roll and
    // normalising the cross product would be meaningless.
    if (xAxis.SqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), z);
    xAxis = xAxis.Normalized();
    // z and xAxis are unit and square to each other, so their product is already unit. With
    // forward (0, 0, 1) and up (0, 1, 0), xAxis is (1, 0, 0), yAxis is (0, 1, 0), and the result
    // is the identity.
    Vector3 yAxis = Vector3::Cross(z, xAxis);
    return FromBasis(xAxis, yAxis, z);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 f = from.Normalized(), t = to.Normalized();
    if (f == Vector3::zero() || t == Vector3::zero()) return identity();
    float d = Vector3::Dot(f, t);
    // For opposite directions both the cross product and 1 + d approach zero, so the formula at
    // the end would have no axis left.
    if (d < -0.999999f) {
        // Opposite: half a turn about any axis square to `from`.
        Vector3 axis = Vector3::Cross(Vector3::right(), f);
        // If f lies along x the first product vanishes, and up is then certain to be square to it.
        // AngleAxis normalises whichever axis is chosen.
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), f);
        return AngleAxis(180.f, axis);
    }
    Vector3 c = Vector3::Cross(f, t);
    // (sin a, 1 + cos a) is (sin a/2, cos a/2) times 2 cos a/2, so normalising yields the half
    // angle without trigonometry. From right to up, c is (0, 0, 1) and d is 0, giving (0, 0,
    // 0.7071, 0.7071): 90 degrees about z.
    return Quaternion(c.x, c.y, c.z, 1.f + d).Normalized();
}

// The product is not renormalised, so rounding in a long chain can move it off unit length;
// Normalized restores it.
Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(const Quaternion& q, const Vector3& v) {
    // v + 2w (u x v) + 2 u x (u x v), u the vector part.
    Vector3 u(q.x, q.y, q.z);
    // This short form relies on q being unit, as it does not divide by the norm. For 90 degrees
    // about y and v = (0, 0, 1), t is (1.4142, 0, 0), t * w adds (1, 0, 0) and the last cross
    // product adds (0, 0, -1), so forward becomes right.
    Vector3 t = Vector3::Cross(u, v) * 2.f;
    return v + t * q.w + Vector3::Cross(u, t);
}

// Meant for unit quaternions: a zero quaternion has dot 0 and is not even equal to itself.
bool operator==(const Quaternion& a, const Quaternion& b) { return std::fabs(Quaternion::Dot(a, b)) > 0.999999f; }

// ---------------------------------------------------------------------------------------------------
// Matrix4x4

Vector4 Matrix4x4::GetColumn(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]}; }
// Storage runs down the columns, so neighbours in a row are four elements apart.
Vector4 Matrix4x4::GetRow(int r) const { return {m[r], m[4 + r], m[8 + r], m[12 + r]}; }
void Matrix4x4::SetColumn(int c, const Vector4& v) {
    m[c * 4] = v.x;
    m[c * 4 + 1] = v.y;
    m[c * 4 + 2] = v.z;
    m[c * 4 + 3] = v.w;
}
void Matrix4x4::SetRow(int r, const Vector4& v) {
    m[r] = v.x;
    m[4 + r] = v.y;
    m[8 + r] = v.z;
    m[12 + r] = v.w;
}
Vector3 Matrix4x4::GetPosition() const { return {m[12], m[13], m[14]}; }

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
    Matrix4x4 r = identity();
    r.SetColumn(3, {v.x, v.y, v.z, 1});
    return r;
}
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) { return TRS(Vector3::zero(), q, Vector3::one()); }
Matrix4x4 Matrix4x4::Scale(const Vector3& s) {
    // A default matrix is all zeros, so the diagonal is all that needs writing.
    Matrix4x4 r;
    r(0, 0) = s.x;
    r(1, 1) = s.y;
    r(2, 2) = s.z;
    r(3, 3) = 1;
    return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
    // The products below assume a unit rotation; TRS does not normalise it.
    const Quaternion& q = rot;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    // Column 0 is where the x axis lands. Scaling whole columns applies scale before rotation,
    // along the object's own axes. For 90 degrees about y, yy and wy are 0.5, so this column is
    // (0, 0, -1) * scale.x.
    r.SetColumn(0, Vector4(1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy), 0) * scale.x);
    r.SetColumn(1, Vector4(2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx), 0) * scale.y);
    r.SetColumn(2, Vector4(2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy), 0) * scale.z);
    r.SetColumn(3, {pos.x, pos.y, pos.z, 1});
    return r;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    // When `from` equals `to` the direction is zero, LookRotation gives the identity, and a pure
    // translation remains.
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    // The field of view is tested through a negated range, so NaN is rejected as well.
    if (!(fovDegrees > 0.f && fovDegrees < 180.f) || aspect == 0.f || zNear == zFar) return identity();
    // The cotangent of half the field of view: 90 degrees gives 1, and a narrower 60 gives 1.732,
    // which enlarges the image.
    float f = 1.f / std::tan(fovDegrees * 0.5f * Mathf::Deg2Rad);
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // With zNear 1 and zFar 3 this is 1.5 and the next entry is -1.5: depth 1 gives 0 / 1 = 0, and
    // depth 3 gives (4.5 - 1.5) / 3 = 1.
    r(2, 2) = zFar / (zFar - zNear);
    r(2, 3) = -zNear * zFar / (zFar - zNear);
    // Copies the view depth into w, which MultiplyPoint later divides by to make distant things
    // smaller.
    r(3, 2) = 1;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    if (left == right || bottom == top || zNear == zFar) return identity();
    Matrix4x4 r;
    // Scale and offset together map the box edges to -1 and 1: for left 0 and right 4 they are 0.5
    // and -1, so 0 goes to -1 and 4 goes to 1.
    r(0, 0) = 2.f / (right - left);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 1) = 2.f / (top - bottom);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 2) = 1.f / (zFar - zNear);
    r(2, 3) = -zNear / (zFar - zNear);
    // w stays 1, so size does not depend on depth.
    r(3, 3) = 1;
    return r;
}

bool Matrix4x4::TryInverse(const Matrix4x4& a, Matrix4x4& out) {
    // Cofactor expansion in double: transforms chained through deep parents keep their precision.
    double s[16], inv[16];
    // The input is copied in full before anything is written, so `out` may be the same matrix as
    // `a`.
    for (int i = 0; i < 16; ++i) s[i] = a.m[i];
    // inv collects the signed cofactors already in transposed position, so dividing by the
    // determinant is all that remains. The index pattern suits column-major storage as well as
    // row-major, because transposing a matrix transposes its inverse.
    inv[0] = s[5] * s[10] * s[15] - s[5] * s[11] * s[14] - s[9] * s[6] * s[15] + s[9] * s[7] * s[14] + s[13] * s[6] * s[11] - s[13] * s[7] * s[10];
    inv[4] = -s[4] * s[10] * s[15] + s[4] * s[11] * s[14] + s[8] * s[6] * s[15] - s[8] * s[7] * s[14] - s[12] * s[6] * s[11] + s[12] * s[7] * s[10];
    inv[8] = s[4] * s[9] * s[15] - s[4] * s[11] * s[13] - s[8] * s[5] * s[15] + s[8] * s[7] * s[13] + s[12] * s[5] * s[11] - s[12] * s[7] * s[9];
    inv[12] = -s[4] * s[9] * s[14] + s[4] * s[10] * s[13] + s[8] * s[5] * s[14] - s[8] * s[6] * s[13] - s[12] * s[5] * s[10] + s[12] * s[6] * s[9];
    inv[1] = -s[1] * s[10] * s[15] + s[1] * s[11] * s[14] + s[9] * s[2] * s[15] - s[9] * s[3] * s[14] - s[13] * s[2] * s[11] + s[13] * s[3] * s[10];
    inv[5] = s[0] * s[10] * s[15] - s[0] * s[11] * s[14] - s[8] * s[2] * s[15] + s[8] * s[3] * s[14] + s[12] * s[2] * s[11] - s[12] * s[3] * s[10];
    inv[9] = -s[0] * s[9] * s[15] + s[0] * s[11] * s[13] + s[8] * s[1] * s[15] - s[8] * s[3] * s[13] - s[12] * s[1] * s[11] + s[12] * s[3] * s[9];
    inv[13] = s[0] * s[9] * s[14] - s[0] * s[10] * s[13] - s[8] * s[1] * s[14] + s[8] * s[2] * s[13] + s[12] * s[1] * s[10] - s[12] * s[2] * s[9];
    inv[2] = s[1] * s[6] * s[15] - s[1] * s[7] * s[14] - s[5] * s[2] * s[15] + s[5] * s[3] * s[14] + s[13] * s[2] * s[7] - s[13] * s[3] * s[6];
    inv[6] = -s[0] * s[6] * s[15] + s[0] * s[7] * s[14] + s[4] * s[2] * s[15] - s[4] * s[3] * s[14] - s[12] * s[2] * s[7] + s[12] * s[3] * s[6];
    inv[10] = s[0] * s[5] * s[15] - s[0] * s[7] * s[13] - s[4] * s[1] * s[15] + s[4] * s[3] * s[13] + s[12] * s[1] * s[7] - s[12] * s[3] * s[5];
    inv[14] = -s[0] * s[5] * s[14] + s[0] * s[6] * s[13] + s[4] * s[1] * s[14] - s[4] * s[2] * s[13] - s[12] * s[1] * s[6] + s[12] * s[2] * s[5];
    inv[3] = -s[1] * s[6] * s[11] + s[1] * s[7] * s[10] + s[5] * s[2] * s[11] - s[5] * s[3] * s[10] - s[9] * s[2] * s[7] + s[9] * s[3] * s[6];
    inv[7] = s[0] * s[6] * s[11] - s[0] * s[7] * s[10] - s[4] * s[2] * s[11] + s[4] * s[3] * s[10] + s[8] * s[2] * s[7] - s[8] * s[3] * s[6];
    inv[11] = -s[0] * s[5] * s[11] + s[0] * s[7] * s[9] + s[4] * s[1] * s[11] - s[4] * s[3] * s[9] - s[8] * s[1] * s[7] + s[8] * s[3] * s[5];
    inv[15] = s[0] * s[5] * s[10] - s[0] * s[6] * s[9] - s[4] * s[1] * s[10] + s[4] * s[2] * s[9] + s[8] * s[1] * s[6] - s[8] * s[2] * s[5];
    // Reuses four cofactors computed above instead of expanding again.
    double det = s[0] * inv[0] + s[1] * inv[4] + s[2] * inv[8] + s[3] * inv[12];
    // The test is for exactly zero because small determinants can be legitimate: a uniform scale
    // of 0.001 has one of 1e-9. The finiteness test rejects matrices containing NaN or infinity.
    if (det == 0.0 || !std::isfinite(det)) return false;
    for (int i = 0; i < 16; ++i) out.m[i] = static_cast<float>(inv[i] / det);
    return true;
}

Matrix4x4 Matrix4x4::Inverse(const Matrix4x4& a) {
    Matrix4x4 r;
    if (!TryInverse(a, r)) return zero();
    return r;
}

Matrix4x4 Matrix4x4::Transpose(const Matrix4x4& a) {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r(row, col) = a(col, row);
    return r;
}

float Matrix4x4::Determinant(const Matrix4x4& a) {
    // Laplace expansion along the first column with 2x2 minors of the lower rows.
    auto e = [&a](int r, int c) { return double(a(r, c)); };
    // s0 to s5 are the minors of rows 0 and 1 for column pairs 01, 02, 03, 12, 13 and 23; c5 down
    // to c0 are those of rows 2 and 3 for the columns left over. The final sum pairs them: for
    // Scale(2, 3, 4), s0 is 6, c5 is 4 and the result is 24.
    double s0 = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1), s1 = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
    double s2 = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3), s3 = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
    double s4 = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3), s5 = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
    double c5 = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3), c4 = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
    double c3 = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2), c2 = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
    double c1 = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2), c0 = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
    return static_cast<float>(s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0);
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    Vector4 r = *this * Vector4(p, 1.f);
    // A TRS matrix gives w = 1, and dividing changes nothing. Under Perspective w is the view
    // depth, so a point level with the camera has w 0 and is returned undivided.
    if (r.w == 0.f) return r;
    return Vector3(r) / r.w;
}
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3), a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    const Matrix4x4& a = *this;
    // The translation column is left out but scale still applies, so a unit direction may come
    // back with another length.
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    // Results go into a separate matrix, so assigning the product back to one of the operands is
    // fine.
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            r(row, col) = a(row, 0) * b(0, col) + a(row, 1) * b(1, col) + a(row, 2) * b(2, col) + a(row, 3) * b(3, col);
    return r;
}

Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
            a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

// ---------------------------------------------------------------------------------------------------
// Colours

Color::Color(const Color32& c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}

Color Color::Lerp(const Color& x, const Color& y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
Color Color::LerpUnclamped(const Color& x, const Color& y, float t) { return x + (y - x) * t; }
// One byte step is 1/255, about 0.0039 and far above the tolerance, so colours made from different
// bytes stay distinct.
bool operator==(const Color& x, const Color& y) { return Vector4(x.r, x.g, x.b, x.a) == Vector4(y.r, y.g, y.b, y.a); }


bool TryParseHtmlColor(std::string_view text, Color32& out) {
    // The length is checked first, so an empty view is not indexed.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    // Seven characters give three rounds and nine give four, so the short form keeps the preset
    // alpha of 255. For "#FF8000" the pairs start at 1, 3 and 5 and yield 255, 128 and 0.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const char* first = text.data() + 1 + i * 2;
        // from_chars takes no sign or prefix for an unsigned base-16 read; both digits must be used.
        unsigned v = 0;
        auto [end, ec] = std::from_chars(first, first + 2, v, 16);
        // A pair such as "1G" parses one digit without an error, so the end position must be
        // checked too.
        if (ec != std::errc() || end != first + 2) return false;
        bytes[i] = static_cast<std::uint8_t>(v);
    }
    out = Color32(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

bool TryParseHtmlColor(std::string_view text, Color& out) {
    Color32 c;
    if (!TryParseHtmlColor(text, c)) return false;
    // Goes through Color's converting constructor, so a byte of 128 becomes about 0.502.
    out = c;
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Rect

Rect Rect::MinMaxRect(float xmin, float ymin, float xmax, float ymax) { return {xmin, ymin, xmax - xmin, ymax - ymin}; }
Vector2 Rect::center() const { return {x + width * 0.5f, y + height * 0.5f}; }
// Half-open edges give a shared border to one side: x = 4 lies in a rectangle starting at 4, not
// in one ending there. A negative size puts the max edge below the min, so no point passes.
bool Rect::Contains(const Vector2& p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
bool Rect::Overlaps(const Rect& o) const {
    // Two spans meet when each one begins before the other ends. The comparisons are strict, so 0
    // to 4 and 4 to 8 do not overlap.
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
}

}  // namespace eng
