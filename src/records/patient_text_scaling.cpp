#include "records/patient_text_scaling.h"

namespace evu {

bool survivesTestFileScaling(const QString& text) {
  for (QChar c : text)
    if (c.unicode() > 255) return false;
  return true;
}

}  // namespace evu
