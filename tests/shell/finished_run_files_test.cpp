// A test that runs to its end stores exactly what it always stored. For each kind, a new
// patient's first test and then a repeat of it, both run to the end through the windows
// and saved: the files are pinned byte for byte (the fake random number source makes the
// file format's filler item the same on every run). The figures are those of the
// program before a cancelled run was made to leave no trace.
#include <QCryptographicHash>

#include "shell/run_flow_fixture.h"

namespace evu::test {
namespace {

struct FilesCase {
  const FlowSpec* flow;
  const char* number;
  const char* firstTestSha256;
  const char* afterRepeatSha256;
};

void PrintTo(const FilesCase& c, std::ostream* os) { *os << c.flow->label; }

class FinishedRunFiles : public RunFlowFixture, public ::testing::WithParamInterface<FilesCase> {};

std::string sha256(const QByteArray& bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

TEST_P(FinishedRunFiles, AFirstTestAndARepeatSaveTheSameBytesAsEver) {
  const FilesCase& c = GetParam();
  const FlowSpec& f = *c.flow;
  const QString number = QString::fromLatin1(c.number);

  ASSERT_NO_FATAL_FAILURE(newPatientsFirstTest(f, "Fay Inish", c.number));
  ASSERT_NO_FATAL_FAILURE(wholeTest(f, 1));
  typeNotes(f, QStringLiteral("First"));
  ASSERT_NO_FATAL_FAILURE(saveFromTheResults(f, number));
  const QByteArray first = fileBytes(f, number);
  ASSERT_FALSE(first.isEmpty());
  ASSERT_NO_FATAL_FAILURE(leaveTheResults(f));

  ASSERT_NO_FATAL_FAILURE(repeatFromTheMenu(f));
  ASSERT_NO_FATAL_FAILURE(wholeTest(f, 4));
  typeNotes(f, QStringLiteral("Again"));
  ASSERT_NO_FATAL_FAILURE(saveFromTheResults(f, number));
  const QByteArray again = fileBytes(f, number);
  ASSERT_FALSE(again.isEmpty());
  EXPECT_NE(again, first);

  EXPECT_EQ(sha256(first), c.firstTestSha256);
  EXPECT_EQ(sha256(again), c.afterRepeatSha256);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, FinishedRunFiles,
    ::testing::Values(FilesCase{&kChartFlow, "2101", "7c974e62406e02626cfcacd9cd5e092516e0c4e6c848fb4ef52ff54c4e2e38aa",
                                "db0e8d51a93a6a9472b6b734509198c96dd447eb89affb6a95358e9a6083cc8c"},
                      FilesCase{&kDeviationFlow, "2102", "90b5787e4ab7dde2507dc53e6109497809dc8f1a486b7066d55207fed75a00a9",
                                "63f827f75e195e31bce65a61c21f40c36ab849bc34973e433b92b2a94a4c5216"},
                      FilesCase{&kUfofFlow, "2103", "15df74af61ddda3389205432dd98d93ac032aead724ae6f8e639dd7f86e68c23",
                                "ec01e7355294f6311ac9c8d1d7c935e1ae2c74a179c00d2bdfa14e34c8d14503"},
                      FilesCase{&kBsvFlow, "2104", "e4f436992eb271d3cf6c049baca62661f67c89deddae11099e46257b0b923204",
                                "fca226fb5402db401217af1aa7c07aec3d1dd3e81926012f8dc7f6f3477a8041"}),
    [](const ::testing::TestParamInfo<FilesCase>& info) {
      switch (info.param.flow->kind) {
        case FlowKind::Chart: return std::string("Chart");
        case FlowKind::Deviation: return std::string("Deviation");
        case FlowKind::Ufof: return std::string("Ufof");
        case FlowKind::Bsv: return std::string("CentreBsv");
      }
      return std::string("Unknown");
    });

}  // namespace
}  // namespace evu::test
