#include "colour_settings/colour_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

#include "common/colour_defaults.h"
#include "common/shared_state.h"

namespace evu {

namespace {

QFont designFont(double points, bool bold) {
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

Qt::CursorShape cursorOf(PointerShape shape) {
  switch (shape) {
    case PointerShape::SizeNESW: return Qt::SizeBDiagCursor;
    case PointerShape::SizeNS: return Qt::SizeVerCursor;
    case PointerShape::SizeNWSE: return Qt::SizeFDiagCursor;
    case PointerShape::SizeWE: return Qt::SizeHorCursor;
    case PointerShape::SizeAll: return Qt::SizeAllCursor;
    case PointerShape::Default: break;
  }
  return Qt::ArrowCursor;
}

// A filled rectangle in a raster draw mode (the deviation window's bar-shaped ball). The
// raster operations also combine the unused alpha byte of RGB32 pixels, so it is set
// back to opaque where drawn.
void fillRectInMode(QImage& image, const QRect& rect, const QColor& colour, int mode) {
  const QRect r = rect.intersected(image.rect());
  if (r.isEmpty()) return;
  {
    QPainter p(&image);
    applyDrawMode(p, mode);
    p.fillRect(r, QColor(colour.red(), colour.green(), colour.blue()));
  }
  for (int y = r.top(); y <= r.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = r.left(); x <= r.right(); ++x) line[x] |= 0xff000000u;
  }
}

// Shows the test screen again after the window has gone. The menus stay as they are,
// mapped beneath it: a test's windows never shut them out.
void showTestScreen(AppContext& ctx, const QString& screen) { ctx.windows->open(screen, ShowMode::Modeless); }

}  // namespace

// ---- preview ----------------------------------------------------------------------------

ColourPreview::ColourPreview(ColourWindow* window) : CanvasView(window), window_(window) {
  setObjectName(QStringLiteral("Picture1"));
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
}

void ColourPreview::keyPressEvent(QKeyEvent* e) { window_->previewKey(e->key(), e->modifiers()); }

void ColourPreview::mousePressEvent(QMouseEvent* e) {
  const QPointF at = e->position();
  window_->previewPress(static_cast<float>(window_->twipsX(at.x())), static_cast<float>(window_->twipsY(at.y())));
}

void ColourPreview::mouseDoubleClickEvent(QMouseEvent* e) {
  // The second press of a double click is a press too.
  mousePressEvent(e);
  window_->previewDoubleClick();
}

void ColourPreview::mouseMoveEvent(QMouseEvent* e) {
  const QPointF at = e->position();
  window_->previewMove(static_cast<float>(window_->twipsX(at.x())), static_cast<float>(window_->twipsY(at.y())));
}

void ColourPreview::mouseReleaseEvent(QMouseEvent*) { window_->previewRelease(); }

// ---- window -----------------------------------------------------------------------------

ColourWindow::ColourWindow(AppContext& ctx, ColourWindowKind kind)
    : Form(ctx, colourWindowDesign(kind).name),
      design_(colourWindowDesign(kind)),
      ball_(QRectF(design_.ball.left, design_.ball.top, design_.ball.width, design_.ball.height),
            twipsPerPxX(), twipsPerPxY(), design_.rightEyeBallHandling) {
  runsCancelledAtOpen_ = state().RunsCancelled;
  buildWindow();
  loadSteps();
}

void ColourWindow::buildWindow() {
  setWindowFlags(Qt::Window);
  setWindowTitle(design_.caption);
  setFont(designFont(8.25, false));
  resizeTwips(design_.width, design_.height);

  preview_ = new ColourPreview(this);
  placeTwips(preview_, design_.picture.left, design_.picture.top, design_.picture.width,
             design_.picture.height);
  canvas_.resize(preview_->size());
  preview_->setCanvas(&canvas_);
  // The ring, then the ball over it; both read the colours as the sliders hold them.
  ringShape_ = preview_->addShape([this](QImage& part, const QRect& r) {
    paintRing(part, r, design_.ringBorderPx, lineColour(), drawMode(design_.lineMode));
  });
  ballShape_ = preview_->addShape([this](QImage& part, const QRect& r) {
    if (design_.ballIsCircle) paintEllipse(part, r, ballColour(), drawMode(design_.ballMode));
    else fillRectInMode(part, r, ballColour(), drawMode(design_.ballMode));
  });
  preview_->moveShape(ringShape_, rectFromTwips(design_.ring.left, design_.ring.top, design_.ring.width,
                                                design_.ring.height));

  auto slider = [this](Qt::Orientation o, const QString& name, const TwipRect& r) {
    auto* s = new QScrollBar(o, this);
    s->setObjectName(name);
    s->setRange(0, 255);
    s->setSingleStep(1);
    s->setPageStep(1);
    // The value is taken when a dragged thumb is released, not while it moves.
    s->setTracking(false);
    s->setFocusPolicy(Qt::StrongFocus);
    // The arrow keys step towards the arrow's end: Right and Down raise the value.
    s->setInvertedControls(o == Qt::Vertical);
    placeTwips(s, r.left, r.top, r.width, r.height);
    return s;
  };
  auto label = [this](const QString& name, const QString& text, const TwipRect& r, bool centred) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    if (centred) l->setAlignment(Qt::AlignCenter);
    placeTwips(l, r.left, r.top, r.width, r.height);
    return l;
  };
  auto caption = [&](const ColourCaptionDesign& c) {
    QLabel* l = label(c.name, c.designText, c.place, true);
    l->setFrameShape(QFrame::Box);
    return l;
  };
  static const char* const words[] = {"Red", "Green", "Blue"};
  static const char* const letters[] = {"R", "G", "B"};
  for (int i = 0; i < 3; ++i) {
    backLabels_[i] = label(QStringLiteral("Label1(%1)").arg(i), QString::fromLatin1(words[i]),
                           design_.backLabels[i], true);
    backSliders_[i] = slider(Qt::Horizontal, QStringLiteral("HScroll1(%1)").arg(i), design_.backSliders[i]);
    lineSliders_[i] = slider(Qt::Horizontal, QStringLiteral("HScroll%1").arg(3 + i), design_.lineSliders[i]);
    lineLabels_[i] = label(QStringLiteral("Label%1").arg(10 + i), QStringLiteral("Line ") + QLatin1String(letters[i]),
                           design_.lineLabels[i], false);
    ballSliders_[i] = slider(Qt::Vertical, QStringLiteral("VScroll1(%1)").arg(i), design_.ballSliders[i]);
    ballLabels_[i] = label(QStringLiteral("Label%1").arg(3 + i), QStringLiteral("Ball ") + QLatin1String(letters[i]),
                           design_.ballLabels[i], false);
    connect(backSliders_[i], &QScrollBar::valueChanged, this, [this] { BGColor(); });
    connect(lineSliders_[i], &QScrollBar::valueChanged, this, [this] { LColor(); });
    connect(ballSliders_[i], &QScrollBar::valueChanged, this, [this] { BallColor(); });
  }
  backCaption_ = caption(design_.backCaption);
  lineCaption_ = caption(design_.lineCaption);
  ballCaption_ = caption(design_.ballCaption);

