// wsprintf and its bounded variants: the platform's own small printf.
#include "BoundedWriter.h"
#include "winkernel.h"

#include <cstring>

namespace {

// One parsed "%" field. A precision of -1 means none was given; 's' is the conversion that uses
// it.
struct FieldFormat {
    bool leftAlign = false;
    bool zeroPad = false;
    bool alternate = false;
    int width = 0;
    int precision = -1;
};

// Emits a field: sign or prefix, then zeros or spaces to the width, then the digits.
void PutField(BoundedWriter& out, const FieldFormat& field, const char* prefix, const char* body,
              size_t bodyLength) {
    size_t prefixLength = strlen(prefix);
    // Zeros go between sign and digits, spaces before the sign: -42 in width 6 gives "-00042" with
    // zeroPad and "   -42" without. Left alignment overrides zeroPad. A field longer than its
    // width is printed whole.
    int padding = field.width - static_cast<int>(prefixLength + bodyLength);
    if (padding < 0)
        padding = 0;
    if (!field.leftAlign && !field.zeroPad)
        out.Repeat(' ', padding);
    out.Put(prefix, prefixLength);
    if (!field.leftAlign && field.zeroPad)
        out.Repeat('0', padding);
    out.Put(body, bodyLength);
    if (field.leftAlign)
        out.Repeat(' ', padding);
}

// Writes no terminator and returns the length. The digits come out lowest first and are then
// reversed; the do loop gives 0 its one digit. A 64-bit value takes at most 20 decimal digits, so
// 24 bytes are enough.
size_t Digits(unsigned long value, unsigned base, bool upper, char* out) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char reversed[24];
    size_t n = 0;
    do {
        reversed[n++] = digits[value % base];
        value /= base;
    } while (value);
    for (size_t i = 0; i < n; ++i)
        out[i] = reversed[n - 1 - i];
    return n;
}

// Reads flags, width, precision and size prefixes; returns the conversion character's place.
const char* ParseFieldFormat(const char* p, FieldFormat& field) {
    // Zeros count as flags just until the first other digit: "%08x" is zeroPad with width 8,
    // "%80d" is width 80.
    for (;; ++p) {
        if (*p == '-')
            field.leftAlign = true;
        else if (*p == '0')
            field.zeroPad = true;
        else if (*p == '#')
            field.alternate = true;
        else
            break;
    }
    for (; *p >= '0' && *p <= '9'; ++p)
        if (field.width < WSPRINTF_LIMIT)
            field.width = field.width * 10 + (*p - '0');
    if (*p == '.') {
        // A '.' without digits means precision 0, so "%.s" prints no text.
        field.precision = 0;
        for (++p; *p >= '0' && *p <= '9'; ++p)
            if (field.precision < WSPRINTF_LIMIT)
                field.precision = field.precision * 10 + (*p - '0');
    }
    // LONG and DWORD are 32-bit here, so 'l' and 'h' read the same int-sized argument.
    while (*p == 'l' || *p == 'h')
        ++p;
    return p;
}

// The list is passed by pointer so that each argument taken here is also consumed for the caller's
// loop. `field` is a copy, which the cases may change.
void PutConversion(BoundedWriter& out, FieldFormat field, char conversion, va_list* arguments) {
    char digits[24];
    switch (conversion) {
    case 'd':
    case 'i': {
        int value = va_arg(*arguments, int);
        // Negating in unsigned arithmetic also works for the smallest int: -2147483648 gives
        // 2147483648, which an int could not hold.
        unsigned long magnitude = value < 0
                                      ? 0ul - static_cast<unsigned long>(static_cast<long>(value))
                                      : static_cast<unsigned long>(value);
        PutField(out, field, value < 0 ? "-" : "", digits, Digits(magnitude, 10, false, digits));
        break;
    }
    case 'u':
        PutField(out, field, "", digits, Digits(va_arg(*arguments, unsigned), 10, false, digits));
        break;
    case 'x':
    case 'X': {
        unsigned value = va_arg(*arguments, unsigned);
        // As in printf, "#" adds no prefix to zero.
        const char* prefix = field.alternate && value ? (conversion == 'x' ? "0x" : "0X") : "";
        PutField(out, field, prefix, digits, Digits(value, 16, conversion == 'X', digits));
        break;
    }
    case 'c': {
        char c = static_cast<char>(va_arg(*arguments, int));
        field.zeroPad = false;
        PutField(out, field, "", &c, 1);
        break;
    }
    case 's': {
        const char* text = va_arg(*arguments, const char*);
        if (!text)
            text = "(null)";
        // With a precision, strnlen stops at that many bytes, so the text need not be terminated
        // within them.
        size_t length = field.precision >= 0 ? strnlen(text, static_cast<size_t>(field.precision))
                                             : strlen(text);
        field.zeroPad = false;
        PutField(out, field, "", text, length);
        break;
    }
    // Takes no argument from the list.
    default:
        out.Put(conversion); // "%%" and unknown conversions print the character itself
        break;
    }
}

int Format(char* buffer, size_t size, const char* format, va_list arguments) {
    BoundedWriter out(buffer, size);
    if (!format)
        return out.Finish();
    va_list rest;
    // Where va_list is an array type, a parameter of that type is really a pointer and its address
    // would not fit PutConversion; the local copy is a true va_list.
    va_copy(rest, arguments);
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            out.Put(*p);
            continue;
        }
        FieldFormat field;
        // `p` now stands on the conversion character, and the loop's ++p steps past it.
        p = ParseFieldFormat(p + 1, field);
        if (!*p)
            break; // a lone '%' at the end prints nothing
        PutConversion(out, field, *p, &rest);
    }
    va_end(rest);
    return out.Finish();
}

} // namespace

// Without a usable buffer nothing is written and the result is 0.
int wvsnprintf(LPSTR buffer, int size, LPCSTR format, va_list arguments) {
    if (!buffer || size <= 0)
        return 0;
    return Format(buffer, static_cast<size_t>(size), format, arguments);
}

int wsnprintf(LPSTR buffer, int size, LPCSTR format, ...) {
    va_list arguments;
    va_start(arguments, format);
    int n = wvsnprintf(buffer, size, format, arguments);
    va_end(arguments);
    return n;
}

// The caller gives no size, so output is bounded by WSPRINTF_LIMIT; the buffer must hold whatever
// the format can produce up to that.
int wvsprintf(LPSTR buffer, LPCSTR format, va_list arguments) {
    return wvsnprintf(buffer, WSPRINTF_LIMIT, format, arguments);
}

int wsprintf(LPSTR buffer, LPCSTR format, ...) {
    va_list arguments;
    va_start(arguments, format);
    int n = wvsnprintf(buffer, WSPRINTF_LIMIT, format, arguments);
    va_end(arguments);
    return n;
}
