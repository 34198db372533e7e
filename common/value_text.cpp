// Value-per-line text: the integer rule, the line splitting and the file calls.
#include "common/value_text.h"

#include "platform/platform.h"

namespace vtext {

namespace {
    bool white(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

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

int32_t to_int(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && white(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == '%') {
        base = 2;
        ++i;
    } else if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    }
    // Unsigned arithmetic wraps exactly as the 32-bit accumulator of the files' writers did.
    uint32_t value = 0;
    for (; i < text.size(); ++i) {
        int d = digit(text[i], base);
        if (d < 0)
            break;
        value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(d);
    }
    if (negative)
        value = 0u - value;
    return static_cast<int32_t>(value);
}

std::string to_text(int32_t value) { return std::to_string(value); }

void append_line(std::string& out, int32_t value)
{
    char buf[16];
    int n = 0;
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

std::vector<std::string> split_lines(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::string current;
    bool open = false; // a line has started and not yet ended
    for (char c : bytes) {
        if (c == '\n' || c == '\0') {
            lines.push_back(std::move(current));
            current.clear();
            open = false;
        } else {
            open = true;
            if (c != '\r')
                current.push_back(c);
        }
    }
    if (open)
        lines.push_back(std::move(current));
    return lines;
}

const std::string& Lines::line(size_t i) const
{
    static const std::string empty;
    return i >= 1 && i <= lines_.size() ? lines_[i - 1] : empty;
}

bool read_lines(const std::string& path, Lines& lines)
{
    lines = Lines();
    pl::Stream s = pl::ReadFile(path);
    if (s == 0)
        return false;
    // The platform splits at LF only; gather its lines again and split them by the files' own
    // rule (zero bytes end lines too, CR dropped anywhere).
    std::string bytes;
    while (!pl::Eof(s)) {
        bytes += pl::ReadLine(s);
        bytes.push_back('\n');
    }
    pl::CloseFile(s);
    lines = Lines(split_lines(bytes));
    return true;
}

bool readable(const std::string& path)
{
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
