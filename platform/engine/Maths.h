// Maths types of the engine: vectors, quaternions, 4x4 matrices, colours, rectangles and the scalar
// helpers in Mathf. Plain structs of float32 fields.
//
// Space is left-handed: x right, y up, z forward. Angles in the API are degrees. Rotations follow
// the engine's rules: Euler(x, y, z) applies z, then x, then y about the fixed axes; q * p applies p
// first; rotating in an object's own frame is rotation * Euler(d), about a world axis it is
// AngleAxis(a, axis) * rotation.
//
// Nothing here logs or throws: degenerate input (zero vectors, singular matrices, bad colour text)
// has a documented result, and callers that treat it as a fault log it themselves.
#pragma once
#include <cstdint>
#include <limits>
#include <string_view>

namespace eng {

// ---------------------------------------------------------------------------------------------------
// Scalar helpers, named as the system's script-style code expects.
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.f;
    static constexpr float Rad2Deg = 180.f / PI;
    // The smallest positive float (a denormal), not the float step at 1.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int min, int max);
    static float Clamp01(float value);
    static float Abs(float f);
    static int Abs(int i);
    static float Min(float a, float b);
    static float Max(float a, float b);
    static int Min(int a, int b);
    static int Max(int a, int b);
    // 1 for zero and positive values (NaN too), -1 for negative ones.
    static float Sign(float f);

    // Round half to even (0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -0.5 -> 0).
    static float Round(float f);
    static float Floor(float f);
    static float Ceil(float f);
    // The *ToInt forms saturate at the int range; NaN gives 0.
    static int RoundToInt(float f);  // half to even, as Round
    static int FloorToInt(float f);
    static int CeilToInt(float f);

    static float Sqrt(float f);
    static float Pow(float f, float p);
    static float Sin(float radians);
    static float Cos(float radians);
    static float Tan(float radians);
    static float Asin(float f);
    static float Acos(float f);
    static float Atan(float f);
    static float Atan2(float y, float x);

    // a + (b - a) * t with t clamped to [0, 1].
    static float Lerp(float a, float b, float t);
    static float LerpUnclamped(float a, float b, float t);
    // Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
    static float InverseLerp(float a, float b, float value);
    // Lerp that goes the short way round the circle (degrees); the result is not wrapped.
    static float LerpAngle(float a, float b, float t);
    // Shortest signed difference target - current in degrees, in [-180, 180].
    static float DeltaAngle(float current, float target);
    // Steps current toward target by at most maxDelta without passing it.
    static float MoveTowards(float current, float target, float maxDelta);
    // As MoveTowards, the short way round the circle (degrees).
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // Equal within a relative 1e-6 (or a few denormals near zero).
    static bool Approximately(float a, float b);
    // t wrapped into [0, length).
    static float Repeat(float t, float length);
    // t bounced between 0 and length.
    static float PingPong(float t, float length);
    // Hermite ease from `from` to `to`; t clamped to [0, 1].
    static float SmoothStep(float from, float to, float t);
};

struct Vector3;
struct Vector4;

// ---------------------------------------------------------------------------------------------------
struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2(const Vector3& v);  // drops z

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 down() { return {0, -1}; }
    static constexpr Vector2 left() { return {-1, 0}; }
    static constexpr Vector2 right() { return {1, 0}; }

    float Magnitude() const;
    float SqrMagnitude() const;
    // Unit vector of the same direction; vectors shorter than 1e-5 (zero included) give zero.
    Vector2 Normalized() const;

    static float Dot(const Vector2& a, const Vector2& b);
    static Vector2 Scale(const Vector2& a, const Vector2& b);  // component-wise product
    static float Distance(const Vector2& a, const Vector2& b);
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);  // t clamped to [0, 1]
    static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    // Unsigned angle between the directions in degrees, [0, 180]; 0 if either is zero.
    static float Angle(const Vector2& from, const Vector2& to);
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength);

    friend constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(const Vector2& a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator*(float s, const Vector2& a) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator/(const Vector2& a, float s) { return {a.x / s, a.y / s}; }
    Vector2& operator+=(const Vector2& b) { return *this = *this + b; }
    Vector2& operator-=(const Vector2& b) { return *this = *this - b; }
    Vector2& operator*=(float s) { return *this = *this * s; }
    Vector2& operator/=(float s) { return *this = *this / s; }
    // Equal when the squared distance is below 1e-10 (distance below 1e-5).
    friend bool operator==(const Vector2& a, const Vector2& b);
};

