#pragma once
namespace evu {
// The windows name font families of another desktop; map them onto free families that
// are installed with the program (DejaVu, Liberation), keeping the sizes.
void installFontSubstitutions();
}  // namespace evu
