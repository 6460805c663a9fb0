#pragma once

#include <QString>
#include <QVariant>

// How a reference of a menu or of the process data scales a number for display.
namespace DisplayScaling {

// The factor a shown value is multiplied by: a reference's gradient text, read once for both
// users, in double precision as written (0.1 rather than the float nearest it). The two read a
// missing text as 1 and a number as that number; they differ only where the text is present
// but gives no usable factor (zero, unreadable, not finite or beyond single precision):
// - forMenus, taken by the parameter menus (MenuEntry), is 1 then, so the value shows unscaled;
// - forProcessData, taken by the process data values (ProcessDataRecordItemInfoWrapper), is
//   the text as read, 0 for an unreadable one, so the value then shows as 0.
struct Gradient
{
    double forMenus = 1.0;
    double forProcessData = 1.0;
};
Gradient readGradient(const QString &text);

// The most decimals a shown number has: a double carries no more significant digits, and an
// IODD that asks for more ("Dec.100000") would have every value formatted with all of them.
constexpr int MaxDigits = 17;

// The decimals a display format gives ("Dec.3" gives 3, in any letter case), at most
// MaxDigits and at least 0; false for any other format ("Dec", "Hex", "Bin", "Event").
bool digitsFromFormat(const QString &displayFormat, int *digits);

// The decimals that show one step of gradient: from its magnitude when below 1 (0.1 gives 1,
// 0.05 and 0.01 give 2, at most MaxDigits), otherwise 0. Menus take the gradient in single
// precision, the process data values in double precision.
int digitsFromGradient(float gradient);
int digitsFromGradient(double gradient);

// The display format's decimals when it gives some, otherwise those of the gradient.
int digits(const QString &displayFormat, float gradient);

} // namespace DisplayScaling

// Numbers are scaled for display; bool, characters, strings and byte arrays are not.
bool isScaledNumber(const QVariant &value);