// ---------------------------------------------------------------------------------------------------
struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0) {}
    constexpr Vector3(const Vector4& v);  // drops w

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    float Magnitude() const;
    float SqrMagnitude() const;
    // Unit vector of the same direction; vectors shorter than 1e-5 (zero included) give zero.
    Vector3 Normalized() const;

    static float Dot(const Vector3& a, const Vector3& b);
    // (a.y b.z - a.z b.y, a.z b.x - a.x b.z, a.x b.y - a.y b.x): Cross(up, forward) = right.
    static Vector3 Cross(const Vector3& a, const Vector3& b);
    static Vector3 Scale(const Vector3& a, const Vector3& b);  // component-wise product
    static float Distance(const Vector3& a, const Vector3& b);
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);  // t clamped to [0, 1]
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    // Unsigned angle between the directions in degrees, [0, 180]; 0 if either is zero.
    static float Angle(const Vector3& from, const Vector3& to);
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);

    friend constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(const Vector3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator*(float s, const Vector3& a) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator/(const Vector3& a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    Vector3& operator+=(const Vector3& b) { return *this = *this + b; }
    Vector3& operator-=(const Vector3& b) { return *this = *this - b; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    Vector3& operator/=(float s) { return *this = *this / s; }
    // Equal when the squared distance is below 1e-10 (distance below 1e-5).
    friend bool operator==(const Vector3& a, const Vector3& b);
};

// ---------------------------------------------------------------------------------------------------
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_ = 0) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(const Vector3& v, float w_ = 0) : x(v.x), y(v.y), z(v.z), w(w_) {}

    static constexpr Vector4 zero() { return {0, 0, 0, 0}; }
    static constexpr Vector4 one() { return {1, 1, 1, 1}; }

    float Magnitude() const;
    float SqrMagnitude() const;
    // Unit vector of the same direction; vectors shorter than 1e-5 (zero included) give zero.
    Vector4 Normalized() const;

    static float Dot(const Vector4& a, const Vector4& b);
    static Vector4 Scale(const Vector4& a, const Vector4& b);
    static float Distance(const Vector4& a, const Vector4& b);
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);  // t clamped to [0, 1]
    static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t);
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta);

    friend constexpr Vector4 operator+(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
    friend constexpr Vector4 operator-(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
    friend constexpr Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
    friend constexpr Vector4 operator*(const Vector4& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
    friend constexpr Vector4 operator*(float s, const Vector4& a) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
    friend constexpr Vector4 operator/(const Vector4& a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
    Vector4& operator+=(const Vector4& b) { return *this = *this + b; }
    Vector4& operator-=(const Vector4& b) { return *this = *this - b; }
    Vector4& operator*=(float s) { return *this = *this * s; }
    Vector4& operator/=(float s) { return *this = *this / s; }
    // Equal when the squared distance is below 1e-10 (distance below 1e-5).
    friend bool operator==(const Vector4& a, const Vector4& b);
};

constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}
constexpr Vector3::Vector3(const Vector4& v) : x(v.x), y(v.y), z(v.z) {}

// ---------------------------------------------------------------------------------------------------
// A rotation as a unit quaternion (x, y, z, w). A default-constructed one is the identity.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    // Degrees; applies z, then x, then y about the fixed axes:
    // AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& degrees);
    // Rotation by `degrees` about `axis` (need not be unit); a zero axis gives the identity.
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // Euler angles that rebuild this rotation, each in [0, 360), x in [0, 90] or [270, 360).
    // Within 0.006 degrees of +-90 pitch (the gimbal case) z reads 0 and y carries the whole turn.
    Vector3 eulerAngles() const;
    // Angle in [0, 360] and unit axis; the identity gives 0 about (1, 0, 0).
    void ToAngleAxis(float& degrees, Vector3& axis) const;

    // Unit length; a (near) zero quaternion gives the identity.
    Quaternion Normalized() const;
    // Undoes q (the conjugate over the squared norm); a zero quaternion stays zero.
    static Quaternion Inverse(const Quaternion& q);
    static float Dot(const Quaternion& a, const Quaternion& b);
    // Degrees between the orientations: 2 acos(|a.b|), and 0 when |a.b| > 0.999999.
    static float Angle(const Quaternion& a, const Quaternion& b);

    // Normalised linear interpolation along the shorter arc (toward -b when a.b < 0); t clamped to
    // [0, 1]. Not constant speed: Lerp(identity, Euler(0, 90, 0), 0.1) turns 8.3326 degrees.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Spherical interpolation (constant speed) along the shorter arc; t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns `from` toward `to` by at most maxDegrees (reaching `to` exactly when it is that close).
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
    // The rotation that turns forward (z) to `forward` with y as close to `upwards` as it can be.
    // A zero forward gives the identity; a forward parallel to upwards gives FromToRotation(z, forward).
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3(0, 1, 0));
    // The shortest rotation that turns direction `from` to direction `to`; zero vectors give the identity.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    // Composition: (a * b) * v == a * (b * v).
    friend Quaternion operator*(const Quaternion& a, const Quaternion& b);
    // Rotates v.
    friend Vector3 operator*(const Quaternion& q, const Vector3& v);
    Quaternion& operator*=(const Quaternion& b) { return *this = *this * b; }
    // Same orientation (q and -q are equal): Angle(a, b) == 0.
    friend bool operator==(const Quaternion& a, const Quaternion& b);
};

// ---------------------------------------------------------------------------------------------------
// A 4x4 float matrix, column-major: m[col * 4 + row]. Points are columns (M * v), so TRS applies scale,
// then rotation, then translation, and (A * B) applies B first.
struct Matrix4x4 {
    float m[16] = {};  // zero matrix by default

    constexpr Matrix4x4() = default;
    // Columns.
    constexpr Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
        : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

