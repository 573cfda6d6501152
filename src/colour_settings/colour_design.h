#pragma once
// The three test-screen colour windows are one design: `ColorRE` (right-eye chart
// screen), `ColorLE` (left-eye chart screen) and `Radial` (deviation-test lines). What
// differs between them (caption, places of a few controls, default colours, raster draw
// modes of the preview, the colour texts Save writes and the screen Exit goes back to)
// is held here as data, so the window itself has one code path.
//
// Every place and size is in twips of the design (1440 to the inch).
#include <QColor>
#include <QString>
#include <array>

#include "common/colour_defaults.h"

namespace evu {

enum class ColourWindowKind { RightEye, LeftEye, Deviation };

struct TwipRect {
  double left = 0, top = 0, width = 0, height = 0;
};

struct ColourButtonDesign {
  QString name;  // control name of the design (the three windows number them differently)
  QString text;
  double points = 9.75;
  TwipRect place;
};

struct ColourCaptionDesign {
  QString name;
  QString designText;  // the text as designed
  QString loadedText;  // the text after load (differs only in `Radial`)
  TwipRect place;
};

// Which of the shared state's draw-mode numbers a preview shape uses.
enum class PreviewDrawMode { MergeNotPen, CopyPen, MergePen };

struct ColourWindowDesign {
  ColourWindowKind kind = ColourWindowKind::LeftEye;
  QString name;
  QString caption;
  double width = 0, height = 0;  // client area
  TwipRect picture;
  TwipRect ball;
  bool ballIsCircle = true;  // the chart windows' ball is a circle, `Radial`'s a bar
  TwipRect bar;
  TwipRect ring;
  int ringBorderPx = 6;
  ColourButtonDesign reset, save, exit;
  // Background group: value labels and horizontal sliders (red, green, blue).
  std::array<TwipRect, 3> backLabels, backSliders;
  // Line group: thin horizontal sliders and the value labels under them.
  std::array<TwipRect, 3> lineSliders, lineLabels;
  // Ball group: vertical sliders and the value labels under them.
  std::array<TwipRect, 3> ballSliders, ballLabels;
  ColourCaptionDesign backCaption, lineCaption, ballCaption;
  PreviewDrawMode lineMode = PreviewDrawMode::MergePen;  // bar and ring
  PreviewDrawMode ballMode = PreviewDrawMode::CopyPen;
  // The colour slots Save writes (background, line, ball); their defaults are the
  // colours the window opens with.
  std::array<ColourSlot, 3> colourSlots{};
  // The test screen Exit shows again.
  QString exitWindow;
  // `ColorRE` only: the preview takes the focus at every resize, every pointer motion
  // shows the move shape, and the ball's pixel position is tracked and can be shown.
  bool rightEyeBallHandling = false;
};

const ColourWindowDesign& colourWindowDesign(ColourWindowKind kind);

// "Red = 164": the component word, " = " and the value.
QString valueLabelText(int component, int value);

}  // namespace evu
