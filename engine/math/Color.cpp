/*
 * Blends float colours and converts between RGB and hue, saturation and value. Hue is handled in
 * sixths of the colour circle in both directions. RGBToHSV ignores alpha and HSVToRGB returns an
 * opaque colour, so a round trip loses transparency.
 */
#include "engine/math/Color.h"

#include "engine/math/Mathf.h"

#include <ostream>

namespace engine {

Color Color::Lerp(const Color& a, const Color& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Color Color::LerpUnclamped(const Color& a, const Color& b, float t) {
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
    const float max = Mathf::Max({rgb.r, rgb.g, rgb.b});
    const float min = Mathf::Min({rgb.r, rgb.g, rgb.b});
    const float delta = max - min;
    v = max;
    // Black has a max of 0 and would divide by zero.
    s = max > 0.0f ? delta / max : 0.0f;
    // Greys have no hue; 0 is reported, and the divisions by delta below are avoided.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    // Hue in sixths of the circle: red at 0, green at 2, blue at 4.
    float sixths = 0.0f;
    // Exact comparison works because max is a copy of one component. On a tie the earlier branch
    // wins: (1, 1, 0) gives 1 sixth through red.
    if (max == rgb.r) {
        sixths = (rgb.g - rgb.b) / delta;
    } else if (max == rgb.g) {
        sixths = 2.0f + (rgb.b - rgb.r) / delta;
    } else {
        sixths = 4.0f + (rgb.r - rgb.g) / delta;
    }
    h = sixths / 6.0f;
    // Reds leaning to blue come out negative: (1, 0, 1) gives -1/6, which wraps to 5/6.
    if (h < 0.0f) {
        h += 1.0f;
    }
}

Color Color::HSVToRGB(float h, float s, float v) {
    s = Mathf::Clamp01(s);
    if (s == 0.0f) {
        return Color(v, v, v, 1.0f);
    }
    const float sixths = Mathf::Repeat(h, 1.0f) * 6.0f;
    // Repeat can round up to exactly 1, giving 6 sixths. Clamping to sector 5 makes f 1 and q
    // equal to p, which is still red.
    const int sector = Mathf::Clamp(Mathf::FloorToInt(sixths), 0, 5);
    const float f = sixths - static_cast<float>(sector);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
    case 0: return Color(v, t, p, 1.0f);
    case 1: return Color(q, v, p, 1.0f);
    case 2: return Color(p, v, t, 1.0f);
    case 3: return Color(p, q, v, 1.0f);
    case 4: return Color(t, p, v, 1.0f);
    default: return Color(v, p, q, 1.0f);
    }
}

std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

} // namespace engine
