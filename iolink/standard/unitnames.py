"""German and French names of the standard units, built from their English names.

The standard publishes unit names in English only. Names made of SI words, prefixes, "square",
"cubic", products and "per" are composed here; any name with a word that is not known below
(customary U.S. units, brewing scales, ...) stays English rather than being guessed.
"""

# English word -> (German, French, French gender)
WORDS = {
    "meter": ("Meter", "mètre", "m"),
    "gram": ("Gramm", "gramme", "m"),
    "second": ("Sekunde", "seconde", "f"),
    "minute": ("Minute", "minute", "f"),
    "hour": ("Stunde", "heure", "f"),
    "day": ("Tag", "jour", "m"),
    "liter": ("Liter", "litre", "m"),
    "kelvin": ("Kelvin", "kelvin", "m"),
    "radian": ("Radiant", "radian", "m"),
    "degree": ("Grad", "degré", "m"),
    "revolution": ("Umdrehung", "tour", "m"),
    "hertz": ("Hertz", "hertz", "m"),
    "newton": ("Newton", "newton", "m"),
    "pascal": ("Pascal", "pascal", "m"),
    "bar": ("Bar", "bar", "m"),
    "joule": ("Joule", "joule", "m"),
    "watt": ("Watt", "watt", "m"),
    "ampere": ("Ampere", "ampère", "m"),
    "coulomb": ("Coulomb", "coulomb", "m"),
    "volt": ("Volt", "volt", "m"),
    "farad": ("Farad", "farad", "m"),
    "tesla": ("Tesla", "tesla", "m"),
    "weber": ("Weber", "weber", "m"),
    "henry": ("Henry", "henry", "m"),
    "ohm": ("Ohm", "ohm", "m"),
    "siemens": ("Siemens", "siemens", "m"),
    "steradian": ("Steradiant", "stéradian", "m"),
    "lumen": ("Lumen", "lumen", "m"),
    "lux": ("Lux", "lux", "m"),
    "candela": ("Candela", "candela", "f"),
    "mole": ("Mol", "mole", "f"),
    "becquerel": ("Becquerel", "becquerel", "m"),
    "gray": ("Gray", "gray", "m"),
    "sievert": ("Sievert", "sievert", "m"),
    "byte": ("Byte", "octet", "m"),
    "bit": ("Bit", "bit", "m"),
    "calorie": ("Kalorie", "calorie", "f"),
    "var": ("Var", "var", "m"),
    "bel": ("Bel", "bel", "m"),
    "percent": ("Prozent", "pour cent", "m"),
    "hectare": ("Hektar", "hectare", "m"),
    "are": ("Ar", "are", "m"),
    "poise": ("Poise", "poise", "f"),
    "torr": ("Torr", "torr", "m"),
    "atmosphere": ("Atmosphäre", "atmosphère", "f"),
    "foot": ("Fuß", "pied", "m"),
    "feet": ("Fuß", "pied", "m"),
    "inch": ("Zoll", "pouce", "m"),
    "yard": ("Yard", "yard", "m"),
    "mile": ("Meile", "mile", "m"),
    "pound": ("Pfund", "livre", "f"),
    "ounce": ("Unze", "once", "f"),
    "metric ton": ("Tonne", "tonne", "f"),
    "nautical mile": ("Seemeile", "mille marin", "m"),
    "degree Celsius": ("Grad Celsius", "degré Celsius", "m"),
    "degree Fahrenheit": ("Grad Fahrenheit", "degré Fahrenheit", "m"),
    "degree Rankine": ("Grad Rankine", "degré Rankine", "m"),
}

# Prefixes that combine with the words above into one word: (German, French)
PREFIXES = {
    "exa": ("Exa", "exa"), "peta": ("Peta", "péta"), "tera": ("Tera", "téra"),
    "giga": ("Giga", "giga"), "mega": ("Mega", "méga"), "kilo": ("Kilo", "kilo"),
    "hecto": ("Hekto", "hecto"), "deka": ("Deka", "déca"), "deci": ("Dezi", "déci"),
    "centi": ("Zenti", "centi"), "milli": ("Milli", "milli"), "micro": ("Mikro", "micro"),
    "nano": ("Nano", "nano"), "pico": ("Piko", "pico"),
    "kibi": ("Kibi", "kibi"), "mebi": ("Mebi", "mébi"), "gibi": ("Gibi", "gibi"), "tebi": ("Tebi", "tébi"),
}

