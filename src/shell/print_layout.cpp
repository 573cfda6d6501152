/*
 * Answers print questions from one fixed table, looked up by exact kind name: whether a kind
 * prints, which window stands for it and on which page orientation. It also fits a picture onto a
 * page, keeping its proportions, inside a fixed margin.
 */
#include "shell/print_layout.h"

namespace evu {

namespace {
struct KindRow {
  const char* kind;
  const char* window;
  PageOrientation orientation;
};
constexpr KindRow kKinds[] = {
    {"BSV", "BSVShow2", PageOrientation::Landscape},
    {"Quor", "dou2", PageOrientation::Landscape},
    // A loaded radial chart is shown in the same results window.
    {"Velmo", "dou2", PageOrientation::Landscape},
    {"Torsion", "DTorsion7", PageOrientation::Landscape},
    {"UFF", "DUFOF", PageOrientation::Landscape},
    {"PEMG", "graph3", PageOrientation::Landscape},
    {"PLTF", "VAList", PageOrientation::Portrait},
};

// Linear search where the first match wins; null for any name not in the table, which the public
// functions turn into not printable, landscape and an empty window name.
const KindRow* rowOf(const QString& kind) {
  for (const KindRow& r : kKinds)
    if (kind == QLatin1String(r.kind)) return &r;
  return nullptr;
}
}  // namespace

bool isPrintableKind(const QString& kind) { return rowOf(kind) != nullptr; }

PageOrientation orientationForKind(const QString& kind) {
  const KindRow* r = rowOf(kind);
  return r ? r->orientation : PageOrientation::Landscape;
}

QString printedWindowForKind(const QString& kind) {
  const KindRow* r = rowOf(kind);
  return r ? QString::fromLatin1(r->window) : QString();
}

QRectF fitPictureOnPage(float picW, float picH, float pageW, float pageH) {
  // The negated comparisons also reject NaN sizes.
  if (!(picW > 0) || !(picH > 0) || !(pageW > 0) || !(pageH > 0)) return QRectF();
  const float rPic = picH / picW;
  const float rPage = pageH / pageW;
  float x, y, w, h;
  // Example: a 400x300 picture (rPic 0.75) on a 15000x10000 page (rPage about 0.667) takes the
  // else branch: h 10000, w about 13333, x about 833; after the 500 margin the result is about
  // (1333, 500, 12333, 9000).
  if (rPage > rPic) {
    // The page is taller, for its width, than the picture: fill the width.
    w = pageW;
    h = pageW * rPic;
    x = 0;
    y = (pageH - h) / 2;
  } else {
    h = pageH;
    w = pageH / rPic;
    x = (pageW - w) / 2;
    y = 0;
  }
  const float m = kPrintMarginTwips;
  if (w <= 2 * m || h <= 2 * m) return QRectF();
  return QRectF(x + m, y + m, w - 2 * m, h - 2 * m);
}

}  // namespace evu
