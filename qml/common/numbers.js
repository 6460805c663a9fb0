.pragma library

// The decimals a number is shown with: the given digits, or for a floating-point value whose
// reference gives no display format, the decimals of its significant digits (at most six
// significant digits, trailing zeros dropped), so that 1.5 does not read "2".
function decimals(value, digits, significantDecimals) {
    if (!significantDecimals || typeof value !== "number" || !isFinite(value) || value === 0) {
        return digits
    }
    var magnitude = Math.floor(Math.log(Math.abs(value)) / Math.LN10)
    var wanted = Math.min(20, Math.max(0, 5 - magnitude))
    var text = Math.abs(value).toFixed(wanted)
    var point = text.indexOf(".")
    if (point < 0) {
        return 0
    }
    var end = text.length
    while (end > point + 1 && text.charAt(end - 1) === "0") {
        --end
    }
    return end - point - 1
}

// A number in the locale with its decimals; "?" for a missing value, other values as text.
function format(value, digits, significantDecimals, locale) {
    if (value === undefined || value === null) {
        return "?"
    }
    if (typeof value === "number") {
        return Number(value).toLocaleString(locale, "f", decimals(value, digits, significantDecimals))
    }
    return String(value)
}

// A number typed in the locale (group separators allowed), or NaN when the text is none.
function parse(text, locale) {
    try {
        return Number.fromLocaleString(locale, text)
    } catch (error) {
        return NaN
    }
}
