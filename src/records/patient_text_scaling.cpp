#include "records/patient_text_scaling.h"

#include "common/latin1.h"
#include "records/testfile_text.h"

namespace evu {

bool survivesTestFileScaling(const QString& text) {
  if (!isSingleByte(text)) return false;
  // The writers blank the control codes whose scaled form would end a line.
  if (sanitizeForScaledText(text) != text) return false;
  return decodeScaledText(ScaledText(text)) == text;
}

}  // namespace evu