  auto button = [this](const ColourButtonDesign& b) {
    auto* w = new QPushButton(b.text, this);
    w->setObjectName(b.name);
    w->setFont(designFont(b.points, true));
    placeTwips(w, b.place.left, b.place.top, b.place.width, b.place.height);
    return w;
  };
  resetButton_ = button(design_.reset);
  saveButton_ = button(design_.save);
  exitButton_ = button(design_.exit);
  connect(resetButton_, &QPushButton::clicked, this, [this] { Reset(); });
  connect(saveButton_, &QPushButton::clicked, this, [this] { Save(); });
  connect(exitButton_, &QPushButton::clicked, this, [this] { Exit(); });

  if (design_.rightEyeBallHandling) {
    // Where the ball's position text is shown (double click or Enter on the preview).
    positionLabel_ = label(QStringLiteral("LabelPosition"), QString(), {13020, 6480, 1980, 285}, true);
  }

  // Tab order: the background sliders (blue first), the ball sliders, the preview, the
  // line sliders, the buttons.
  QList<QWidget*> chain{backSliders_[2], backSliders_[1], backSliders_[0],
                        ballSliders_[0], ballSliders_[1], ballSliders_[2], preview_,
                        lineSliders_[0], lineSliders_[1], lineSliders_[2]};
  chain << resetButton_ << saveButton_ << exitButton_;
  for (int i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
  (design_.rightEyeBallHandling ? static_cast<QWidget*>(preview_) : backSliders_[2])->setFocus();
}

void ColourWindow::loadSteps() {
  // The design defaults, then each group's routine once, which fills every value label,
  // the group captions and the preview.
  const std::array<std::array<QScrollBar*, 3>*, 3> groups{&backSliders_, &lineSliders_, &ballSliders_};
  for (int g = 0; g < 3; ++g) {
    const QColor c = defaultColour(design_.colourSlots[g]);
    const int values[3] = {c.red(), c.green(), c.blue()};
    for (int i = 0; i < 3; ++i) {
      QScrollBar* s = (*groups[g])[i];
      const bool blocked = s->blockSignals(true);
      s->setValue(values[i]);
      s->blockSignals(blocked);
    }
  }
  loaded_ = true;
  BGColor();
  LColor();
  BallColor();
  placeBall();
}

QColor ColourWindow::groupColour(const std::array<QScrollBar*, 3>& g) const {
  return QColor(g[0]->value(), g[1]->value(), g[2]->value());
}
QColor ColourWindow::backColour() const { return groupColour(backSliders_); }
QColor ColourWindow::lineColour() const { return groupColour(lineSliders_); }
QColor ColourWindow::ballColour() const { return groupColour(ballSliders_); }

int ColourWindow::drawMode(PreviewDrawMode mode) const {
  switch (mode) {
    case PreviewDrawMode::MergeNotPen: return state().MergeNotPenMode;
    case PreviewDrawMode::MergePen: return state().MergePenMode;
    case PreviewDrawMode::CopyPen: break;
  }
  return state().CopyPenMode;
}

QRect ColourWindow::ballRectPx() const {
  // From the ball's edges, so that a moving ball keeps its size in pixels.
  const int l = pxX(ball_.left()), t = pxY(ball_.top());
  return QRect(l, t, pxX(ball_.left() + ball_.width()) - l, pxY(ball_.top() + ball_.height()) - t);
}

QRect ColourWindow::drawnBallRectPx() const {
  const QRect r = ballRectPx();
  if (!design_.ballIsCircle) return r;
  const int side = std::min(r.width(), r.height());
  return QRect(r.x() + (r.width() - side) / 2, r.y() + (r.height() - side) / 2, side, side);
}

QImage ColourWindow::previewImage() const { return preview_->composed(); }

void ColourWindow::drawPicture() {
  // The background with the line bar mixed in; the ring and the ball lie on top.
  if (!loaded_) return;
  canvas_.setBackColor(backColour());
  canvas_.cls();
  canvas_.setDrawMode(drawMode(design_.lineMode));
  const QRect bar = rectFromTwips(design_.bar.left, design_.bar.top, design_.bar.width, design_.bar.height);
  if (!bar.isEmpty()) canvas_.box(bar.left(), bar.top(), bar.right(), bar.bottom(), lineColour(), true);
  preview_->pictureChanged();
}

void ColourWindow::placeBall() {
  const QRect r = drawnBallRectPx();
  if (r.isEmpty()) {
    preview_->setShapeVisible(ballShape_, false);
  } else {
    preview_->moveShape(ballShape_, r);
  }
}

void ColourWindow::BGColor() {
  for (int i = 0; i < 3; ++i) backLabels_[i]->setText(valueLabelText(i, backSliders_[i]->value()));
  backCaption_->setText(design_.backCaption.loadedText);
  drawPicture();
}

void ColourWindow::LColor() {
  for (int i = 0; i < 3; ++i) lineLabels_[i]->setText(valueLabelText(i, lineSliders_[i]->value()));
  lineCaption_->setText(design_.lineCaption.loadedText);
  drawPicture();
}

void ColourWindow::BallColor() {
  for (int i = 0; i < 3; ++i) ballLabels_[i]->setText(valueLabelText(i, ballSliders_[i]->value()));
  ballCaption_->setText(design_.ballCaption.loadedText);
  if (loaded_) preview_->repaintShape(ballShape_);
}

void ColourWindow::Save() {
  SharedState& s = state();
  const QColor colours[3] = {backColour(), lineColour(), ballColour()};
  for (int g = 0; g < 3; ++g) colourTextOf(s, design_.colourSlots[g]) = colourText(colours[g]);
  s.ColorsChanged = -1;
}

void ColourWindow::Reset() {
  // A fresh window in place of this one: every slider, the preview and the ball go back
  // to the design; what Save stored stays.
  resetting_ = true;
  handOver(this, formName());
  if (!isClosing()) resetting_ = false;
}

void ColourWindow::Exit() { close(); }

bool ColourWindow::queryClose() {
  // Exit and the close box alike show the test screen again, so that a window is
  // always left on the screen.
  if (!resetting_ && state().RunsCancelled == runsCancelledAtOpen_) {
    AppContext& c = ctx();
    const QString screen = design_.exitWindow;
    c.app->post([&c, screen]() { showTestScreen(c, screen); });
  }
  return true;
}

void ColourWindow::resizeEvent(QResizeEvent* event) {
  Form::resizeEvent(event);
  if (design_.rightEyeBallHandling) preview_->setFocus(Qt::OtherFocusReason);
  // A minimised or maximised window cannot be moved.
  if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) centreOnScreen();
}

// ---- the ball ---------------------------------------------------------------------------

void ColourWindow::showPointer() {
  if (ball_.pointer() == shownPointer_) return;
  shownPointer_ = ball_.pointer();
  preview_->setCursor(cursorOf(shownPointer_));
}

void ColourWindow::showPosition() {
  if (positionLabel_) positionLabel_->setText(ball_.positionText());
}

void ColourWindow::previewKey(int key, Qt::KeyboardModifiers modifiers) {
  if (ball_.keyDown(key, modifiers.testFlag(Qt::ShiftModifier))) placeBall();
  if (design_.rightEyeBallHandling && (key == Qt::Key_Return || key == Qt::Key_Enter)) showPosition();
}

void ColourWindow::previewPress(float x, float y) { ball_.mouseDown(x, y); }

void ColourWindow::previewMove(float x, float y) {
  if (ball_.mouseMove(x, y)) placeBall();
  showPointer();
}

void ColourWindow::previewRelease() { ball_.mouseUp(); }

void ColourWindow::previewDoubleClick() {
  if (design_.rightEyeBallHandling) showPosition();
}

}  // namespace evu
