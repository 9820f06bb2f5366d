#include "model.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace houses {
namespace {

V3 Cross(V3 a, V3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Normalized(V3 v) {
  const float length = std::sqrt(Dot(v, v));
  return length > 1e-6f ? v * (1 / length) : V3{};
}

/// Short, and the same on every machine.
std::string Number(float value) {
  const double rounded = std::round(static_cast<double>(value) * 10000.0) / 10000.0;
  return fmt::format("{}", rounded == 0 ? 0.0 : rounded);
}

std::string Vector(V3 v) {
  return fmt::format("[{},{},{}]", Number(v.x), Number(v.y), Number(v.z));
}

}  // namespace

void Model::Face(const std::vector<V3>& corners, std::uint32_t color) {
  const int first = static_cast<int>(positions.size());
  V3 normal{};
  for (size_t k = 1; k + 1 < corners.size(); ++k) {
    normal = normal + Cross(corners[k] - corners[0], corners[k + 1] - corners[0]);
  }
  normal = Normalized(normal);
  for (const V3& corner : corners) {
    positions.push_back(corner);
    normals.push_back(normal);
    colors.push_back(color);
  }
  for (int k = 1; k + 1 < static_cast<int>(corners.size()); ++k) {
    indices.insert(indices.end(), {first, first + k, first + k + 1});
  }
}

void Model::Box(V3 min, V3 max, std::uint32_t color, std::uint32_t top) {
  const auto p = [&](int x, int y, int z) {
    return V3{x ? max.x : min.x, y ? max.y : min.y, z ? max.z : min.z};
  };
  Face({p(0, 1, 0), p(0, 1, 1), p(1, 1, 1), p(1, 1, 0)}, top);    // Up.
  Face({p(0, 0, 0), p(0, 1, 0), p(1, 1, 0), p(1, 0, 0)}, color);  // Toward -z.
  Face({p(1, 0, 1), p(1, 1, 1), p(0, 1, 1), p(0, 0, 1)}, color);  // Toward +z.
  Face({p(0, 0, 1), p(0, 1, 1), p(0, 1, 0), p(0, 0, 0)}, color);  // Toward -x.
  Face({p(1, 0, 0), p(1, 1, 0), p(1, 1, 1), p(1, 0, 1)}, color);  // Toward +x.
}

void Model::TurnedBox(V3 center, V3 half, float degrees, std::uint32_t color) {
  const float a = degrees * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
  const auto p = [&](int x, int y, int z) {
    const float lx = x ? half.x : -half.x, lz = z ? half.z : -half.z;
    return V3{center.x + lx * c + lz * s, center.y + (y ? half.y : -half.y),
              center.z - lx * s + lz * c};
  };
  Face({p(0, 1, 0), p(0, 1, 1), p(1, 1, 1), p(1, 1, 0)}, color);
  Face({p(0, 0, 0), p(0, 1, 0), p(1, 1, 0), p(1, 0, 0)}, color);
  Face({p(1, 0, 1), p(1, 1, 1), p(0, 1, 1), p(0, 0, 1)}, color);
  Face({p(0, 0, 1), p(0, 1, 1), p(0, 1, 0), p(0, 0, 0)}, color);
  Face({p(1, 0, 0), p(1, 1, 0), p(1, 1, 1), p(1, 0, 1)}, color);
}

void Model::GableRoof(V3 c, float halfWidth, float halfDepth, float eave, float ridge,
                      std::uint32_t roof, std::uint32_t under, std::uint32_t gable,
                      float gableInset, Cover cover) {
  const bool thatch = cover == Cover::Thatch;
  const float x0 = c.x - halfWidth, x1 = c.x + halfWidth;
  const float zf = c.z - halfDepth, zb = c.z + halfDepth;
  const V3 ridge0{x0, ridge, c.z}, ridge1{x1, ridge, c.z};
  // The two slopes, and a thickness of thatch or boards below them, closed at the eaves and ends.
  // Thatch lies thick, so that its eaves read as a bundle of straw and not as a plank's edge.
  const float thick = thatch ? 0.048f : 0.028f;
  const V3 down{0, -thick, 0};
  const V3 f0{x0, eave, zf}, f1{x1, eave, zf}, b0{x0, eave, zb}, b1{x1, eave, zb};
  // Courses across each slope: boards a shade apart, thatch in fewer and softer ones.
  const int bands = thatch ? 3 : 5;
  const auto shade = [roof, thatch](int band) {
    // The eaves' course is the darkest, weathered by the drip.
    const float k = thatch ? (band == 0  ? 0.86f
                              : band % 2 ? 0.97f
                                         : 1.0f)
                           : (band == 0  ? 0.8f
                              : band % 2 ? 0.9f
                                         : 1.0f);
    const auto channel = [&](int shift) {
      return static_cast<std::uint32_t>(static_cast<float>((roof >> shift) & 0xFF) * k) << shift;
    };
    return channel(16) | channel(8) | channel(0);
  };
  const auto lerp = [](V3 a, V3 b, float t) { return a + (b - a) * t; };
  // Thatch is combed down the slope: each slope is ribbed in shallow ridges a few straws wide,
  // whose two sides catch the light differently, so that the straw runs from ridge to eaves.
  constexpr float kCombWidth = 0.045f, kCombDepth = 0.012f;
  const int combs =
      thatch ? std::max(1, static_cast<int>(std::lround(2 * halfWidth / kCombWidth))) : 1;
  // One slope from its eaves `ea`..`eb` up to its ridge `ra`..`rb`, in the order that faces out.
  const auto lay = [&](V3 ea, V3 eb, V3 ra, V3 rb) {
    V3 out = Normalized(Cross(ra - ea, eb - ea));
    if (out.y < 0) out = out * -1.0f;
    const V3 rib = out * (thatch ? kCombDepth : 0.0f);
    for (int band = 0; band < bands; ++band) {
      const float t0 = static_cast<float>(band) / bands, t1 = static_cast<float>(band + 1) / bands;
      const V3 la = lerp(ea, ra, t0), lb = lerp(eb, rb, t0), ha = lerp(ea, ra, t1),
               hb = lerp(eb, rb, t1);
      for (int comb = 0; comb < combs; ++comb) {
        const float s0 = static_cast<float>(comb) / combs,
                    s1 = static_cast<float>(comb + 1) / combs;
        const V3 l0 = lerp(la, lb, s0), l1 = lerp(la, lb, s1), h0 = lerp(ha, hb, s0),
                 h1 = lerp(ha, hb, s1);
        if (!thatch) {
          Face({l0, h0, h1, l1}, shade(band));
          continue;
        }
        const V3 lm = lerp(l0, l1, 0.5f) + rib, hm = lerp(h0, h1, 0.5f) + rib;
        Face({l0, h0, hm, lm}, shade(band));
        Face({lm, hm, h1, l1}, shade(band));
      }
    }
  };
  lay(f0, f1, ridge0, ridge1);
  lay(b1, b0, ridge1, ridge0);
  Face({f1 + down, ridge1 + down, ridge0 + down, f0 + down}, under);
  Face({b0 + down, ridge0 + down, ridge1 + down, b1 + down}, under);
  Face({f0 + down, f0, f1, f1 + down}, under);
  Face({b1 + down, b1, b0, b0 + down}, under);
  Face({b0 + down, b0, ridge0, ridge0 + down}, under);
  Face({ridge0 + down, ridge0, f0, f0 + down}, under);
  Face({f1 + down, f1, ridge1, ridge1 + down}, under);
  Face({ridge1 + down, ridge1, b1, b1 + down}, under);
  // A ridge bound down over both slopes.
  Box({x0 - 0.008f, ridge - 0.022f, c.z - 0.03f}, {x1 + 0.008f, ridge + 0.012f, c.z + 0.03f}, under,
      under);
  // The gables, a little in from the roof's ends.
  const float g0 = x0 + gableInset, g1 = x1 - gableInset;
  const float slope = (ridge - eave) / halfDepth;
  const float inner = halfDepth - gableInset * 0.5f;
  const float low = ridge - slope * inner;
  Face({{g0, low, c.z + inner}, {g0, ridge - 0.004f, c.z}, {g0, low, c.z - inner}}, gable);
  Face({{g1, low, c.z - inner}, {g1, ridge - 0.004f, c.z}, {g1, low, c.z + inner}}, gable);
}

void Model::Spire(V3 c, float half, float base, float top, std::uint32_t color) {
  const V3 apex{c.x, top, c.z};
  const V3 a{c.x - half, base, c.z - half}, b{c.x + half, base, c.z - half},
      d{c.x + half, base, c.z + half}, e{c.x - half, base, c.z + half};
  Face({a, apex, b}, color);
  Face({b, apex, d}, color);
  Face({d, apex, e}, color);
  Face({e, apex, a}, color);
}

void Model::Scale(float factor, V3 center) {
  for (V3& p : positions) p = center + (p - center) * factor;
}

std::string Model::Text(const std::string& name) const {
  // The outline shell pushes each corner out along the mean of the normals that meet there.
  std::map<std::tuple<long, long, long>, V3> smooth;
  const auto key = [](V3 p) {
    return std::tuple{std::lround(p.x * 1000), std::lround(p.y * 1000), std::lround(p.z * 1000)};
  };
  for (size_t i = 0; i < positions.size(); ++i) {
    V3& sum = smooth[key(positions[i])];
    sum = sum + normals[i];
  }
  std::vector<std::string> p, n, t, c, uv;
  for (size_t i = 0; i < positions.size(); ++i) {
    p.push_back(Vector(positions[i]));
    n.push_back(Vector(normals[i]));
    const V3 s = Normalized(smooth[key(positions[i])]);
    t.push_back(fmt::format("[{},{},{},1]", Number(s.x), Number(s.y), Number(s.z)));
    c.push_back(fmt::format("\"#{:06X}\"", colors[i]));
    uv.push_back("[0,0]");
  }
  return fmt::format(
      "---\nname: {}\nclass: Mesh\ngeometry:\n  positions: [{}]\n  normals: [{}]\n"
      "  tangents: [{}]\n  colors: [{}]\n  uvs: [[{}], [], [], []]\n  indices: [{}]\n",
      name, fmt::join(p, ","), fmt::join(n, ","), fmt::join(t, ","), fmt::join(c, ","),
      fmt::join(uv, ","), fmt::join(indices, ","));
}

}  // namespace houses
