#include "shell/settings_file.h"

#include <QDir>
#include <QFile>
#include <array>

#include "common/latin1.h"
#include "common/number_text.h"
#include "common/safe_file.h"
#include "common/text_codec.h"
#include "platform/app_context.h"

namespace evu {

namespace {

// The ten colour colourSlots in file order; slot 7 is the reserved one.
std::array<QString*, 10> slotsOf(ShellState& s) {
  return {&s.RightBackColor, &s.RightLineColor, &s.RightBallColor,
          &s.LeftBackColor,  &s.LeftLineColor,  &s.LeftBallColor,
          &s.ReservedColorSlot, &s.DeviationBackColor, &s.DeviationBallColor,
          &s.DeviationLineColor};
}

std::array<const QString*, 10> slotsOf(const ShellState& s) {
  auto m = slotsOf(const_cast<ShellState&>(s));
  std::array<const QString*, 10> c{};
  for (size_t i = 0; i < m.size(); ++i) c[i] = m[i];
  return c;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

struct ParsedSettings {
  bool sizesGiven = false;  // false for the "Corvane Ltd.@" form
  int width = 0, height = 0;
  QString name;
  std::array<std::optional<QString>, 10> colourSlots;
};

// Reads a decoded settings text. Nullopt when it is damaged: no "*" in a text that is
// not the default-name form, one size that reads as 0 (the held one counting when the
// text gives none) or a size outside the 16-bit range.
std::optional<ParsedSettings> parseSettingsText(const QString& d, int heldHeight) {
  ParsedSettings p;
  int scan = 0;
  const int firstAt = d.indexOf(QLatin1Char('@'));
  if (firstAt >= 0 && d.left(firstAt) == QLatin1String(kDefaultHospitalName)) {
    p.name = QString::fromLatin1(kDefaultHospitalName);
    scan = firstAt;
  } else {
    const int star1 = d.indexOf(QLatin1Char('*'));
    if (star1 < 0) return std::nullopt;
    const double w = leadingNumber(d.left(star1));
    if (!fitsInt16(w)) return std::nullopt;
    p.width = static_cast<int>(roundHalfEven(w));
    const int star2 = d.indexOf(QLatin1Char('*'), star1 + 1);
    p.height = heldHeight;
    if (star2 >= 0) {
      const double h = leadingNumber(d.mid(star2 + 1));
      if (!fitsInt16(h)) return std::nullopt;
      p.height = static_cast<int>(roundHalfEven(h));
    }
    p.name = star2 >= 0 ? d.mid(star1 + 1, star2 - star1 - 1) : d.mid(star1 + 1);
    // Both sizes 0 is what the writer stores when the name or the colours are saved
    // before any screen size was entered: the file holds no size, but its name and
    // colours are the examiner's and must come back.
    const bool noSizeYet = star2 >= 0 && p.width == 0 && p.height == 0;
    if (!noSizeYet && (p.width == 0 || p.height == 0)) return std::nullopt;
    p.sizesGiven = !noSizeYet;
    scan = star1 + 1;
  }
  // Eleven passes: the first steps over the "@" that ends the header, the next ten
  // take the colourSlots. A slot that is not found keeps its value.
  for (int pass = 0; pass <= 10; ++pass) {
    const int at = d.indexOf(QLatin1Char('@'), scan);
    if (at < 0) break;
    if (pass >= 1) p.colourSlots[static_cast<size_t>(pass - 1)] = d.mid(scan, at - scan);
    scan = at + 1;
  }
  return p;
}

}  // namespace

QString composeSettingsText(const ShellState& s) {
  QString t = numberText(s.ScreenWidthMm);
  t += QLatin1Char('*');
  t += s.HospitalName;
  t += QLatin1Char('*');
  t += numberText(s.ScreenHeightMm);
  t += QLatin1Char('@');
  for (const QString* slot : slotsOf(s)) {
    t += *slot;
    t += QLatin1Char('@');
  }
  return t;
}

QByteArray settingsFileBytes(const ShellState& s) {
  QByteArray out("\"");
  out += toFileBytes(Stretch(composeSettingsText(s)));
  out += "\"\r\n";
  return out;
}

std::optional<QString> firstItemOf(const QByteArray& bytes) {
  int i = 0;
  const int n = bytes.size();
  while (i < n && isBlank(bytes[i])) ++i;
  if (i >= n) return std::nullopt;
  if (bytes[i] == '"') {
    const int close = bytes.indexOf('"', i + 1);
    const int end = close < 0 ? n : close;
    return fromFileBytes(bytes.mid(i + 1, end - i - 1));
  }
  int end = i;
  while (end < n && bytes[end] != ',' && bytes[end] != '\r' && bytes[end] != '\n') ++end;
  int last = end;
  while (last > i && isBlank(bytes[last - 1])) --last;
  return fromFileBytes(bytes.mid(i, last - i));
}

bool applySettingsFile(ShellState& s, const std::optional<QByteArray>& bytes) {
  auto fail = [&s]() {
    s.ScreenSizeEntered = 0;
    return false;
  };
  if (!bytes) return fail();
  const std::optional<QString> item = firstItemOf(*bytes);
  if (!item) return fail();
  const std::optional<QString> decoded = Shrink(*item);
  if (!decoded) return fail();
  const std::optional<ParsedSettings> p = parseSettingsText(*decoded, s.ScreenHeightMm);
  if (!p) return fail();

  if (p->sizesGiven) {
    s.ScreenWidthMm = p->width;
    s.ScreenHeightMm = p->height;
    if (s.ScreenWidthMm >= 250 && s.ScreenHeightMm >= 250) s.ScreenSizeEntered = -1;
  }
  s.HospitalName = p->name;
  auto colourSlots = slotsOf(s);
  for (size_t i = 0; i < colourSlots.size(); ++i)
    if (p->colourSlots[i]) *colourSlots[i] = *p->colourSlots[i];
  return true;
}

QString settingsFilePath(const ShellState& s) {
  return QDir(s.AppFolder).filePath(QString::fromLatin1(kSettingsFileName));
}

std::optional<QString> applySettingsFileBytes(ShellState& s, const QByteArray& bytes) {
  const QByteArray t = bytes.trimmed();
  if (t.isEmpty()) {
    applySettingsFile(s, std::nullopt);
    return QStringLiteral("the file is empty");
  }
  // The writer always closes the quoted text: a file without the closing quote was cut.
  if (t.startsWith('"') && (t.size() < 2 || t.indexOf('"', 1) < 0)) {
    applySettingsFile(s, std::nullopt);
    return QStringLiteral("the file is cut short");
  }
  if (!applySettingsFile(s, bytes)) return QStringLiteral("its contents are damaged");
  return std::nullopt;
}

std::optional<QString> ReadHN(ShellState& s) {
  if (!s.AppFolder.endsWith(QLatin1Char('/'))) s.AppFolder += QLatin1Char('/');
  const FileRead r = readRegularFile(settingsFilePath(s), kMaxSettingsFileBytes);
  if (r.ok()) return applySettingsFileBytes(s, r.bytes);
  applySettingsFile(s, std::nullopt);
  // A missing file is the first start: nothing to tell.
  if (r.status == FileReadStatus::Missing) return std::nullopt;
  return r.reason;
}

QString settingsReadFailureText(const ShellState& s, const QString& reason) {
  return QStringLiteral("The settings file %1 could not be read: %2.\r\n\r\n"
                        "The defaults are in use for the screen size, hospital name and colours "
                        "until the settings are entered again.")
      .arg(QDir::toNativeSeparators(settingsFilePath(s)), reason);
}

std::optional<QString> WriteSettingsFile(const ShellState& s) {
  const QString text = composeSettingsText(s);
  if (!isSingleByte(text))
    return QStringLiteral("the settings hold characters that the file cannot store");
  const FileWrite w = writeFileAtomically(settingsFilePath(s), settingsFileBytes(s));
  if (!w.ok) return w.reason;
  return std::nullopt;
}

QString settingsWriteFailureText(const ShellState& s, const QString& reason) {
  return QStringLiteral("The settings could not be saved to %1: %2.\r\n\r\n"
                        "The new values are kept until the program is closed.")
      .arg(QDir::toNativeSeparators(settingsFilePath(s)), reason);
}

bool SaveColors(AppContext& ctx) {
  if (const auto err = WriteSettingsFile(*ctx.state)) {
    ctx.dialogs->message({settingsWriteFailureText(*ctx.state, *err), QStringLiteral("Velmo EVU"),
                          MsgButtons::Ok, MsgIcon::Exclamation});
    return false;
  }
  ctx.dialogs->notice(QStringLiteral("New test screen colors saved"), QStringLiteral("Velmo EVU"));
  return true;
}

QString hospitalNameProblem(const QString& name) {
  for (QChar c : name) {
    const ushort u = c.unicode();
    if (u == '*' || u == '@')
      return QStringLiteral("The hospital name cannot contain \"*\" or \"@\".");
    if (u < 32 || u == 127 || (u >= 128 && u < 160))
      return QStringLiteral("The hospital name cannot contain control characters.");
    if (u > 255)
      return QStringLiteral("The hospital name can only hold Western European letters (\"%1\" cannot be stored).")
          .arg(c);
  }
  return {};
}

}  // namespace evu
