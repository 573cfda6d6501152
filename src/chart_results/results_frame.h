#pragma once
// The frame every results window stands on (the chart results `dou2`, the deviation
// results `DTorsion7`, the UFOF results `DUFOF` and the field-of-BSV results `BSVShow2`):
// the white window with its title and close box; its size on the screen (by default
// 0.81 of the screen's height and 1.34 times as wide) and the layout pass that scales
// and centres it on every show and resize; the two square pictures in their raised
// frames with "NASAL" between them; the key filter (the command keys from every
// control that takes them, Escape from the exit button and the note boxes only), the
// tab order and what each command key does; the Diagnosis and Comment boxes, which show
// and store the shown test's notes, and the two red lines (the fixed label and the
// hospital) below them; the page printed without the exit button and the help hint;
// leaving with the save question, from the exit button, Escape or the close box; and
// the builders of the controls all of them have, in the look they share.
//
// A window keeps its own numbers, texts and drawing: where its controls stand, what its
// labels and help box say, its commands' titles and rules, what it draws in its
// pictures, what F7 switches, what it prints as and the menu it leaves to.
//
// The frame lives here in chart_results/, with result_commands, result_rules and
// results_look, which all four windows share as well: the folder comes before
// deviation_test/, bsv_test/ and ufof_test/ in the link order, so each of them builds its
// results window on it.
#include <QColor>
#include <QSize>
#include <QStringList>
#include <initializer_list>
#include <vector>

#include "chart_results/result_commands.h"
#include "chart_results/result_rules.h"
#include "platform/form.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace evu {

class ResultsFrame : public Form {
  Q_OBJECT
 public:
  // The layout pass: the window sized for the screen, scaled and centred, then its own
  // controls placed and the shown test drawn.
  void layoutPass();
  // A command key, as the key filter runs it: F1 the help box; Page Up, Page Down, Home
  // and End move among the tests, Insert asks for a test's number; F7 the window's own
  // switch; F9 prints; F10 saves.
  void handleKey(int key);

 protected:
  // What differs in how the windows take keys, keep notes and come back from a print.
  struct Rules {
    bool f7Key = true;                  // F7 is one of the command keys
    bool anyKeyResetsLineBreak = true;  // every key pressed in a control resets LineBreak
    bool windowTakesKeys = false;       // the window itself runs the command keys (Escape there does nothing)
    InsertPolicy insert = InsertPolicy::ShowAnyTest;
    bool diagnosisHoldsNoteA = false;   // else the Comment box holds NoteA
    UnsavedFlag notesUnsaved = UnsavedFlag::Chart;
    bool notesOnHeldTestOnly = false;  // a note typed on an index that names no test is kept nowhere
    bool focusAfterPrint = true;       // the exit button takes the focus back after F9
    bool settleAfterPrint = false;     // pending events run once the print window has gone
  };
  // A design place in twips.
  struct Place {
    double left, top, width, height;
  };
  // A note box and its caption.
  struct NotePlace {
    const char* captionName;
    Place caption;
    const char* boxName;
    Place box;
  };

  ResultsFrame(AppContext& ctx, const QString& formName, const QString& title, Rules rules);

  // The window's own parts.
  // Its size in pixels for the screen; a height of 0 or less leaves the size as it is.
  virtual QSize sizeOnScreen() const;
  // Places what the frame does not and draws the shown test (the end of the layout pass).
  virtual void layoutOwn() = 0;
  // Escape from the exit button or a note box, the exit button and the close box.
  virtual void exitAsked() = 0;
  // The window goes, showing the menu it belongs to (once the save question let it).
  virtual void leave() = 0;
  // The window's commands: its titles, save dialog and rules.
  virtual ResultCommands commands() = 0;
  // The lines of the F1 box.
  virtual QStringList helpLines() const = 0;
  // Shows the test at `index` in place (a move, Insert).
  virtual void moveTo(int index) = 0;
  // F7, where the window has it.
  virtual void switchView() {}
  // F9 (the window's printAs).
  virtual void printPage() = 0;
  // After the save dialog of F10 has gone: the file name shown follows a save at once.
  virtual void showSaved() = 0;

  // Builders, each placing its control at its design place (objectName `name`).
  void place(QWidget* w, const char* name, Place at);
  QFrame* raisedPanel(const char* name);
  QLineEdit* nasalBox(const QColor& text);
  QLabel* eyeCaption(const char* name, const QString& text, Place at);
  QGroupBox* dataFrame(Place at);
  // A data label in `frame`; `keepTwips` keeps its unrounded design place for the resizer.
  QLabel* dataLabel(QGroupBox* frame, const char* name, Place at, double points, bool keepTwips = true);
  QLabel* helpHint(Place at, double points);
  QPushButton* exitButtonAt(const char* name, Place at);
  QPushButton* namePlate(const QString& text, Place at);
  QLabel* emblem(Place at);
  // The captions and the boxes, Diagnosis first: the boxes take the Tab key in that order
  // after the exit button.
  void noteBoxes(const NotePlace& diagnosis, const NotePlace& comment, const QColor& captionText,
                 const QColor& captionBack);
  // The fixed label's line and the hospital's line.
  void redLines(const char* viewName, Place view, const char* hospitalName, Place hospital,
                const char* hospitalFamily = "Times New Roman");
  // The key filter on the exit button, the note boxes and `more`; the tab order from the
  // exit button through Diagnosis to Comment.
  void takeKeysFrom(std::initializer_list<QWidget*> more);
  // Controls that leave the page with the exit button and the help hint.
  void hiddenOnPage(std::initializer_list<QWidget*> more) { hiddenOnPage_.assign(more); }

  // F9: the window printed as `kind` (see requestPrint), without its exit button, the
  // help hint and what hiddenOnPage named; they come back as the print window closes.
  void printAs(const QString& kind);

  // Leaving: the save question of the window's commands, then leave() when the window
  // is to go.
  void askThenLeave();
  // The close box leaves the way the exit button does, question included; the close
  // that leave() starts is let through.
  bool queryClose() override;
  bool leaving_ = false;  // set by leave()

  QPlainTextEdit* commentBox() const { return comment_; }

  // Layout: the side of the two square pictures (half the screen's height), and the
  // pictures placed side by side, each in its frame, with `nasal` centred between them.
  int squareSide() const;
  void placeSquarePictures(QWidget* left, QWidget* right, QFrame* leftFrame, QFrame* rightFrame, QLineEdit* nasal,
                           int side);
  // A box too narrow for `text` and `margin` grows about its centre: the fonts standing
  // in for the design's are a little wider.
  static void widenToText(QWidget* box, const QString& text, int margin);

  // The shown test's notes in their boxes (filling them is no edit), the fixed label and
  // the hospital.
  void showNotes();

  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool isCommandKey(int key) const;
  void noteChanged(QPlainTextEdit* box);

  Rules rules_;
  QPushButton* exit_ = nullptr;
  QLabel* hint_ = nullptr;
  std::vector<QWidget*> hiddenOnPage_;
  QPlainTextEdit* diagnosis_ = nullptr;
  QPlainTextEdit* comment_ = nullptr;
  QLabel* viewLine_ = nullptr;
  QLabel* hospitalLine_ = nullptr;
  bool filling_ = false;
  bool inLayout_ = false;
};

}  // namespace evu
