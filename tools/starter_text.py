"""Number text shared by the starter content generators."""


def s_form(value):
    """The number with a leading blank when >= 0, no zero before the point, at most 7
    significant digits and no trailing zeros (" .5", "-.25", " 3")."""
    text = "%.7g" % value
    if "e" in text:
        mantissa, exponent = text.split("e")
        if "." in mantissa:
            mantissa = mantissa.rstrip("0").rstrip(".")
        sign = exponent[0]
        text = "%sE%s%02d" % (mantissa, sign, int(exponent[1:]))
    elif "." in text:
        text = text.rstrip("0").rstrip(".")
    negative = text.startswith("-")
    text = text.lstrip("-")
    if text.startswith("0."):
        text = text[1:]
    return ("-" if negative else " ") + text
