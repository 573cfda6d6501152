#include <gtest/gtest.h>

#include <cmath>

#include "common/app_settings.h"
#include "common/number_text.h"
#include "records/testfile_envelope.h"
#include "records/testfile_text.h"
#include "support/fake_platform.h"
#include "support/qt_printers.h"

using namespace evu;

// Every one of the 256 codes through both codecs: what the factors must guarantee.
TEST(ScaledCodecs, FactorsOverAllCodes) {
  EXPECT_GT(TextScaleFactor, 1.0);
  EXPECT_GT(NumberScaleFactor, TextScaleFactor);
  int lastTextSurvivor = -1;
  for (int c = 0; c < 256; ++c) {
    const uint8_t code = static_cast<uint8_t>(c);
    const int t = scaleCode(code, ScaleKind::Text);
    const int n = scaleCode(code, ScaleKind::Number);
    // Printable ASCII with the text factor, number characters with the number factor,
    // land on 35..255: never a double quote, never a line end.
    if (c >= 32 && c <= 126) { EXPECT_TRUE(t >= 35 && t <= 255) << c; }
    if (QByteArray(" -+.0123456789E").contains(static_cast<char>(c))) { EXPECT_TRUE(n >= 35 && n <= 255) << c; }
    // No code becomes a quote; with the number factor no code becomes a line end either.
    EXPECT_NE(t, '"') << c;
    EXPECT_NE(n, '"') << c;
    EXPECT_TRUE(n != '\r' && n != '\n') << c;
    // With the text factor only TAB and form feed would become line ends, and the
    // writers store those two as blanks.
    if (t == '\r' || t == '\n') { EXPECT_TRUE(c == '\t' || c == '\f') << c; }
    if (c == '\t' || c == '\f') {
      const QString clean = sanitizeForScaledText(QString(QChar(c)));
      EXPECT_EQ(clean, QStringLiteral(" "));
    }
    // CR and LF of a multi-line note become other control characters.
    if (c == '\r' || c == '\n') { EXPECT_LT(t, 32) << c; }
    // Whatever the encoding scaled, decoding gives back.
    if (std::lround(c * TextScaleFactor) <= 255) {
      EXPECT_EQ(unscaleCode(scaleCode(code, ScaleKind::Text), ScaleKind::Text), c) << c;
      lastTextSurvivor = c;
    } else {
      EXPECT_EQ(t, c) << "stored unchanged " << c;
    }
    if (std::lround(c * NumberScaleFactor) <= 255) {
      EXPECT_EQ(unscaleCode(scaleCode(code, ScaleKind::Number), ScaleKind::Number), c) << c;
    }
  }
  // Latin-1 letters up to 236 survive a save (À..ì), above that they don't.
  EXPECT_EQ(lastTextSurvivor, 236);
}

TEST(ScaledCodecs, TextsComeBack) {
  const QString texts[] = {QString(), QStringLiteral("Jane O'Brien-Smith"), QStringLiteral("~!@#$%^&*()_+{}|:<>?`"),
                           QString::fromLatin1("J\xe9r\xe7me M\xc4KEL\xc4"), QStringLiteral("two\r\nlines")};
  for (const QString& t : texts) {
    const QByteArray e = ScaledText(t);
    EXPECT_EQ(e.size(), t.size());
    EXPECT_FALSE(e.contains('"') || e.contains('\r') || e.contains('\n')) << t.toStdString();
    EXPECT_EQ(decodeScaledText(e), t);
  }
  // Characters above 236 don't survive; characters above 255 are stored as "?".
  EXPECT_NE(decodeScaledText(ScaledText(QString::fromLatin1("\xfc"))), QString::fromLatin1("\xfc"));
  EXPECT_EQ(decodeScaledText(ScaledText(QStringLiteral("\u0141"))), QStringLiteral("?"));
}

TEST(NumberTexts, SameAsTheProgramsNumberText) {
  const double values[] = {0, 1, -1, 0.5, -0.25, 1.5, 1000, -1000, 500, -3, 1e-5, 0.0001, 1234567, 12345678,
                           -12345678, 0.1, 12.5, 3.14159265, -2.718281828, 1e30, -1e-30, 99999.99, 0.000123456,
                           65535, 1.0f / 3.0f, 123.456789, 1e7, 9999999, 1e-4, 9.999999e-5};
  for (double v : values) {
    QByteArray b;
    appendNumberText(b, v);
    EXPECT_EQ(QString::fromLatin1(b), numberText(v)) << v;
    QByteArray bare;
    appendNumberText(bare, v, false);
    EXPECT_EQ(QString::fromLatin1(bare), numberTextBare(v)) << v;
  }
  // A sweep of many magnitudes and digit patterns.
  double v = 1.2345678e-9;
  for (int i = 0; i < 4000; ++i, v *= -1.0173) {
    QByteArray b;
    appendNumberText(b, v);
    ASSERT_EQ(QString::fromLatin1(b), numberText(v)) << v;
  }
}