# Whole names that do not compose word by word.
NAMES = {
    "none": ("keine", "aucune"),
    "per second": ("pro Sekunde", "par seconde"),
    "per minute": ("pro Minute", "par minute"),
    "per kelvin": ("pro Kelvin", "par kelvin"),
    "per henry": ("pro Henry", "par henry"),
    "per square second": ("pro Quadratsekunde", "par seconde carrée"),
    "parts per million": ("Teile pro Million", "parties par million"),
    "parts per billion": ("Teile pro Milliarde", "parties par milliard"),
    "parts per trillion": ("Teile pro Billion", "parties par billion"),
    "parts per thousand": ("Promille", "pour mille"),
    "volume percent": ("Volumenprozent", "pour cent en volume"),
    "percent of weight": ("Gewichtsprozent", "pour cent en poids"),
    "gon (or grade)": ("Gon", "grade"),
    "decibel": ("Dezibel", "décibel"),
    "pH": ("pH", "pH"),
}

# Pressure references after a composed name.
SUFFIXES = {
    " absolute": (" (absolut)", " absolu"),
    " gauge": (" (Überdruck)", " relatif"),
}


def _word(text):
    """One unit word, possibly prefixed: (German, French, gender) or None."""
    if text in WORDS:
        return WORDS[text]
    for prefix, (de, fr) in PREFIXES.items():
        if text.startswith(prefix) and text[len(prefix):] in WORDS and " " not in text:
            base_de, base_fr, gender = WORDS[text[len(prefix):]]
            return de + base_de.lower(), fr + base_fr, gender
    return None


def _factors(words):
    """Splits 'square meter kelvin' into [(power, word), ...] or returns None."""
    factors = []
    i = 0
    while i < len(words):
        power = 1
        if words[i] in ("square", "cubic"):
            power = 2 if words[i] == "square" else 3
            i += 1
        for span in (2, 1):
            candidate = " ".join(words[i:i + span])
            if i + span <= len(words) and _word(candidate):
                factors.append((power, _word(candidate)))
                i += span
                break
        else:
            return None
    return factors or None


def _german_factor(power, word):
    de = word[0]
    if power == 2:
        return "Quadrat" + de.lower()
    if power == 3:
        return "Kubik" + de.lower()
    return de


def _french_factor(power, word):
    fr, gender = word[1], word[2]
    if power == 2:
        return fr + (" carrée" if gender == "f" else " carré")
    if power == 3:
        return fr + " cube"
    return fr


def _german_term(factors):
    parts = [_german_factor(p, w) for p, w in factors]
    text = parts[0]
    for part, (power, word) in zip(parts[1:], factors[1:]):
        # "Kilowattstunde", "Amperestunde"; other products keep a hyphen
        text += part.lower() if word[0] == "Stunde" and power == 1 else "-" + part
    return text


def _french_term(factors):
    return "-".join(_french_factor(p, w) for p, w in factors)


def compose(english, lang):
    """The unit's name in lang ("de" or "fr"), or None when it cannot be composed."""
    column = 0 if lang == "de" else 1
    if english in NAMES:
        return NAMES[english][column]
    for suffix, names in SUFFIXES.items():
        if english.endswith(suffix):
            base = compose(english[:-len(suffix)], lang)
            return base + names[column] if base else None
    factor_lists = [_factors(term.split()) for term in english.split(" per ")]
    if any(f is None for f in factor_lists):
        return None
    if lang == "de":
        return " pro ".join(_german_term(f) for f in factor_lists)
    return " par ".join(_french_term(f) for f in factor_lists)


def translate(english, lang):
    """The unit's name in lang, English where it cannot be composed."""
    return compose(english, lang) or english
