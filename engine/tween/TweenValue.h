#pragma once

#include <cmath>
#include <type_traits>

#include "engine/core/Math.h"

namespace engine {

/// The arithmetic a tween needs of its value type: an unclamped blend (eases overshoot),
/// a relative end (start plus an amount) and the shift of an incremental loop.
template <class T>
struct TweenValue;

template <>
struct TweenValue<float> {
    static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
    static float Add(float a, float by) { return a + by; }
    static float Shift(float start, float end, int loops) { return (end - start) * static_cast<float>(loops); }
};

template <>
struct TweenValue<int> {
    static int Lerp(int a, int b, float t) {
        return static_cast<int>(std::lround(static_cast<double>(a) + static_cast<double>(b - a) * t));
    }
    static int Add(int a, int by) { return a + by; }
    static int Shift(int start, int end, int loops) { return (end - start) * loops; }
};

/// Vectors and colours blend per component.
template <class V>
struct ComponentTweenValue {
    static V Lerp(const V& a, const V& b, float t) { return Map(a, b, [t](float x, float y) { return x + (y - x) * t; }); }
    static V Add(const V& a, const V& by) { return Map(a, by, [](float x, float y) { return x + y; }); }
    static V Shift(const V& start, const V& end, int loops) {
        return Map(start, end, [loops](float x, float y) { return (y - x) * static_cast<float>(loops); });
    }

private:
    template <class F>
    static V Map(const V& a, const V& b, F f) {
        if constexpr (requires { a.w; }) {
            return V{f(a.x, b.x), f(a.y, b.y), f(a.z, b.z), f(a.w, b.w)};
        } else if constexpr (requires { a.z; }) {
            return V{f(a.x, b.x), f(a.y, b.y), f(a.z, b.z)};
        } else if constexpr (requires { a.r; }) {
            return V{f(a.r, b.r), f(a.g, b.g), f(a.b, b.b), f(a.a, b.a)};
        } else {
            return V{f(a.x, b.x), f(a.y, b.y)};
        }
    }
};

template <>
struct TweenValue<Vector2> : ComponentTweenValue<Vector2> {};
template <>
struct TweenValue<Vector3> : ComponentTweenValue<Vector3> {};
template <>
struct TweenValue<Vector4> : ComponentTweenValue<Vector4> {};
template <>
struct TweenValue<Color> : ComponentTweenValue<Color> {};

/// Rotations take the shortest way; a relative end rotates the start by the amount.
template <>
struct TweenValue<Quaternion> {
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) { return Quaternion::SlerpUnclamped(a, b, t); }
    static Quaternion Add(const Quaternion& a, const Quaternion& by) { return (a * by).normalized(); }
    /// The rotation from start to end, applied `loops` times.
    static Quaternion Shift(const Quaternion& start, const Quaternion& end, int loops) {
        Quaternion step = end * start.inverse();
        Quaternion total = Quaternion::identity();
        for (int i = 0; i < loops; ++i) total = total * step;
        return total;
    }
};

/// Applies an incremental loop's shift to a value.
template <class T>
T ApplyShift(const T& value, const T& shift) {
    if constexpr (std::is_same_v<T, Quaternion>) {
        return (shift * value).normalized();
    } else {
        return TweenValue<T>::Add(value, shift);
    }
}

}  // namespace engine
