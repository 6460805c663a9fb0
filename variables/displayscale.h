#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// How values are shown: numbers multiplied by a gradient, with the decimals given by a display
// format or needed by the gradient. Callers choose the precision the gradient is taken in.
namespace DisplayScale {

// Integers of every width, float and double scale; bool, characters, strings and byte arrays
// do not.
bool isNumeric(const QVariant &value);

// Digits of a display format that splits at "." into exactly "dec" (any case) and a decimal
// integer ("Dec.3" gives 3); none for any other format ("Dec", "Hex", "Event", empty).
std::optional<int> formatDigits(const QString &displayFormat);

// ⌈−log₁₀(gradient)⌉ for a gradient between 0 and 1 (0.1 gives 1, 0.05 and 0.01 give 2);
// 0 for any other gradient, zero and negative ones included.
int gradientDigits(double gradient);

} // namespace DisplayScale
