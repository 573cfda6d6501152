/*
 * Packs each group of three byte codes into four alphabet characters: the low six bits of each
 * byte, then one character holding their top two bits at weights 16, 4 and 1. A short last group
 * keeps the same weights, so Shrink reads every group the same way.
 */
#include "common/text_codec.h"

namespace evu {

QString Stretch(const QString& plain) {
  const int n = plain.size();
  QString out;
  // Every group of up to three codes gains one packing character; for example, 4 codes give 4 + 2
  // = 6.
  out.reserve(n + (n + 2) / 3);
  auto code = [&](int i) { return static_cast<int>(plain.at(i).unicode() & 0xFF); };
  for (int i = 0; i < n; i += 3) {
    const int left = n - i;
    const int a = code(i);
    if (left == 1) {
      // For example, "A" (65) gives '1' (48 + 1) and '@' (48 + 16).
      out += QChar(kCodecOffset + (a % 64));
      out += QChar(kCodecOffset + 16 * (a / 64));
    } else if (left == 2) {
      const int b = code(i + 1);
      out += QChar(kCodecOffset + (a % 64));
      out += QChar(kCodecOffset + (b % 64));
      out += QChar(kCodecOffset + 16 * (a / 64) + 4 * (b / 64));
    } else {
      const int b = code(i + 1), c = code(i + 2);
      out += QChar(kCodecOffset + (a % 64));
      out += QChar(kCodecOffset + (b % 64));
      out += QChar(kCodecOffset + (c % 64));
      out += QChar(kCodecOffset + 16 * (a / 64) + 4 * (b / 64) + (c / 64));
    }
  }
  return out;
}

std::optional<QString> Shrink(const QString& encoded) {
  const int m = encoded.size();
  if (m == 0) return std::nullopt;
  for (QChar ch : encoded) {
    const int v = ch.unicode() - kCodecOffset;
    if (v < 0 || v > 63) return std::nullopt;
  }
  // Drops one packing character per group; for example, m = 8 gives 8 - 1 - 1 = 6 codes.
  const int n = m - (m - 1) / 4 - 1;
  QString out;
  out.reserve(n);
  int p = 0, q = 0, bits = 0;
  for (int i = 1; i <= n; ++i) {
    ++p;
    const int v = encoded.at(p - 1).unicode() - kCodecOffset;
    int high = 0;
    if (i % 3 == 1) {
      // In a short last group the packing character is the text's last character, hence the clamp
      // to m.
      q = std::min(q + 4, m);
      bits = encoded.at(q - 1).unicode() - kCodecOffset;
      high = (bits / 16) & 3;
    } else if (i % 3 == 2) {
      high = (bits / 4) & 3;
    } else {
      high = bits & 3;
      // Skips the group's packing character.
      ++p;
    }
    out += QChar((high * 64) | v);
  }
  return out;
}

}  // namespace evu
