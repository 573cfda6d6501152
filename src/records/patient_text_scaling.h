#pragma once
// Whether a text comes back unchanged from a test file, whose texts are stored through
// the file's character scaling.
#include <QString>

namespace evu {

// True when every character of `text` survives the scaling of the test files (a
// single-byte character whose scaled code still fits in a byte).
bool survivesTestFileScaling(const QString& text);

}  // namespace evu
