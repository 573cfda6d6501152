#pragma once
// "Hospital.dat": the settings file in the program folder. It holds one line, the
// settings text encoded with the six-bit codec as one quoted item:
//   <width>*<hospital name>*<height>@<slot 1>@ ... <slot 10>@
// Slot 7 is reserved: whatever it holds is read and written back unchanged.
// The text may also be "Corvane Ltd.@" followed by the slots (colours, no size).
//
// The text side (compose, parse) is pure; the file side reads and writes the bytes.
#include <QByteArray>
#include <QString>
#include <optional>

#include "common/shared_state.h"

namespace evu {

struct AppContext;

inline constexpr const char* kSettingsFileName = "Hospital.dat";
inline constexpr const char* kDefaultHospitalName = "Corvane Ltd.";

// The plain settings text of the values held now.
QString composeSettingsText(const ShellState& s);
// The whole file: the encoded text in double quotes and a CR LF line end, as bytes.
QByteArray settingsFileBytes(const ShellState& s);

// The first item of a line-format file: a quoted item up to its closing quote, or an
// unquoted one up to a comma or the line end. Nullopt when the file has no item at all
// (empty file).
std::optional<QString> firstItemOf(const QByteArray& bytes);

// Applies the file's bytes to the state as the settings reader does. `bytes` nullopt
// means the file is missing or unreadable. Returns true when the file was read
// (a size may still be missing). A damaged file changes nothing but ScreenSizeEntered,
// which it clears.
bool applySettingsFile(ShellState& s, const std::optional<QByteArray>& bytes);

// The reader of ReadHN on the file's bytes: applies them and returns why they could not
// be used (empty, cut short, damaged), or nullopt when they were.
std::optional<QString> applySettingsFileBytes(ShellState& s, const QByteArray& bytes);

// Path of the settings file in the program folder.
QString settingsFilePath(const ShellState& s);

// Reads the settings file of AppFolder into the state (ReadHN). Makes sure AppFolder
// ends with a path separator first. Returns why, when a settings file is there but could
// not be used (a link, a folder, too large, unreadable, empty or damaged): the state
// then keeps its defaults. A missing file is a first start and gives nullopt.
std::optional<QString> ReadHN(ShellState& s);
// The start-up notice for a settings file that could not be used.
QString settingsReadFailureText(const ShellState& s, const QString& reason);

// Replaces the settings file with the values held now, atomically (writeFileAtomically).
// Returns the reason when the file could not be written (the old file then stays as it
// was).
std::optional<QString> WriteSettingsFile(const ShellState& s);

// The notice shown when the settings file could not be written.
QString settingsWriteFailureText(const ShellState& s, const QString& reason);

// Writes the settings file and reports "New test screen colors saved", or the failure.
// Returns true when the file was written.
bool SaveColors(AppContext& ctx);

// Why a hospital name cannot be stored (it would corrupt the settings file: "*" and
// "@" are its separators; control characters and characters outside the single-byte
// set do not survive), or an empty text when it can.
QString hospitalNameProblem(const QString& name);

}  // namespace evu
