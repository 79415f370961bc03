#include "platform/text/encoding.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

namespace platform {
namespace {

// One converter per thread and direction: iconv_t carries shift state and is not thread-safe.
class Converter {
public:
    Converter(const char* to, const char* from) : m_Handle(iconv_open(to, from)) {}
    ~Converter() {
        if (Valid()) iconv_close(m_Handle);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Valid() const { return m_Handle != iconv_t(-1); }

    // Converts as much as possible; on an unconvertible sequence calls onBad(input, output),
    // which must consume at least one input byte.
    template <typename OnBad>
    std::string Convert(std::string_view input, OnBad onBad) {
        std::string output;
        if (!Valid()) return std::string(input);
        iconv(m_Handle, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(input.data());
        size_t inLeft = input.size();
        char buffer[1024];
        while (inLeft > 0) {
            char* out = buffer;
            size_t outLeft = sizeof(buffer);
            size_t result = iconv(m_Handle, &in, &inLeft, &out, &outLeft);
            output.append(buffer, size_t(out - buffer));
            if (result != size_t(-1)) continue;
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL (a truncated sequence at the end): skip what cannot convert.
            size_t skipped = onBad(in, inLeft, output);
            in += skipped;
            inLeft -= skipped;
            iconv(m_Handle, nullptr, nullptr, nullptr, nullptr);
        }
        return output;
    }

private:
    iconv_t m_Handle;
};

Converter& SjisDecoder() {
    thread_local Converter converter("UTF-8", "CP932");
    return converter;
}

Converter& SjisEncoder() {
    thread_local Converter converter("CP932", "UTF-8");
    return converter;
}

size_t Utf8SequenceLength(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    return 1;
}

}  // namespace

std::string SjisToUtf8(std::string_view sjis) {
    return SjisDecoder().Convert(sjis, [](const char* in, size_t left, std::string& out) {
        out += "\xEF\xBF\xBD";
        // A lead byte with a bad trail byte: drop only the lead so the trail is read again.
        (void)in;
        (void)left;
        return size_t(1);
    });
}

std::string Utf8ToSjis(std::string_view utf8, bool* ok) {
    bool clean = true;
    std::string result =
        SjisEncoder().Convert(utf8, [&clean](const char* in, size_t left, std::string& out) {
            clean = false;
            out += '?';
            size_t length = Utf8SequenceLength(static_cast<unsigned char>(*in));
            return length <= left ? length : left;
        });
    if (ok) *ok = clean;
    return result;
}

}  // namespace platform