TEST(NumberTexts, ParsingIsStrict) {
  struct Case { const char* text; bool ok; double v; } cases[] = {
      {" 1.5", true, 1.5},  {"-.25", true, -0.25}, {" 1000", true, 1000}, {"-1000", true, -1000},
      {" .5", true, 0.5},   {"5.", true, 5},       {" 1E-05", true, 1e-5}, {"-1.5E+07", true, -1.5e7},
      {"+7", true, 7},      {" 0", true, 0},       {" NaN", true, NAN},    {"-Inf", true, -HUGE_VAL},
      {"", false, 0},       {"   ", false, 0},     {"abc", false, 0},      {"12abc", false, 0},
      {"1 2", false, 0},    {"-", false, 0},       {".", false, 0},        {"1E", false, 0},
      {"1.2.3", false, 0},  {"1,5", false, 0},     {"--1", false, 0},      {"1e999", true, HUGE_VAL},
  };
  for (const auto& c : cases) {
    double v = 0;
    EXPECT_EQ(parseNumberText(QByteArray(c.text), v), c.ok) << c.text;
    if (c.ok && std::isnan(c.v)) { EXPECT_TRUE(std::isnan(v)) << c.text; }
    else if (c.ok) { EXPECT_DOUBLE_EQ(v, c.v) << c.text; }
  }
}

TEST(TestDates, ParsedAsDayMonthYear) {
  struct Case { const char* text; QDate date; int chartFields; } cases[] = {
      {"24 - 03 - 2001", QDate(2001, 3, 24), 5}, {"25 - 03 - 2001", QDate(2001, 3, 25), 6},
      {"10 - 11 - 2002", QDate(2002, 11, 10), 6}, {"11 - 11 - 2002", QDate(2002, 11, 11), 7},
      {"1-2-1999", QDate(1999, 2, 1), 5},         {" 05 - 04 - 2001 ", QDate(2001, 4, 5), 6},
      // 03 - 04 is the third of April, whatever the desktop's date order.
      {"03 - 04 - 2001", QDate(2001, 4, 3), 6},
      // Unreadable dates count as recent.
      {"", QDate(), 7},                 {"2001-03-24", QDate(), 7},     {"31 - 02 - 2001", QDate(), 7},
      {"24 - 03 - 01", QDate(), 7},     {"24/03/2001", QDate(), 7},     {"24 - 03 - 2001x", QDate(), 7},
      {"124 - 03 - 2001", QDate(), 7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseTestDate(QString::fromLatin1(c.text)), c.date) << c.text;
    EXPECT_EQ(chartInfoFieldCount(QString::fromLatin1(c.text)), c.chartFields) << c.text;
  }
}

TEST(Envelope, MarkerCipherAndBack) {
  const QByteArray key = AppSettings::defaultTestFileKey().toLatin1();
  ASSERT_EQ(key.size(), 27);
  QByteArray plain;
  for (int i = 0; i < 1000; ++i) plain.append(static_cast<char>(i * 7));
  const QByteArray stored = EncipherTestFile(plain, key);
  EXPECT_TRUE(stored.startsWith("[vevu@!]"));
  EXPECT_EQ(stored.size(), plain.size() + 8);
  // Byte i after the marker is XORed with key character ((i - 1) mod 27) + 1.
  for (int i : {0, 1, 26, 27, 28, 999})
    EXPECT_EQ(static_cast<char>(stored[8 + i] ^ key[i % 27]), plain[i]) << i;
  EXPECT_EQ(DecipherTestFile(stored, key), plain);

  // Only the first five marker characters are checked.
  QByteArray other = stored;
  other.replace(5, 3, "xyz");
  EXPECT_EQ(DecipherTestFile(other, key), plain);

  for (const QByteArray& bad : {QByteArray(), QByteArray("[vevu@!"), QByteArray("[VEVU@!]abc"), plain,
                                QByteArray("x[vevu@!]abc")})
    EXPECT_FALSE(DecipherTestFile(bad, key).has_value()) << bad.left(12).constData();
  EXPECT_EQ(DecipherTestFile(QByteArray("[vevu@!]"), key), QByteArray());
}

TEST(Envelope, KeyComesFromTheSettingAndIsMirroredInTheState) {
  test::FakePlatform fp;
  EXPECT_EQ(testFileKey(fp.ctx), AppSettings::defaultTestFileKey().toLatin1());
  EXPECT_EQ(fp.state.TestFileKey, AppSettings::defaultTestFileKey());
  fp.settings.testFileKey = QStringLiteral("another key of 27 letters!!");
  EXPECT_EQ(testFileKey(fp.ctx), QByteArray("another key of 27 letters!!"));
  EXPECT_EQ(fp.state.TestFileKey, fp.settings.testFileKey);
}
