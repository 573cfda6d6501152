/*
 * Builds the result list, fills it once, and handles printing and leaving. The constructor lays
 * out the title, logo, data frame, column captions, list and buttons at design places in twips,
 * then turns the run's scored lines into rows. Showing and resizing fit the window to the screen
 * and set each column under its caption. PrintTest checks boxes 1 to 5 before asking for a print.
 * leave asks the print question, and finishLeaving closes the acuity windows and opens the main
 * menu. printing_, leaving_ and listPrinted_ keep these paths from running over one another.
 */
#include "acuity_test/result_list.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

#include "acuity_test/acuity_list.h"
#include "acuity_test/setup_window.h"
#include "common/number_text.h"
#include "platform/keyboard_asks.h"
#include "shell/password_file.h"
#include "shell/print_request.h"
#include "shell/resizer.h"

namespace evu {

namespace {

QFont fontOf(const char* family, double points, bool bold) {
  QFont f(QString::fromLatin1(family));
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

// The logo: a round grating, as the test shows it.
QPixmap logoPicture(const QSize& size) {
  QImage img(size, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // d is the smaller side less 4, so the 2-pixel outline has room all round. For a 64×70 picture,
  // d is 60 and the disc starts at (2, 5).
  const int d = std::min(size.width(), size.height()) - 4;
  const QRect disc((size.width() - d) / 2, (size.height() - d) / 2, d, d);
  QPainterPath clip;
  clip.addEllipse(disc);
  p.setClipPath(clip);
  p.fillRect(disc, QColor(225, 225, 225));
  // Each stripe is a tenth of the disc and at least 2 pixels wide, and a dark one starts every two
  // stripes. For d = 60 the dark stripes start at x = 2, 14, 26, 38 and 50.
  const int stripe = std::max(2, d / 10);
  for (int x = disc.left(); x < disc.right(); x += 2 * stripe) p.fillRect(x, disc.top(), stripe, d, QColor(127, 127, 127));
  // Clipping is turned off so the outline is drawn whole and is not clipped to the inside of the
  // disc.
  p.setClipping(false);
  p.setPen(QPen(QColor(64, 64, 64), 2));
  p.drawEllipse(disc);
  return QPixmap::fromImage(img);
}

// Column lefts of the list's labels, twips of the design.
constexpr double kColumnLefts[5] = {705, 1890, 3600, 5490, 6885};
// layoutColumns scales the column lefts by the list's width in pixels over kListWidth.
constexpr double kListLeft = 720, kListWidth = 7785;

}  // namespace

ResultList::ResultList(AppContext& ctx) : Form(ctx, QStringLiteral("VAList")) {
  SharedState& s = state();
  setWindowTitle(QStringLiteral("Velmo EVU - Prefrential Looking Cards Test"));
  // A window with a title bar that stands on the gray set-up window: of a kind the toolkit
  // makes a transient of the window it names (see standOnSetupWindow).
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFont(fontOf("MS Sans Serif", 9.75, true));
  setDesignSizeTwips(kDesignWidth, kDesignHeight);

  auto* title = new QLabel(QStringLiteral("Preferential Looking Cards Test"), this);
  title->setObjectName(QStringLiteral("Label7"));
  title->setAlignment(Qt::AlignCenter);
  title->setFont(fontOf("MS Sans Serif", 12, true));
  title->setAutoFillBackground(true);
  QPalette tp = title->palette();
  tp.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
  title->setPalette(tp);
  placeTwips(title, 675, 495, 5865, 495);

  auto* logo = new QLabel(this);
  logo->setObjectName(QStringLiteral("logo"));
  logo->setScaledContents(true);
  // The picture is drawn at the label's own pixel size, so setScaledContents only stretches it
  // when the form is resized.
  logo->setPixmap(logoPicture(QSize(pxX(960), pxY(1050))));
  placeTwips(logo, 7530, 270, 960, 1050);

  auto* frame = new QGroupBox(QStringLiteral("Test Data"), this);
  frame->setObjectName(QStringLiteral("Frame1"));
  frame->setFont(fontOf("Arial", 9.75, true));
  frame->setAutoFillBackground(true);
  QPalette fp = frame->palette();
  fp.setColor(QPalette::Window, Qt::white);
  frame->setPalette(fp);
  frame->setProperty("resizerContainer", true);
  placeTwips(frame, 720, 1545, 7755, 1455);
  struct FieldLabel {
    const char* text;
    double left, top;
  };
  const FieldLabel fieldLabels[] = {{"Name:", 90, 450},     {"DOB:", 3195, 450},  {" Distance:", 5175, 450},
                                    {"File No:", 120, 960}, {"Date:", 3195, 945}, {"Examiner:", 5175, 945}};
  // Each label is sized to its text first, so it is placed with its own width and height turned
  // back into twips.
  for (const FieldLabel& l : fieldLabels) {
    auto* label = new QLabel(QString::fromLatin1(l.text), frame);
    label->setFont(fontOf("Arial", 9.75, true));
    label->adjustSize();
    placeTwips(label, l.left, l.top, twipsX(label->width()), twipsY(label->height()));
  }

  const char* const captions[5] = {"VA Level", "Screen Display", "Gaze Direction", "Correct", "Score"};
  for (int i = 0; i < 5; ++i) {
    auto* label = new QLabel(QString::fromLatin1(captions[i]), this);
    label->setObjectName(QStringLiteral("ColumnLabel%1").arg(i + 1));
    label->setFont(fontOf("Arial", 9.75, true));
    label->adjustSize();
    placeTwips(label, kColumnLefts[i], 3375, twipsX(label->width()), 240);
  }

  vision_ = new QTreeWidget(this);
  vision_->setObjectName(QStringLiteral("Vision"));
  vision_->setColumnCount(5);
  vision_->setHeaderHidden(true);
  vision_->setRootIsDecorated(false);
  vision_->setSortingEnabled(false);
  vision_->setSelectionMode(QAbstractItemView::SingleSelection);
  vision_->setFont(fontOf("Verdana", 8.25, true));
  QPalette vp = vision_->palette();
  vp.setColor(QPalette::Base, Qt::white);
  vp.setColor(QPalette::Text, Qt::black);
  vision_->setPalette(vp);
  placeTwips(vision_, kListLeft, 3690, kListWidth, 8610);

  exitButton_ = new QPushButton(QStringLiteral("E&XIT"), this);
  exitButton_->setObjectName(QStringLiteral("ExitButton"));
  exitButton_->setFont(fontOf("MS Sans Serif", 9.75, false));
  placeTwips(exitButton_, 2610, 12450, 1215, 495);
  cmdPrint_ = new QPushButton(QStringLiteral("&Print Test"), this);
  cmdPrint_->setObjectName(QStringLiteral("CmdPrint"));
  placeTwips(cmdPrint_, 5430, 12480, 1260, 495);

  struct Box {
    int n;
    double left, top, width, height;
  };
  // text_ is indexed by each box's number, so text_[0] stays null. box() returns null for anything
  // outside 1 to 6.
  const Box boxes[] = {{1, 1440, 1980, 2325, 285}, {2, 4410, 1980, 1380, 285}, {6, 7380, 2025, 960, 285},
                       {3, 1575, 2475, 2175, 270}, {5, 4410, 2475, 1395, 285}, {4, 7065, 2475, 1275, 270}};
  for (const Box& b : boxes) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("Text%1").arg(b.n));
    edit->setFrame(false);
    QPalette ep = edit->palette();
    ep.setColor(QPalette::Base, QColor(255, 255, 0));
    ep.setColor(QPalette::Text, Qt::black);
    edit->setPalette(ep);
    placeTwips(edit, b.left, b.top, b.width, b.height);
    text_[b.n] = edit;
  }
  // Tab goes Print, Exit, boxes 1, 2, 3, 5, 4, then the list. Box 6 is disabled below and is left
  // out.
  setTabOrder(cmdPrint_, exitButton_);
  setTabOrder(exitButton_, text_[1]);
  setTabOrder(text_[1], text_[2]);
  setTabOrder(text_[2], text_[3]);
  setTabOrder(text_[3], text_[5]);
  setTabOrder(text_[5], text_[4]);
  setTabOrder(text_[4], vision_);

