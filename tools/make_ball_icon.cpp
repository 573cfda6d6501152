// Draws the ball cursor of the moving-ball tests, "uff5.ico": a 32 x 32 icon of a
// shaded white ball with a dark rim (visible on the black test screens and on light
// windows alike), 32-bit colour with alpha. Run at build time:
//   make_ball_icon <output file>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSize = 32;

void put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}

struct Pixel { double r, g, b, a; };

// Colour of the ball at a point, premultiplied by nothing; alpha by coverage.
Pixel shade(double x, double y) {
  const double cx = kSize / 2.0, cy = kSize / 2.0, radius = 11.0, rim = 1.6;
  const double dx = x - cx, dy = y - cy;
  const double d = std::sqrt(dx * dx + dy * dy);
  if (d > radius) return {0, 0, 0, 0};
  if (d > radius - rim) return {40, 40, 48, 1};
  // Light from the upper left.
  const double nz = std::sqrt(std::max(0.0, 1.0 - (d / radius) * (d / radius)));
  const double lx = -0.45, ly = -0.55, lz = 0.70;
  const double nx = dx / radius, ny = dy / radius;
  const double diffuse = std::max(0.0, nx * lx + ny * ly + nz * lz);
  const double spec = std::pow(std::max(0.0, diffuse), 24.0);
  const double v = std::min(255.0, 120.0 + 120.0 * diffuse + 60.0 * spec);
  return {v, v, std::min(255.0, v + 10.0), 1};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_ball_icon <output.ico>\n");
    return 2;
  }
  // Four by four samples per pixel for smooth edges.
  std::vector<uint8_t> bgra(kSize * kSize * 4);
  std::vector<uint8_t> mask(kSize * 4, 0);  // 1 bit per pixel, rows padded to 32 bits
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          const Pixel p = shade(x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0);
          r += p.r * p.a;
          g += p.g * p.a;
          b += p.b * p.a;
          a += p.a;
        }
      const double alpha = a / 16.0;
      const int row = kSize - 1 - y;  // bitmaps are stored bottom-up
      uint8_t* px = &bgra[(row * kSize + x) * 4];
      px[0] = static_cast<uint8_t>(a > 0 ? b / a : 0);
      px[1] = static_cast<uint8_t>(a > 0 ? g / a : 0);
      px[2] = static_cast<uint8_t>(a > 0 ? r / a : 0);
      px[3] = static_cast<uint8_t>(std::lround(alpha * 255.0));
      if (alpha < 0.5) mask[row * 4 + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  }
  const uint32_t imageBytes = 40 + static_cast<uint32_t>(bgra.size() + mask.size());
  std::vector<uint8_t> out;
  put16(out, 0);  // reserved
  put16(out, 1);  // icon
  put16(out, 1);  // one image
  out.push_back(kSize);
  out.push_back(kSize);
  out.push_back(0);  // no palette
  out.push_back(0);
  put16(out, 1);   // planes
  put16(out, 32);  // bits per pixel
  put32(out, imageBytes);
  put32(out, 6 + 16);  // offset of the image
  put32(out, 40);
  put32(out, kSize);
  put32(out, kSize * 2);  // colour and mask halves
  put16(out, 1);
  put16(out, 32);
  put32(out, 0);  // no compression
  put32(out, static_cast<uint32_t>(bgra.size() + mask.size()));
  put32(out, 0);
  put32(out, 0);
  put32(out, 0);
  put32(out, 0);
  out.insert(out.end(), bgra.begin(), bgra.end());
  out.insert(out.end(), mask.begin(), mask.end());

  std::FILE* f = std::fopen(argv[1], "wb");
  if (!f) {
    std::perror(argv[1]);
    return 1;
  }
  const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  return (std::fclose(f) == 0 && ok) ? 0 : 1;
}