    static constexpr Matrix4x4 zero() { return {}; }
    static constexpr Matrix4x4 identity() { return {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}; }

    // Element access; row and col are 0..3.
    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float operator()(int row, int col) const { return m[col * 4 + row]; }
    Vector4 GetColumn(int col) const;
    Vector4 GetRow(int row) const;
    void SetColumn(int col, const Vector4& v);
    void SetRow(int row, const Vector4& v);
    Vector3 GetPosition() const;  // the translation column

    static Matrix4x4 Translate(const Vector3& v);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& s);
    // Translate(pos) * Rotate(rot) * Scale(scale).
    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale);
    // The transform of an object at `from` facing `to` (LookRotation); its inverse is a view matrix.
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up = Vector3(0, 1, 0));
    // Left-handed projection of a camera looking along +z: vertical field of view in degrees,
    // aspect = width / height. Clip w is the view depth; after the divide x and y span [-1, 1] and
    // depth runs from 0 at zNear to 1 at zFar. Degenerate input (aspect 0, zNear == zFar, fov not in
    // (0, 180)) gives the identity.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
    // Left-handed orthographic projection: the box maps to x, y in [-1, 1] and depth in [0, 1]
    // (zNear -> 0). A box of zero extent gives the identity.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    // General inverse. A singular matrix gives false and leaves `out` untouched.
    static bool TryInverse(const Matrix4x4& a, Matrix4x4& out);
    // General inverse; a singular matrix gives the zero matrix.
    static Matrix4x4 Inverse(const Matrix4x4& a);
    static Matrix4x4 Transpose(const Matrix4x4& a);
    static float Determinant(const Matrix4x4& a);

    // Full 4x4 transform of the point (x, y, z, 1) followed by the divide by w (skipped when w is 0).
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Affine transform of a point (the bottom row is taken as 0 0 0 1): cheaper, for TRS matrices.
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    // Transforms a direction (no translation).
    Vector3 MultiplyVector(const Vector3& v) const;

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend Vector4 operator*(const Matrix4x4& a, const Vector4& v);
};

// ---------------------------------------------------------------------------------------------------
struct Color32;

// A colour as floats, normally 0..1 (values outside are kept until converted to Color32).
struct Color {
    float r = 0, g = 0, b = 0, a = 0;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    Color(const Color32& c);  // each byte / 255

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color grey() { return gray(); }
    // The engine's yellow is a warm one: (1, 235/255, 4/255).
    static constexpr Color yellow() { return {1, 0.921568632f, 0.0156862754f, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }

    // Component-wise, t clamped to [0, 1].
    static Color Lerp(const Color& a, const Color& b, float t);
    static Color LerpUnclamped(const Color& a, const Color& b, float t);

    friend constexpr Color operator+(const Color& x, const Color& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
    friend constexpr Color operator-(const Color& x, const Color& y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
    // Component-wise product (tinting).
    friend constexpr Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    friend constexpr Color operator*(const Color& x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
    friend constexpr Color operator*(float s, const Color& x) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
    friend constexpr Color operator/(const Color& x, float s) { return {x.r / s, x.g / s, x.b / s, x.a / s}; }
    // Equal within the Vector4 tolerance.
    friend bool operator==(const Color& x, const Color& y);
};

// A colour as bytes, as stored in images.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}
    // Each component clamped to [0, 1], times 255, rounded to the nearest byte (ties to even); not a
    // number gives 0. Inline: the per-pixel shader paths convert every pixel.
    Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

    friend constexpr bool operator==(const Color32& x, const Color32& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }

private:
    static std::uint8_t ToByte(float v) {
        if (!(v > 0.f)) return 0;  // also not a number
        if (v >= 1.f) return 255;
        float x = v * 255.f;
        int i = static_cast<int>(x);
        float frac = x - static_cast<float>(i);  // exact: x < 256
        if (frac > 0.5f || (frac == 0.5f && (i & 1))) ++i;
        return static_cast<std::uint8_t>(i);
    }
};

// Reads "#RRGGBB" (alpha 255) or "#RRGGBBAA", hex digits in either case, as rich text writes colours.
// Anything else (no '#', other lengths, non-hex digits, spaces) gives false and leaves `out` untouched.
bool TryParseHtmlColor(std::string_view text, Color32& out);
bool TryParseHtmlColor(std::string_view text, Color& out);

// ---------------------------------------------------------------------------------------------------
// An axis-aligned rectangle: corner (x, y) and size. A negative width or height contains nothing.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr Rect(const Vector2& position, const Vector2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}
    static constexpr Rect zero() { return {}; }
    static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax);

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const;
    Vector2 min() const { return {xMin(), yMin()}; }
    Vector2 max() const { return {xMax(), yMax()}; }

    // Half-open: the min edges are inside, the max edges are not.
    bool Contains(const Vector2& point) const;
    // True when the interiors intersect (touching edges do not overlap).
    bool Overlaps(const Rect& other) const;

    friend constexpr bool operator==(const Rect& p, const Rect& q) {
        return p.x == q.x && p.y == q.y && p.width == q.width && p.height == q.height;
    }
};

}  // namespace eng