  // The load.
  listPrinted_ = false;
  // The distance comes from the run's state and can't be edited, so PrintTest does not check box
  // 6.
  text_[6]->setText(numberText(s.PLDistanceCm) + QStringLiteral(" cm"));
  text_[6]->setEnabled(false);
  vision_->clear();
  // The run is scored only here. Each line's tab-separated fields become the columns of one row.
  lines_ = scorePLRun(s);
  for (const QString& line : lines_) new QTreeWidgetItem(vision_, line.split(QLatin1Char('\t')));

  connect(cmdPrint_, &QPushButton::clicked, this, [this]() { PrintTest(); });
  connect(exitButton_, &QPushButton::clicked, this, &ResultList::leave);
  cmdPrint_->installEventFilter(this);
  exitButton_->installEventFilter(this);
  // Makes the list a transient of the gray set-up window, once that window exists, and clears the
  // set-up window's hosts-boxes property.
  standOnSetupWindow(ctx, this);
}

QLineEdit* ResultList::box(int n) const { return n >= 1 && n <= 6 ? text_[n] : nullptr; }

void ResultList::showEvent(QShowEvent* event) {
  Form::showEvent(event);
  // Nine tenths of the screen height, 0.7 of that wide, centred; the controls scale with
  // it from their design places.
  ResizeForm(this);
  // With no screen, the height falls back to 768 rows at 15 twips each. That gives a height of
  // 10368 twips and a width of 7257.6 twips.
  const double h = (ctx().screen ? ctx().screen->heightTwips() : 768 * 15.0) * 0.9;
  const QSize wanted(pxX(0.7 * h), pxY(h));
  // Resizes only when the size differs. setFixedSize then keeps the user from resizing the window.
  if (size() != wanted) {
    resizeTwips(0.7 * h, h);
    setFixedSize(wanted);
  }
  centreOnScreen();
  layoutColumns();
  // The Print button starts with focus, so Return prints through eventFilter.
  cmdPrint_->setFocus();
}

void ResultList::resizeEvent(QResizeEvent* event) {
  Form::resizeEvent(event);
  ResizeForm(this);
  layoutColumns();
}

void ResultList::layoutColumns() {
  // The columns stand under their labels.
  const double scale = vision_->width() / kListWidth;
  // Only four widths are set, and the fifth column takes the rest. Each width is the gap to the
  // next column's left, with the first left held to the list's left (705 becomes 720). On a
  // 519-pixel list, column 0 gets 1170 × 519 / 7785 = 78 pixels.
  for (int i = 0; i < 4; ++i)
    vision_->setColumnWidth(i, static_cast<int>((kColumnLefts[i + 1] - std::max(kColumnLefts[i], kListLeft)) * scale));
}

void ResultList::PrintTest(std::function<void()> afterPrinted) {
  // Box 5 must hold at least one digit, whatever else is typed in it.
  QString digits;
  for (QChar c : text_[5]->text())
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
  // If any of boxes 1 to 5 is empty, or box 5 has no digit, a notice is shown and nothing is
  // printed. afterPrinted does not run, so a leave that is waiting on the print leaves the list
  // open.
  for (int n : {1, 2, 3, 4, 5}) {
    if (text_[n]->text().isEmpty() || digits.isEmpty()) {
      ctx().dialogs->notice(QStringLiteral("Please enter test data"));
      return;
    }
  }
  // While a print request is pending, a second one is ignored. leave also refuses to run during
  // it.
  if (printing_) return;
  printing_ = true;
  // The callback runs later, and the list may be destroyed before then. The QPointer turns that
  // case into a no-op.
  QPointer<ResultList> self(this);
  // The page shows the list and its boxes, without the buttons.
  const QList<QWidget*> offPage{cmdPrint_, exitButton_};
  requestPrintReporting(ctx(), this, QStringLiteral("PLTF"), offPage, [self, afterPrinted](bool printed) {
    if (!self) return;
    self->printing_ = false;
    // The keyboard back from the print window (with no window manager no one else gives
    // it back).
    askForTheKeyboard(self);
    // A print that was cancelled or failed leaves the list unprinted.
    if (!printed) return;
    self->listPrinted_ = true;
    if (afterPrinted) afterPrinted();
  });
}

void ResultList::leave() {
  if (leaving_ || printing_) return;
  SharedState& s = state();
  // PLTestDone == -1 marks a finished run. Only an unprinted list of such a run asks the print
  // question.
  if (s.PLTestDone == -1 && !listPrinted_) {
    const MsgAnswer a = ctx().dialogs->ask(QStringLiteral("Would you like to print this test, if not data will be lost "),
                                           MsgButtons::YesNoCancel, QStringLiteral("EVU - PL Test"));
    // Cancel keeps the list open. No goes on to finishLeaving without printing.
    if (a == MsgAnswer::Cancel) return;
    if (a == MsgAnswer::Yes) {
      QPointer<ResultList> self(this);
      // Leaving goes on only once a page was printed; otherwise the list stays open.
      PrintTest([self]() {
        if (self) self->finishLeaving();
      });
      return;
    }
  }
  finishLeaving();
}

void ResultList::finishLeaving() {
  SharedState& s = state();
  // The gray question runs only when the run's level differs from the kept one. The next test
  // reads both levels after runPLContrast returns, so whatever it leaves decides whether
  // PLTestDone is reset.
  if (s.PLGrayLevel != s.PLGrayStored && s.PLTestDone == -1) runPLContrast(ctx());
  if (s.PLGrayLevel == s.PLGrayStored) s.PLTestDone = 0;
  // leaving_ is set before any window closes. queryClose then lets this window's close through,
  // and leave ignores further calls.
  leaving_ = true;
  // The list closes with the other acuity windows, after them (from its close box too,
  // whose close then goes on).
  closeAcuityWindows(ctx());
  // When the close box started the leaving, the close is already under way and goes on by itself.
  if (!isClosing()) dismiss();
  ctx().windows->open(QStringLiteral("mainC"), ShowMode::Modeless);
}

bool ResultList::eventFilter(QObject* watched, QEvent* event) {
  // On either button, Escape leaves and Return or Enter clicks that button. Other keys go on to
  // Form.
  if (event->type() == QEvent::KeyPress && (watched == cmdPrint_ || watched == exitButton_)) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape) {
      leave();
      return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      static_cast<QPushButton*>(watched)->click();
      return true;
    }
  }
  return Form::eventFilter(watched, event);
}

bool ResultList::queryClose() {
  // A close is allowed only if leave reached finishLeaving at once. After Cancel, or while a print
  // it asked for is pending, the window stays open.
  if (leaving_) return true;
  // The close box leaves as the exit button does.
  leave();
  return leaving_;
}

}  // namespace evu
