/*
 * Builds the three colour-window designs as plain data and hands them out by kind. The left-eye
 * design sets every field the windows use. The right-eye and deviation designs start from a copy
 * of it and overwrite only what differs, so any field they leave alone follows the left-eye
 * values. colourWindowDesign builds each design once, on its first call, and returns a reference
 * to it. valueLabelText formats the slider value labels.
 */
#include "colour_settings/colour_design.h"

namespace evu {

namespace {

// The base design; a change here also reaches every field that rightEyeDesign and deviationDesign
// do not overwrite, such as the ring, the line sliders and the line and ball labels.
ColourWindowDesign leftEyeDesign() {
  ColourWindowDesign d;
  d.kind = ColourWindowKind::LeftEye;
  d.name = QStringLiteral("ColorLE");
  d.caption = QStringLiteral("Left Eye");
  d.width = 15120;
  d.height = 10710;
  d.picture = {480, 240, 12375, 7935};
  d.ball = {6075, 2340, 735, 735};
  d.ballIsCircle = true;
  d.bar = {5400, 3720, 2295, 135};
  d.ring = {6240, 4320, 735, 735};
  d.reset = {QStringLiteral("Command2"), QStringLiteral("&Reset"), 12, {13320, 2115, 1230, 510}};
  d.save = {QStringLiteral("Command1"), QStringLiteral("&Save"), 12, {13320, 4005, 1230, 510}};
  d.exit = {QStringLiteral("Command3"), QStringLiteral("E&xit"), 9.75, {13365, 5625, 1215, 495}};
  d.backLabels = {TwipRect{360, 8400, 1695, 255}, {360, 9000, 1815, 255}, {360, 9600, 1815, 255}};
  d.backSliders = {TwipRect{2160, 8400, 3735, 255}, {2160, 9000, 3735, 255}, {2160, 9600, 3735, 255}};
  d.lineSliders = {TwipRect{6360, 8520, 2175, 135}, {6360, 9000, 2175, 135}, {6360, 9480, 2175, 135}};
  d.lineLabels = {TwipRect{6720, 8640, 1695, 255}, {6720, 9120, 1695, 255}, {6720, 9600, 1695, 255}};
  d.ballSliders = {TwipRect{9720, 8370, 255, 1215}, {11070, 8370, 255, 1215}, {12510, 8370, 255, 1215}};
  d.ballLabels = {TwipRect{9600, 9720, 1095, 255}, {10680, 9720, 1215, 255}, {12000, 9720, 1215, 255}};
  d.backCaption = {QStringLiteral("Label8"), QStringLiteral("BGD Colour"), QStringLiteral("BGD Colour"),
                   {2610, 10080, 2940, 240}};
  d.lineCaption = {QStringLiteral("Label13"), QStringLiteral("Line color"), QStringLiteral("Line color"),
                   {6360, 10080, 2175, 255}};
  d.ballCaption = {QStringLiteral("Label6"), QStringLiteral("Ball Color"), QStringLiteral("Ball Color"),
                   {9990, 10080, 1935, 255}};
  d.lineMode = PreviewDrawMode::MergePen;
  d.ballMode = PreviewDrawMode::CopyPen;
  d.colourSlots = {ColourSlot::LeftBack, ColourSlot::LeftLine, ColourSlot::LeftBall};
  d.exitWindow = QStringLiteral("TestLtN");
  return d;
}

// Keeps the left-eye bar, ring, circle ball, line sliders and the line and ball labels. It swaps
// the button names, fonts and places, and turns on the ball handling that only this design has.
ColourWindowDesign rightEyeDesign() {
  ColourWindowDesign d = leftEyeDesign();
  d.kind = ColourWindowKind::RightEye;
  d.name = QStringLiteral("ColorRE");
  d.caption = QStringLiteral("Right Eye");
  d.height = 10950;
  d.picture = {360, 240, 12375, 7935};
  d.ball = {6210, 2520, 735, 735};
  d.reset = {QStringLiteral("Command1"), QStringLiteral("&Reset"), 9.75, {13140, 2295, 1230, 510}};
  d.save = {QStringLiteral("Command2"), QStringLiteral("&Save"), 9.75, {13185, 4050, 1230, 510}};
  d.exit = {QStringLiteral("Command3"), QStringLiteral("E&xit"), 9.75, {13185, 5715, 1260, 495}};
  d.backLabels = {TwipRect{1035, 8415, 930, 255}, {1035, 9045, 915, 255}, {990, 9585, 960, 255}};
  d.backSliders = {TwipRect{2160, 8370, 3735, 255}, {2160, 9045, 3735, 255}, {2205, 9585, 3735, 255}};
  d.ballSliders = {TwipRect{9675, 8370, 255, 1215}, {10980, 8370, 255, 1215}, {12420, 8370, 255, 1215}};
  d.backCaption = {QStringLiteral("Label14"), QStringLiteral("Background Colour"),
                   QStringLiteral("Background Colour"), {2745, 10035, 2670, 285}};
  // Only the place is replaced, so the caption's name and both texts stay those of the left-eye
  // design.
  d.lineCaption.place = {6390, 10080, 2175, 255};
  d.ballCaption.place = {10080, 10125, 1935, 255};
  d.lineMode = PreviewDrawMode::MergeNotPen;
  d.ballMode = PreviewDrawMode::MergePen;
  d.colourSlots = {ColourSlot::RightBack, ColourSlot::RightLine, ColourSlot::RightBall};
  d.exitWindow = QStringLiteral("TestRtN");
  d.rightEyeBallHandling = true;
  return d;
}

// Copied from the left-eye design rather than the right-eye one, so it keeps the left-eye height,
// draw modes, captions' names and design texts, and rightEyeBallHandling stays false.
ColourWindowDesign deviationDesign() {
  ColourWindowDesign d = leftEyeDesign();
  d.kind = ColourWindowKind::Deviation;
  d.name = QStringLiteral("Radial");
  // The same caption as the left-eye window.
  d.caption = QStringLiteral("Left Eye");
  d.picture = {360, 90, 12375, 7935};
  // A tall, narrow rectangle (330 by 1590 twips). With ballIsCircle false it is filled whole
  // rather than drawn as a circle.
  d.ball = {4440, 3015, 330, 1590};
  d.ballIsCircle = false;
  d.bar = {5130, 3510, 1890, 315};
  d.reset = {QStringLiteral("Command3"), QStringLiteral("&Reset"), 12, {13275, 2340, 1230, 510}};
  d.save = {QStringLiteral("Command2"), QStringLiteral("&Save"), 9.75, {13275, 3870, 1230, 510}};
  d.exit = {QStringLiteral("Command1"), QStringLiteral("E&xit"), 9.75, {13320, 5310, 1260, 495}};
  d.ballSliders = {TwipRect{9720, 8280, 255, 1215}, {11040, 8280, 255, 1215}, {12480, 8400, 255, 1215}};
  // Only the loaded texts change, so these captions show the left-eye design texts until the
  // window's load steps set these.
  d.backCaption.loadedText = QStringLiteral("BackColor");
  d.lineCaption.loadedText = QStringLiteral("Line1 Color");
  d.ballCaption.loadedText = QStringLiteral("Line2 Color");
  d.ballCaption.place = {9960, 10080, 1935, 255};
  d.colourSlots = {ColourSlot::DeviationBack, ColourSlot::DeviationLine, ColourSlot::DeviationBall};
  d.exitWindow = QStringLiteral("Radial9D");
  return d;
}

}  // namespace

const ColourWindowDesign& colourWindowDesign(ColourWindowKind kind) {
  // Function-local statics are built once, on the first call, so the references returned stay
  // valid for the rest of the program.
  static const ColourWindowDesign right = rightEyeDesign();
  static const ColourWindowDesign left = leftEyeDesign();
  static const ColourWindowDesign deviation = deviationDesign();
  switch (kind) {
    case ColourWindowKind::RightEye: return right;
    case ColourWindowKind::LeftEye: return left;
    case ColourWindowKind::Deviation: return deviation;
  }
  // Reached only for a value outside the three enumerators, such as one cast from an int; the
  // left-eye design is the fallback.
  return left;
}

QString valueLabelText(int component, int value) {
  static const char* const words[] = {"Red", "Green", "Blue"};
  // An out-of-range component falls back to "Red": for example, component 3 with value 7 gives
  // "Red = 7", while component 1 with value 164 gives "Green = 164".
  const int c = component < 0 || component > 2 ? 0 : component;
  return QString::fromLatin1(words[c]) + QStringLiteral(" = ") + QString::number(value);
}

}  // namespace evu
