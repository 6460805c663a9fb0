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

// An integer's exact decimal digits (an entry's valueText) in the locale, grouped and signed as
// toLocaleString writes a number, so that one beyond 2^53 reads like every other integer.
function formatDigits(digits, locale) {
    var thousand = Number(1000).toLocaleString(locale, "f", 0)
    var separator = thousand.length > 4 ? thousand.substring(1, thousand.length - 3) : ""
    var negative = String(digits).charAt(0) === "-"
    var rest = negative ? String(digits).substring(1) : String(digits)
    var grouped = ""
    while (rest.length > 3) {
        grouped = separator + rest.substring(rest.length - 3) + grouped
        rest = rest.substring(0, rest.length - 3)
    }
    var minus = negative ? Number(-1).toLocaleString(locale, "f", 0).replace("1", "") : ""
    return minus + rest + grouped
}

// A number typed in the locale, or NaN when the text is none. Group separators are left out
// before it is read, and so is every kind of blank: a French number typed with an ordinary
// space ("1 234,5") reads as one written with the locale's narrow no-break space.
function parse(text, locale) {
    var cleaned = String(text).replace(/[\s\u00a0\u202f]/g, "")
    if (locale.groupSeparator !== locale.decimalPoint && locale.groupSeparator.trim() !== "") {
        cleaned = cleaned.split(locale.groupSeparator).join("")
    }
    try {
        return Number.fromLocaleString(locale, cleaned)
    } catch (error) {
        return NaN
    }
}

// The number typed, or for an integer beyond 2^53 (where a double no longer holds every
// integer) its digits as text, so that it reaches the entry exactly.
function exact(text, number, decimals) {
    if (decimals > 0 || Math.abs(number) <= 9007199254740991) {
        return number
    }
    var digits = String(text).replace(/[^0-9-]/g, "")
    return /^-?[0-9]+$/.test(digits) ? digits : number
}
