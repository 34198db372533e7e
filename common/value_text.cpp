// Value-per-line text: the integer rule, the line splitting and the file calls.
#include "common/value_text.h"

#include "platform/platform.h"

namespace vtext {

namespace {
    // Space and the characters tab through CR (tab, LF, VT, FF, CR) count as white space.
    bool white(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

    // Gives -1 for a character that is not a digit of the base, so 'a' in base 10 or '2' in base 2
    // ends the number.
    int digit(char c, int base)
    {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return -1;
        return d < base ? d : -1;
    }
} // namespace

void IntScan::feed(char c)
{
    // Each phase falls through to the next when the character is not what it looks for, so one
    // character can pass White, Sign and Base and be taken as a digit. For example, "  -$1F" skips
    // two spaces, '-' sets negative, '$' sets base 16, and '1' and 'F' accumulate to 31, giving
    // -31.
    switch (phase_) {
    case Phase::White:
        if (white(c))
            return;
        phase_ = Phase::Sign;
        [[fallthrough]];
    case Phase::Sign:
        phase_ = Phase::Base;
        if (c == '+' || c == '-') {
            negative_ = c == '-';
            return;
        }
        [[fallthrough]];
    case Phase::Base:
        phase_ = Phase::Digits;
        // A base marker counts only as the first character after the optional sign. Later, '%' or
        // '$' is not a digit and ends the number.
        if (c == '%') {
            base_ = 2;
            return;
        }
        if (c == '$') {
            base_ = 16;
            return;
        }
        [[fallthrough]];
    case Phase::Digits: {
        const int d = digit(c, base_);
        // Once Done, every further character is ignored, so "12x34" gives 12, and a lone "$" gives
        // 0.
        if (d < 0) {
            phase_ = Phase::Done;
            return;
        }
        // Unsigned arithmetic wraps exactly as the 32-bit accumulator of the files' writers did.
        value_ = value_ * static_cast<uint32_t>(base_) + static_cast<uint32_t>(d);
        return;
    }
    case Phase::Done:
        return;
    }
}

// Negation is done in unsigned arithmetic, so a magnitude of 2147483648 converts to -2147483648
// without signed overflow.
int32_t IntScan::value() const { return static_cast<int32_t>(negative_ ? 0u - value_ : value_); }

int32_t to_int(std::string_view text)
{
    IntScan scan;
    for (char c : text) {
        scan.feed(c);
        // Stops at the first character that ends the number, since later characters cannot change
        // the value.
        if (scan.done())
            break;
    }
    return scan.value();
}

std::string to_text(int32_t value) { return std::to_string(value); }

void append_line(std::string& out, int32_t value)
{
    char buf[16];
    int n = 0;
    // The magnitude is taken in unsigned arithmetic so that -2147483648 converts. Digits come out
    // least significant first and are pushed in reverse: -305 fills buf with "503" and appends
    // "-305\r\n". At most ten digits are produced, which fits buf.
    uint32_t u = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    do {
        buf[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (value < 0)
        out.push_back('-');
    while (n > 0)
        out.push_back(buf[--n]);
    out.append("\r\n");
}

std::string lines_text(std::span<const int32_t> values)
{
    std::string out;
    out.reserve(values.size() * 4);
    for (int32_t v : values)
        append_line(out, v);
    return out;
}

const std::string& Lines::line(size_t i) const
{
    static const std::string empty;
    // Out-of-range indices, including 0, return a reference to one static empty string, which
    // stays valid after the call.
    return i >= 1 && i <= lines_.size() ? lines_[i - 1] : empty;
}

int32_t Lines::value(size_t i) const { return i >= 1 && i <= values_.size() ? values_[i - 1] : 0; }

void LineSplitter::end_line()
{
    // Every end_line pushes to both vectors, so lines_ and values_ always have the same length and
    // line(i) matches value(i).
    out_.lines_.push_back(std::move(text_));
    out_.values_.push_back(scan_.value());
    text_.clear();
    // A fresh scanner, so the next line starts again in the White phase.
    scan_ = IntScan();
    open_ = false;
}

bool LineSplitter::feed(std::string_view bytes)
{
    for (char c : bytes) {
        // Checked before each byte, so nothing after the wanted lines is consumed.
        if (full())
            return false;
        // A CR still marks the line as open, so a lone "\r" at the end of the bytes becomes one
        // empty line, value 0, in finish.
        if (c == '\n' || c == '\0') {
            end_line();
        } else {
            open_ = true;
            if (c != '\r') {
                scan_.feed(c);
                // The kept text stops at 256 characters, but every character goes to the scanner,
                // so the value comes from the whole line.
                if (text_.size() < kKeptLineText)
                    text_.push_back(c);
            }
        }
    }
    return !full();
}

void LineSplitter::finish()
{
    if (open_ && !full())
        end_line();
}

Lines first_lines(std::string_view bytes, size_t wanted)
{
    Lines lines;
    LineSplitter split(lines, wanted);
    split.feed(bytes);
    split.finish();
    return lines;
}

namespace {
    bool read_stream(pl::Stream s, Lines& lines, size_t wanted)
    {
        // Cleared first, so a failed open leaves lines empty.
        lines = Lines();
        if (s == 0)
            return false;
        // Only as much of the file as the lines asked for: a file of any length costs the same.
        LineSplitter split(lines, wanted);
        char buf[4096];
        for (;;) {
            const size_t n = pl::ReadBytes(s, buf, sizeof buf);
            // The loop ends on a read of zero bytes or once feed reports that the wanted lines are
            // complete. Either way, finish and CloseFile follow.
            if (n == 0 || !split.feed(std::string_view(buf, n)))
                break;
        }
        split.finish();
        pl::CloseFile(s);
        return true;
    }
} // namespace

bool read_lines(const std::string& path, Lines& lines, size_t wanted)
{
    return read_stream(pl::ReadFile(path), lines, wanted);
}

bool read_own_lines(const std::string& path, Lines& lines, size_t wanted)
{
    return read_stream(pl::ReadOwnFile(path), lines, wanted);
}

bool readable(const std::string& path)
{
    // Opens and immediately closes the stream; only whether it opened is kept.
    pl::Stream s = pl::ReadFile(path);
    if (s == 0)
        return false;
    pl::CloseFile(s);
    return true;
}

bool write_values(const std::string& path, std::span<const int32_t> values)
{
    return pl::WriteFileAtomic(path, lines_text(values));
}

} // namespace vtext
